#pragma once
// The 64-bit binary date form the save file keeps: 100 ns ticks since 1 January of year 1, with
// the date's kind in the two top bits. A local time is stored as its universal-time ticks with
// the top bit set, so a profile moved across time zones still names the same instant.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Date.h"

namespace engine {

class DateTimeBinary {
public:
    /// Encodes a local wall-clock time of this machine's time zone.
    static std::int64_t Encode(const LocalDateTime& local);
    /// Decodes to local wall-clock time (universal and local kinds are converted; an
    /// unspecified kind is taken as local). Out-of-range values clamp to the representable span.
    static LocalDateTime Decode(std::int64_t binary);
    /// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]", "YYYY-MM-DDTHH:MM[:SS]" or "DD/MM/YYYY".
    static std::optional<LocalDateTime> Parse(const std::string& text);
};

}  // namespace engine
