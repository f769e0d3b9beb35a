#pragma once
// The network interfaces and their hardware (MAC) addresses, which the game hashes into a
// device identifier. Types use the IANA interface type numbers (6 Ethernet, 69 fast Ethernet
// over fibre, 71 IEEE 802.11 radio, 117 gigabit Ethernet).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class NetworkInterfaceType {
    Unknown = 1,
    Ethernet = 6,
    Loopback = 24,
    FastEthernetFx = 69,
    Wireless80211 = 71,
    GigabitEthernet = 117,
};

struct NetworkInterface {
    std::string name;
    int index = 0;
    NetworkInterfaceType type = NetworkInterfaceType::Unknown;
    std::vector<std::uint8_t> hardwareAddress;

    /// The hardware address as upper-case hex digits without separators ("02FC00000001").
    std::string HardwareAddressHex() const;
};

class NetworkInterfaces {
public:
    virtual ~NetworkInterfaces() = default;
    /// Interfaces with a hardware address, in interface index order; loopback and all-zero
    /// addresses are left out.
    virtual std::vector<NetworkInterface> List() = 0;
};

}  // namespace engine
