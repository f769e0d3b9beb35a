#pragma once
// Reachability that answers whatever the test set.

#include "engine/platform/NetworkReachability.h"

namespace engine {

class FakeNetworkReachability : public NetworkReachability {
public:
    explicit FakeNetworkReachability(Reachability value = Reachability::Reachable) : value(value) {}
    Reachability Current() override { return value; }
    void Set(Reachability reachability) { value = reachability; }

private:
    Reachability value;
};

}  // namespace engine
