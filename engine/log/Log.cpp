#include "engine/log/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/log/LogSink.h"
#include "engine/log/PrintableText.h"
#include "engine/log/StderrSink.h"

namespace engine {

namespace {

struct Registry {
    // Recursive so a sink may add or remove sinks from inside its Write.
    std::recursive_mutex mutex;
    std::vector<std::pair<LogSinkId, std::shared_ptr<LogSink>>> sinks;
    std::uint64_t nextId = 0;
    StderrSink fallback;
};

// Never destroyed, so lines logged from static destructors still have somewhere to go.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

// Depth of sink writes on this thread: a sink that logs gets its line sent to stderr rather
// than back into the sinks, which would recurse without end.
thread_local int writeDepth = 0;

struct DepthGuard {
    DepthGuard() { ++writeDepth; }
    ~DepthGuard() { --writeDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

void Log::Write(LogSeverity severity, std::string_view text) {
    // Lines quote outside text (file contents, the ad library's strings): no control byte
    // reaches a sink, and no line is unbounded.
    std::string safe;
    try {
        if (SafeLogLine(text, safe)) text = safe;
    } catch (...) {
        text = "(a log line was dropped: out of memory)";
    }
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (writeDepth > 0 || registry.sinks.empty()) {
        registry.fallback.Write(severity, text);
        return;
    }
    DepthGuard depth;
    // A copy, so a sink removing itself or another one mid-line does not disturb the walk.
    try {
        auto sinks = registry.sinks;
        for (auto& [id, sink] : sinks) {
            try {
                sink->Write(severity, text);
            } catch (...) {
                // A failing sink must not take the logging caller down with it.
            }
        }
    } catch (...) {
        registry.fallback.Write(severity, text);
    }
}

LogSinkId Log::AddSink(std::shared_ptr<LogSink> sink) {
    if (!sink) return {};
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    LogSinkId id{++registry.nextId};
    registry.sinks.emplace_back(id, std::move(sink));
    return id;
}

bool Log::RemoveSink(LogSinkId id) {
    if (!id) return false;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = std::find_if(registry.sinks.begin(), registry.sinks.end(),
                              [id](const auto& entry) { return entry.first == id; });
    if (found == registry.sinks.end()) return false;
    registry.sinks.erase(found);
    return true;
}

std::size_t Log::SinkCount() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.sinks.size();
}

std::string Log::FormatFailure(fmt::string_view format, const char* reason) noexcept {
    try {
        return fmt::format("(log line could not be formatted: {0}) {1}", reason,
                           std::string_view(format.data(), format.size()));
    } catch (...) {
        return "(log line could not be formatted)";
    }
}

}  // namespace engine
