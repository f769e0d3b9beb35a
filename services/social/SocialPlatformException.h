#pragma once
// Raised when a leaderboard or achievement name has no row in the social manager's name table.

#include <stdexcept>
#include <string>

namespace hexfall {

class SocialPlatformException : public std::runtime_error {
public:
    explicit SocialPlatformException(const std::string& name)
        : std::runtime_error("social platform for " + name + " not found") {}
};

}  // namespace hexfall
