#pragma once
// Network interfaces read from Linux's /sys/class/net: one folder per interface holding its
// "address", "type" (the kernel's hardware type, 1 for Ethernet-like, 772 for loopback),
// "ifindex", a "wireless" folder for radios and the link "speed" in Mb/s.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/NetworkInterfaces.h"

namespace engine {

class SysfsNetworkInterfaces : public NetworkInterfaces {
public:
    /// `root` is the folder holding one folder per interface; tests point it at a made-up tree.
    explicit SysfsNetworkInterfaces(std::filesystem::path root = "/sys/class/net");

    std::vector<NetworkInterface> List() override;

    /// "aa:bb:cc:dd:ee:ff" (any number of two-digit groups) to bytes; nothing when malformed.
    static std::optional<std::vector<std::uint8_t>> ParseHardwareAddress(std::string_view text);

private:
    std::filesystem::path root;
};

}  // namespace engine
