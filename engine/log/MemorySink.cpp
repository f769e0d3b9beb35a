/*
 * Collects copies of log lines in a vector, with one mutex held for every read and write of it.
 */
#include "engine/log/MemorySink.h"

namespace engine {

void MemorySink::Write(LogSeverity severity, std::string_view text) {
    std::lock_guard lock(mutex);
    // The text is copied because the view is only valid during the call.
    lines.push_back({severity, std::string(text)});
}

std::vector<LogLine> MemorySink::Lines() const {
    std::lock_guard lock(mutex);
    // The copy is made before the lock is released, so the caller's list is unaffected by later
    // writes.
    return lines;
}

bool MemorySink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (const LogLine& line : lines) {
        // An empty fragment matches the first line, but never an empty list.
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool MemorySink::Contains(LogSeverity severity, std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (const LogLine& line : lines) {
        if (line.severity == severity && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void MemorySink::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace engine
