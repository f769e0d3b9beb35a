#pragma once
// Severities of log lines, from chattiest to most serious, and their names as they appear in
// log output and in the HEXFALL_LOG setting.

#include <optional>
#include <string_view>

namespace engine {

enum class LogSeverity { Debug = 0, Warning = 1, Error = 2 };

/// "debug", "warning" or "error".
std::string_view LogSeverityName(LogSeverity severity);
/// Reads a severity name, ignoring case; nothing for anything else.
std::optional<LogSeverity> ParseLogSeverity(std::string_view text);

}  // namespace engine
