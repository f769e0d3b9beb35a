#pragma once
// Keeps every line in memory, for tests that check what was logged. Reading is safe while
// another thread logs.

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/LogSink.h"

namespace engine {

struct LogLine {
    LogSeverity severity = LogSeverity::Debug;
    std::string text;
};

class MemorySink : public LogSink {
public:
    void Write(LogSeverity severity, std::string_view text) override;

    std::vector<LogLine> Lines() const;
    /// True when some line holds `fragment`; with a severity, only lines of that severity count.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogSeverity severity, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

}  // namespace engine
