#pragma once
// Reachability read from the machine's network interfaces: reachable when an interface other
// than loopback is up and holds a routable address (IPv4 outside 169.254/16, IPv6 outside
// fe80::/10). HEXFALL_OFFLINE=1 forces "not reachable", to try the game's offline paths.

#include <string>
#include <vector>

#include "engine/platform/NetworkReachability.h"

namespace engine {

class InterfaceNetworkReachability : public NetworkReachability {
public:
    /// One address of one interface, as the decision sees it.
    struct InterfaceAddress {
        std::string name;
        bool up = false;
        bool loopback = false;
        /// False for link-local addresses and for entries without an IP address.
        bool routable = false;
    };

    Reachability Current() override;

    /// The decision itself, apart from the system calls.
    static Reachability Decide(const std::vector<InterfaceAddress>& addresses, bool forcedOffline);
    /// True when HEXFALL_OFFLINE is "1".
    static bool ForcedOffline();
    /// The machine's interface addresses; empty when they cannot be read.
    static std::vector<InterfaceAddress> ReadAddresses();
};

}  // namespace engine
