/*
 * Checks how the engine judges whether a network is reachable and how it lists the machine's
 * interfaces. The reachability rule is tested as a pure function over made-up addresses, then with
 * the environment override and the real machine. The interface lister reads a folder tree, so its
 * tests build a small one in a temporary folder and pass that as the root, which keeps the results
 * independent of the hardware.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/platform/InterfaceNetworkReachability.h"
#include "engine/platform/SysfsNetworkInterfaces.h"

namespace engine {
namespace {

using Address = InterfaceNetworkReachability::InterfaceAddress;

// The flags after each name are up, loopback and routable, in that order. One interface that is
// up, not loopback and routable is enough, unless offline is forced: "wired up" passes on eth0
// although lo does not count.
TEST(NetworkReachabilityTest, NeedsAnUpNonLoopbackInterfaceWithARoutableAddress) {
    struct Case {
        const char* label;
        std::vector<Address> addresses;
        bool offline;
        Reachability expected;
    } cases[] = {
        {"nothing", {}, false, Reachability::NotReachable},
        {"loopback only", {{"lo", true, true, true}}, false, Reachability::NotReachable},
        {"wired up",
         {{"lo", true, true, true}, {"eth0", true, false, true}},
         false,
         Reachability::Reachable},
        {"wired down", {{"eth0", false, false, true}}, false, Reachability::NotReachable},
        {"link-local only", {{"eth0", true, false, false}}, false, Reachability::NotReachable},
        {"forced offline", {{"eth0", true, false, true}}, true, Reachability::NotReachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceNetworkReachability::Decide(c.addresses, c.offline), c.expected)
            << c.label;
    }
    EXPECT_EQ(ReachabilityName(Reachability::NotReachable), "NotReachable");
}

// The variable is read on each call, so changes take effect at once. "0" counts as not forced,
// just like an unset variable. Current() is asserted only while offline is forced, since otherwise
// its answer depends on the machine.
TEST(NetworkReachabilityTest, OfflineSettingOverridesTheMachine) {
    ::setenv("HEXFALL_OFFLINE", "1", 1);
    EXPECT_TRUE(InterfaceNetworkReachability::ForcedOffline());
    EXPECT_EQ(InterfaceNetworkReachability().Current(), Reachability::NotReachable);
    ::setenv("HEXFALL_OFFLINE", "0", 1);
    EXPECT_FALSE(InterfaceNetworkReachability::ForcedOffline());
    ::unsetenv("HEXFALL_OFFLINE");
    EXPECT_FALSE(InterfaceNetworkReachability::ForcedOffline());
}

TEST(NetworkReachabilityTest, MachineAddressesIncludeLoopback) {
    auto addresses = InterfaceNetworkReachability::ReadAddresses();
    bool loopback = false;
    for (const Address& a : addresses) loopback = loopback || a.loopback;
    EXPECT_TRUE(loopback);
}

TEST(HardwareAddressTest, ParsesColonSeparatedHexOnly) {
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(SysfsNetworkInterfaces::ParseHardwareAddress("02:fc:00:0A:ff:01"),
              (Bytes{0x02, 0xfc, 0x00, 0x0a, 0xff, 0x01}));
    // Each byte needs exactly two hex digits and colons may stand only between bytes, so half a
    // byte, a missing, leading or trailing colon, and dashes are refused.
    for (const char* bad : {"", "02:fc:0", "02fc", "02:fc:", ":02", "0g:00", "02-fc-00"}) {
        EXPECT_FALSE(SysfsNetworkInterfaces::ParseHardwareAddress(bad)) << bad;
    }
    NetworkInterface entry;
    entry.hardwareAddress = {0x02, 0xfc, 0x00, 0x0a, 0xff, 0x01};
    EXPECT_EQ(entry.HardwareAddressHex(), "02FC000AFF01");
}

class SysfsNetworkInterfacesTest : public ::testing::Test {
protected:
    // Writes one interface folder in the layout that the lister reads. extra names a subfolder,
    // such as "wireless", and speed adds a file; either is left out when null. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before List()
    // runs.
    void AddInterface(const std::string& name, int index, int type, const std::string& address,
                      const char* extra = nullptr, const char* speed = nullptr) {
        auto folder = temp.Path() / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ifindex") << index << "\n";
        std::ofstream(folder / "type") << type << "\n";
        std::ofstream(folder / "address") << address << "\n";
        if (extra) std::filesystem::create_directories(folder / extra);
        if (speed) std::ofstream(folder / "speed") << speed << "\n";
    }

    test::TempFolder temp;
};

TEST_F(SysfsNetworkInterfacesTest, ListsRealAddressesInIndexOrderWithTheirTypes) {
    AddInterface("wlan0", 3, 1, "aa:bb:cc:dd:ee:03", "wireless");
    AddInterface("lo", 1, 772, "00:00:00:00:00:00");
    AddInterface("eth1", 4, 1, "aa:bb:cc:dd:ee:04", nullptr, "1000");
    AddInterface("eth0", 2, 1, "aa:bb:cc:dd:ee:02", nullptr, "100");
    AddInterface("dummy0", 5, 1, "00:00:00:00:00:00");
    AddInterface("broken", 6, 1, "not an address");
    AddInterface("tun0", 7, 65534, "01:02");

    // Three of the seven are dropped: lo and dummy0 have all-zero addresses, and "broken" has one
    // that does not parse. The rest come back by ifindex, not in the order added. A "wireless"
    // folder gives Wireless80211, speed 1000 gives GigabitEthernet and 100 plain Ethernet.
    std::vector<NetworkInterface> list = SysfsNetworkInterfaces(temp.Path()).List();

    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "eth0");
    EXPECT_EQ(list[0].type, NetworkInterfaceType::Ethernet);
    EXPECT_EQ(list[0].HardwareAddressHex(), "AABBCCDDEE02");
    EXPECT_EQ(list[1].name, "wlan0");
    EXPECT_EQ(list[1].type, NetworkInterfaceType::Wireless80211);
    EXPECT_EQ(list[2].name, "eth1");
    EXPECT_EQ(list[2].type, NetworkInterfaceType::GigabitEthernet);
    EXPECT_EQ(list[3].name, "tun0");
    EXPECT_EQ(list[3].type, NetworkInterfaceType::Unknown);
}

TEST_F(SysfsNetworkInterfacesTest, MissingTreeGivesNoInterfaces) {
    // A missing root gives an empty list, not an exception.
    EXPECT_TRUE(SysfsNetworkInterfaces(temp.Path() / "absent").List().empty());
}

}  // namespace
}  // namespace engine
