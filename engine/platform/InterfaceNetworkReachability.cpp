/*
 * Decides whether the machine looks online from its own state, without sending anything. Current
 * gathers the addresses and the environment override and passes both to Decide, which touches no
 * system state and so can be called with made-up lists. In a browser build a single invented entry
 * carries the online flag through the same decision.
 */
#include "engine/platform/InterfaceNetworkReachability.h"

#include <cstdlib>
#include <cstring>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// A page sees no interfaces (and the C library would read them through sockets it does not
// have); the browser's own online flag stands for them.
EM_JS(int, hexfall_browser_online, (), { return navigator.onLine ? 1 : 0; });
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace engine {

#if !defined(__EMSCRIPTEN__)
namespace {

bool IsRoutable(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // The address is stored in network byte order, so bytes[0] is the first number of the
        // dotted form on any machine.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v4->sin_addr.s_addr);
        return !(bytes[0] == 169 && bytes[1] == 254) && bytes[0] != 0;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const unsigned char* bytes = v6->sin6_addr.s6_addr;
        // The prefix is 10 bits long, so only the top two bits of the second byte count: fe80 to
        // febf match, while fec0 does not.
        bool linkLocal = bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80;
        return !linkLocal;
    }
    return false;
}

}  // namespace
#endif

Reachability InterfaceNetworkReachability::Current() {
    return Decide(ReadAddresses(), ForcedOffline());
}

Reachability InterfaceNetworkReachability::Decide(const std::vector<InterfaceAddress>& addresses,
                                                  bool forcedOffline) {
    if (forcedOffline) return Reachability::NotReachable;
    for (const InterfaceAddress& address : addresses) {
        if (address.up && !address.loopback && address.routable) return Reachability::Reachable;
    }
    return Reachability::NotReachable;
}

bool InterfaceNetworkReachability::ForcedOffline() {
    const char* value = std::getenv("HEXFALL_OFFLINE");
    return value && std::strcmp(value, "1") == 0;
}

std::vector<InterfaceNetworkReachability::InterfaceAddress>
InterfaceNetworkReachability::ReadAddresses() {
    std::vector<InterfaceAddress> addresses;
#if defined(__EMSCRIPTEN__)
    // The flags read up, not loopback, routable, which is what Decide accepts; offline leaves the
    // list empty.
    if (hexfall_browser_online()) addresses.push_back({"browser", true, false, true});
    return addresses;
#else
    ifaddrs* list = nullptr;
    // On failure the empty list makes Decide answer NotReachable.
    if (::getifaddrs(&list) != 0) return addresses;
    // The list has one entry per address, so an interface with both IPv4 and IPv6 appears more
    // than once.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        InterfaceAddress address;
        address.name = entry->ifa_name ? entry->ifa_name : "";
        address.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        address.loopback = entry->ifa_flags & IFF_LOOPBACK;
        // An entry may have a null address, which IsRoutable answers with false.
        address.routable = IsRoutable(entry->ifa_addr);
        addresses.push_back(std::move(address));
    }
    ::freeifaddrs(list);
    return addresses;
#endif
}

}  // namespace engine
