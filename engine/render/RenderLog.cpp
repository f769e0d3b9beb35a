/*
 * Prefixes the render module's log lines and drops repeats by key.
 */
#include "engine/render/RenderLog.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/log/Log.h"

namespace engine::render_detail {

void LogLine(std::string_view line, LogSeverity severity) {
    Log::Write(severity, std::string("render: ").append(line));
}

void LogOnce(std::string_view key, std::string_view line) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> seen;
    {
        // The lock covers the check and the insert together; the logging itself runs after it is
        // released.
        std::lock_guard<std::mutex> guard(lock);
        if (seen.find(key) != seen.end()) return;
        seen.emplace(key);
    }
    LogLine(line);
}

}  // namespace engine::render_detail
