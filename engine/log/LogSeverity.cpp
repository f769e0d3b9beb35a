/*
 * Converts severities to names and back, with parsing built on the naming function so the two
 * cannot disagree.
 */
#include "engine/log/LogSeverity.h"

#include <cctype>

namespace engine {

std::string_view LogSeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug:
            return "debug";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "unknown";
}

std::optional<LogSeverity> ParseLogSeverity(std::string_view text) {
    for (LogSeverity severity : {LogSeverity::Debug, LogSeverity::Warning, LogSeverity::Error}) {
        std::string_view name = LogSeverityName(severity);
        // Rejects prefixes such as "warn" and keeps the index below within both strings.
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            // Only the input is lowered, so the names themselves must stay lower case. The cast is
            // needed because tolower is undefined for negative char values.
            same = std::tolower(static_cast<unsigned char>(text[i])) == name[i];
        }
        if (same) return severity;
    }
    return std::nullopt;
}

}  // namespace engine
