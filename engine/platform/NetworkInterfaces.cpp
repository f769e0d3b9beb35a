/*
 * Formats each byte as two zero-padded digits, so 0x02 gives "02"; an empty address gives an empty
 * string.
 */
#include "engine/platform/NetworkInterfaces.h"

#include <fmt/format.h>

namespace engine {

std::string NetworkInterface::HardwareAddressHex() const {
    std::string hex;
    for (std::uint8_t byte : hardwareAddress) hex += fmt::format("{0:02X}", byte);
    return hex;
}

}  // namespace engine
