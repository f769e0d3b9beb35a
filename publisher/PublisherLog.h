#pragma once

#include <fmt/format.h>

#include <string_view>

namespace publisher {

/// Diagnostic lines on stderr, each prefixed "[publisher] ". Silent unless
/// HEXFALL_PUBLISHER_VERBOSE=1 was set when the library was loaded or last initialised.
class PublisherLog {
public:
    /// Reads HEXFALL_PUBLISHER_VERBOSE again.
    static void Refresh();
    static bool Enabled();
    static void Write(std::string_view line);

    template <typename... Args>
    static void Line(fmt::format_string<Args...> format, Args&&... args) {
        if (Enabled()) Write(fmt::format(format, std::forward<Args>(args)...));
    }
};

}  // namespace publisher
