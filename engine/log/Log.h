#pragma once
// The engine's logger: formats a line with fmt (positional "{0}" placeholders included) and hands
// it to every attached sink. With no sink attached, lines go to stderr so nothing logged during
// start-up is lost. Logging never throws: a line whose formatting fails is replaced by a note
// saying so.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/LogSeverity.h"

namespace engine {

class LogSink;

/// Identifies one attached sink; zero means none.
struct LogSinkId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(LogSinkId, LogSinkId) = default;
};

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogSeverity::Debug, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogSeverity::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogSeverity::Error, format, std::forward<Args>(args)...);
    }

    /// Sends an already formatted line.
    static void Write(LogSeverity severity, std::string_view text);

    /// Attaches a sink; it receives every later line until removed. Safe from any thread.
    static LogSinkId AddSink(std::shared_ptr<LogSink> sink);
    /// Detaches a sink. Once this returns the sink is never called again (unless it is the one
    /// running on this very thread, which finishes its current line). False for an unknown id.
    static bool RemoveSink(LogSinkId id);
    static std::size_t SinkCount();

private:
    template <class... Args>
    static void Emit(LogSeverity severity, fmt::format_string<Args...> format, Args&&... args) {
        std::string text;
        try {
            text = fmt::format(format, std::forward<Args>(args)...);
        } catch (const std::exception& error) {
            text = FormatFailure(fmt::string_view(format), error.what());
        }
        Write(severity, text);
    }
    static std::string FormatFailure(fmt::string_view format, const char* reason) noexcept;
};

/// Keeps a sink attached for the lifetime of the object.
class ScopedLogSink {
public:
    ScopedLogSink() = default;
    explicit ScopedLogSink(std::shared_ptr<LogSink> sink) : id(Log::AddSink(std::move(sink))) {}
    ScopedLogSink(ScopedLogSink&& other) noexcept : id(std::exchange(other.id, {})) {}
    ScopedLogSink& operator=(ScopedLogSink&& other) noexcept {
        if (this != &other) {
            Reset();
            id = std::exchange(other.id, {});
        }
        return *this;
    }
    ~ScopedLogSink() { Reset(); }

    void Reset() {
        if (id) Log::RemoveSink(id);
        id = {};
    }
    LogSinkId Id() const { return id; }

private:
    LogSinkId id;
};

}  // namespace engine
