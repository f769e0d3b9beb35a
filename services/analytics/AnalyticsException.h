#pragma once

#include <stdexcept>
#include <string>

namespace hexfall {

/// Raised on purpose when a timed event is ended without having been started.
class AnalyticsException : public std::logic_error {
public:
    explicit AnalyticsException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace hexfall
