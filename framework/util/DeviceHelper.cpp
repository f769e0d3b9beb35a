/*
 * Hashes text with MD5 and derives the device identifier by hashing the hex text of one
 * interface's address. Since that text is hashed, not the raw bytes, its letter case and lack of
 * separators are part of the identifier.
 */
#include "framework/util/DeviceHelper.h"

#include <md5.h>

namespace Vellum {

namespace {

// Writes the high half of each byte first: 0x3F becomes "3F".
std::string ToUpperHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(DIGITS[bytes[i] >> 4]);
        text.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    return text;
}

bool IdentifiesDevice(int type) {
    return type == DeviceHelper::ETHERNET || type == DeviceHelper::FAST_ETHERNET_FX ||
           type == DeviceHelper::WIRELESS_80211 || type == DeviceHelper::GIGABIT_ETHERNET;
}

}  // namespace

DeviceHelper::Digest DeviceHelper::GetHash(std::string_view s) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    Digest digest{};
    // Writes 16 bytes, exactly the size of Digest.
    MD5Final(digest.data(), &context);
    return digest;
}

std::string DeviceHelper::GetHashString(std::string_view s) {
    Digest digest = GetHash(s);
    return ToUpperHex(digest.data(), digest.size());
}

std::string DeviceHelper::GetDeviceGUID(const std::vector<NetworkInterface>& interfaces) {
    const NetworkInterface* chosen = nullptr;
    for (const NetworkInterface& candidate : interfaces) {
        // There is no break, so a later match wins: types 6, 1, 71 choose the third interface.
        if (IdentifiesDevice(candidate.type)) chosen = &candidate;
    }
    // All devices without a matching interface share this one identifier.
    if (chosen == nullptr) return GetHashString("000000000000");
    return GetHashString(
        ToUpperHex(chosen->hardwareAddress.data(), chosen->hardwareAddress.size()));
}

}  // namespace Vellum
