#pragma once
// Whether the device can reach a network at all. The ads manager asks before it offers a
// rewarded video; the answer is a hint, not a promise that a server answers.

#include <string_view>

namespace engine {

enum class Reachability { NotReachable, Reachable };

/// "NotReachable" or "Reachable", as the game logs it.
std::string_view ReachabilityName(Reachability reachability);

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() = 0;
};

}  // namespace engine
