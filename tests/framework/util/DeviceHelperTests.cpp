/*
 * Checks the MD5 helper against known digests, and the device id that is built on it. The id is
 * the hash of one network address written as hexadecimal text, so the first tests settle the hash
 * before the last one relies on it.
 */
#include "framework/util/DeviceHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vellum::DeviceHelper;
using Interface = DeviceHelper::NetworkInterface;

struct HashCase {
    // A std::string rather than a C string, so that the row with a zero byte in the middle is
    // hashed over all three bytes.
    std::string input;
    // The comparison is exact, so the upper-case digits matter.
    const char* md5;
};

// RFC 1321's test suite plus a non-ASCII text hashed as its UTF-8 bytes.
const HashCase HASHES[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
    {"\xC3\xA9", "66DDCD97CFDEABB2F6FB8A999B4BC76F"},
    {std::string("a\0b", 3), "70350F6027BCE3713F6B76473084309B"},
};

TEST(DeviceHelper, HashStringMatchesKnownDigests) {
    for (const HashCase& c : HASHES) {
        EXPECT_EQ(DeviceHelper::GetHashString(c.input), c.md5) << '"' << c.input << '"';
    }
}

TEST(DeviceHelper, HashGivesTheRawDigestBytes) {
    const DeviceHelper::Digest expected{0xD4, 0x1D, 0x8C, 0xD9, 0x8F, 0x00, 0xB2, 0x04,
                                        0xE9, 0x80, 0x09, 0x98, 0xEC, 0xF8, 0x42, 0x7E};
    EXPECT_EQ(DeviceHelper::GetHash(""), expected);
}

// Both addresses have bytes below 0x10, which must keep their leading zero: 0x0A becomes "0A".
const std::vector<std::uint8_t> MAC_A{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<std::uint8_t> MAC_B{0xF0, 0x0D, 0x0A, 0xBE, 0xEF, 0x01};

struct GuidCase {
    const char* name;
    std::vector<Interface> interfaces;
    const char* addressText;  // what gets hashed
};

// Types 6, 69, 71 and 117 count, while 24 and 131 are passed over. In "lastMatchingWins" the final
// entry is of type 24, so the address before it is used. With no match, twelve zeros are hashed.
const GuidCase GUIDS[] = {
    {"none", {}, "000000000000"},
    {"onlyLoopbackAndTunnel", {{24, {}}, {131, MAC_A}}, "000000000000"},
    {"ethernet", {{6, MAC_A}}, "001A2B3C4D5E"},
    {"wifi", {{71, MAC_B}}, "F00D0ABEEF01"},
    {"fibre", {{69, MAC_A}}, "001A2B3C4D5E"},
    {"gigabit", {{117, MAC_B}}, "F00D0ABEEF01"},
    {"lastMatchingWins", {{6, MAC_A}, {71, MAC_B}, {24, MAC_A}}, "F00D0ABEEF01"},
    {"laterOtherTypeIgnored", {{71, MAC_B}, {6, MAC_A}, {131, MAC_B}}, "001A2B3C4D5E"},
};

TEST(DeviceHelper, DeviceGuidHashesTheLastEthernetOrWifiAddress) {
    for (const GuidCase& c : GUIDS) {
        EXPECT_EQ(DeviceHelper::GetDeviceGUID(c.interfaces),
                  DeviceHelper::GetHashString(c.addressText))
            << c.name;
    }
    // Independently computed digests of the two texts above.
    EXPECT_EQ(DeviceHelper::GetDeviceGUID({}), "35B9AB5A36F3234DD26DB357FD4A0DC1");
    // The loop above hashes both sides with the same helper, so a wrong hash would cancel out
    // there; a fixed digest does not have that gap.
    EXPECT_EQ(DeviceHelper::GetDeviceGUID({{6, MAC_A}}), "7598B725A578EE13656D280B6520F326");
}

}  // namespace
