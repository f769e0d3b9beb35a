/*
 * Builds the interface list by visiting each folder under the root and reading its small text
 * files. An entry is kept only if its type is readable and not loopback and its address parses to
 * something other than zeros. The remaining files only refine the entry, so their absence does not
 * drop it. ReadLine and ReadNumber report any problem as an empty optional, which lets List skip
 * or substitute without exceptions.
 */
#include "engine/platform/SysfsNetworkInterfaces.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr int HARDWARE_TYPE_ETHER = 1;
constexpr int HARDWARE_TYPE_LOOPBACK = 772;

// An empty file counts as unreadable, while a blank line gives an empty string.
std::optional<std::string> ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::optional<long> ReadNumber(const std::filesystem::path& path) {
    std::optional<std::string> line = ReadLine(path);
    if (!line) return std::nullopt;
    long value = 0;
    auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
    // The whole line must be the number: "1000x", an empty line and a value too large for long are
    // all refused.
    if (error != std::errc() || end != line->data() + line->size()) return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SysfsNetworkInterfaces::SysfsNetworkInterfaces(std::filesystem::path root)
    : root(std::move(root)) {}

std::optional<std::vector<std::uint8_t>> SysfsNetworkInterfaces::ParseHardwareAddress(
    std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    // Each round takes two digits and, if text remains, one colon. "02:fc" gives 0 * 16 + 2 = 2,
    // steps over the colon, then 15 * 16 + 12 = 252. "2:fc" fails because ':' is no digit, and
    // "02:" because nothing follows the colon.
    while (i < text.size()) {
        if (i + 2 > text.size()) return std::nullopt;
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
        if (i < text.size()) {
            if (text[i] != ':' || i + 1 == text.size()) return std::nullopt;
            ++i;
        }
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::vector<NetworkInterface> SysfsNetworkInterfaces::List() {
    std::vector<NetworkInterface> interfaces;
    std::error_code error;
    // The error_code forms do not throw. A missing root gives an empty list, and an error midway
    // ends the walk but keeps the interfaces found so far.
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path folder = it->path();
        std::optional<long> hardwareType = ReadNumber(folder / "type");
        if (!hardwareType || *hardwareType == HARDWARE_TYPE_LOOPBACK) continue;
        std::optional<std::string> addressText = ReadLine(folder / "address");
        if (!addressText) continue;
        std::optional<std::vector<std::uint8_t>> address = ParseHardwareAddress(*addressText);
        // An unparsable address is tested first, since the zero check dereferences it.
        if (!address ||
            std::all_of(address->begin(), address->end(), [](std::uint8_t b) { return b == 0; })) {
            continue;
        }

        NetworkInterface entry;
        entry.name = folder.filename().string();
        // An unreadable index becomes 0, which sorts ahead of the positive ones.
        entry.index = static_cast<int>(ReadNumber(folder / "ifindex").value_or(0));
        entry.hardwareAddress = std::move(*address);
        // Other hardware types stay in the list with the type Unknown.
        if (*hardwareType == HARDWARE_TYPE_ETHER) {
            std::error_code ignored;
            // Radios also report the Ethernet hardware type, so they are recognised by these
            // entries before the speed is considered.
            if (std::filesystem::exists(folder / "wireless", ignored) ||
                std::filesystem::exists(folder / "phy80211", ignored)) {
                entry.type = NetworkInterfaceType::Wireless80211;
            } else if (ReadNumber(folder / "speed").value_or(0) >= 1000) {
                entry.type = NetworkInterfaceType::GigabitEthernet;
            } else {
                entry.type = NetworkInterfaceType::Ethernet;
            }
        }
        interfaces.push_back(std::move(entry));
    }
    // Directory order is unspecified, so sorting makes the result repeatable; equal indexes fall
    // back to the name.
    std::sort(interfaces.begin(), interfaces.end(), [](const auto& a, const auto& b) {
        return a.index != b.index ? a.index < b.index : a.name < b.name;
    });
    return interfaces;
}

}  // namespace engine
