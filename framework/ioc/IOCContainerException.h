#pragma once

#include <stdexcept>
#include <string>

namespace Vellum::IOC {

/// Raised on purpose by the container ("type not found " + class name).
class IOCContainerException : public std::runtime_error {
public:
    explicit IOCContainerException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Vellum::IOC
