#pragma once
// Raised when a float tween is asked for a member its object does not have.

#include <stdexcept>
#include <string>

namespace Vellum::Tweens {

class FloatTweenException : public std::runtime_error {
public:
    explicit FloatTweenException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Vellum::Tweens
