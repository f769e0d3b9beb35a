#pragma once
// Network interfaces made up by a test.

#include "engine/platform/NetworkInterfaces.h"

namespace engine {

class FakeNetworkInterfaces : public NetworkInterfaces {
public:
    std::vector<NetworkInterface> List() override { return interfaces; }
    std::vector<NetworkInterface> interfaces;
};

}  // namespace engine
