#pragma once
// Module-private: the render module's log lines, through the engine logger. Missing fonts and
// unreadable pictures are reported once per cause, not once per frame.

#include <string_view>

#include "engine/log/LogSeverity.h"

namespace engine::render_detail {

void LogLine(std::string_view line, LogSeverity severity = LogSeverity::Warning);
/// Logs `line` only the first time `key` is seen in this process.
void LogOnce(std::string_view key, std::string_view line);

}  // namespace engine::render_detail
