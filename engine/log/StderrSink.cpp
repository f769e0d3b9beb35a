#include "engine/log/StderrSink.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

StderrSink::StderrSink() : minimum(MinimumFromEnvironment()) {}

void StderrSink::Write(LogSeverity severity, std::string_view text) {
    if (severity < minimum) return;
    try {
        // One write per line keeps lines whole when another thread prints too.
        std::string line = fmt::format("[{0}] {1}\n", LogSeverityName(severity), text);
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (...) {
    }
}

LogSeverity StderrSink::MinimumFromEnvironment() {
    const char* value = std::getenv("HEXFALL_LOG");
    if (!value) return LogSeverity::Debug;
    return ParseLogSeverity(value).value_or(LogSeverity::Debug);
}

}  // namespace engine
