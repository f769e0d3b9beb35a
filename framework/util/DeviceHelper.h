#pragma once
// MD5 digests and the device identifier derived from the network hardware address. The digest
// comes from libmd; the identifier is stable per device but not secret, so it must not be used
// where an attacker choosing it would matter.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum {

class DeviceHelper {
public:
    DeviceHelper() = delete;

    /// Interface type codes (IANA ifType) whose hardware address may identify the device.
    static constexpr int ETHERNET = 6;
    static constexpr int FAST_ETHERNET_FX = 69;
    static constexpr int WIRELESS_80211 = 71;
    static constexpr int GIGABIT_ETHERNET = 117;

    /// One network interface as the platform reports it, in the platform's order.
    struct NetworkInterface {
        int type = 0;
        std::vector<std::uint8_t> hardwareAddress;
    };

    using Digest = std::array<std::uint8_t, 16>;

    /// MD5 of the bytes of `s` (UTF-8 text is hashed as its bytes).
    static Digest GetHash(std::string_view s);
    /// MD5 of `s` as 32 upper-case hexadecimal digits.
    static std::string GetHashString(std::string_view s);
    /// `GetHashString` of the hardware address of the last Ethernet or Wi-Fi interface, written
    /// as upper-case hex without separators, or of "000000000000" when there is none.
    static std::string GetDeviceGUID(const std::vector<NetworkInterface>& interfaces);
};

}  // namespace Vellum
