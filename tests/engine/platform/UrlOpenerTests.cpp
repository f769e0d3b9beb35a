/*
 * Checks which addresses may be opened and what becomes of each one. A table drives the address
 * check on its own. The desktop opener is then given a spawner that records its calls and a log
 * sink kept in memory, so no browser starts and both paths, launching and logging, can be
 * inspected. The last tests cover the real spawn call's failures and the fake opener that other
 * tests can use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FakeUrlOpener.h"

namespace engine {
namespace {

struct AddressCase {
    const char* label;
    std::string address;
    bool accepted;
};

class UrlAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UrlAddressTest, OnlyWellFormedWebAndStoreAddressesPass) {
    Status checked = UrlOpener::CheckAddress(GetParam().address);
    // The address and the error are printed on a mismatch, as the label alone does not show which
    // rule decided.
    EXPECT_EQ(checked.IsOk(), GetParam().accepted) << GetParam().address << ": " << checked.Error();
    if (!GetParam().accepted) {
        EXPECT_FALSE(checked.Error().empty());
    }
}

// Accepted are http, https and market addresses with something after the slashes, the scheme in
// any letter case. A percent sign needs two hex digits after it. The "Nul" row passes its length,
// 20 + 1 + 1 = 22, because the string would otherwise end at the zero byte and be a valid address.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlAddressTest,
    ::testing::Values(
        AddressCase{"Store", "market://details?id=com.hexfall.game", true},
        AddressCase{"Https", "https://example.org/privacy-policy", true},
        AddressCase{"HttpWithQuery", "http://example.org/p?a=1&b=%20x#top", true},
        AddressCase{"UpperScheme", "HTTPS://EXAMPLE.ORG", true},
        AddressCase{"Port", "https://example.org:8443/x", true},
        AddressCase{"Ipv6Host", "http://[::1]/", true}, AddressCase{"Empty", "", false},
        AddressCase{"FileScheme", "file:///etc/passwd", false},
        AddressCase{"Javascript", "javascript:alert(1)", false},
        AddressCase{"NoScheme", "example.org", false}, AddressCase{"OptionLike", "--help", false},
        AddressCase{"NoHost", "https://", false},
        AddressCase{"EmptyHostPath", "https:///etc", false},
        AddressCase{"PortOnly", "http://:80/", false},
        AddressCase{"EmptyStore", "market://", false},
        AddressCase{"Space", "https://example.org/a b", false},
        AddressCase{"Tab", "https://example.org/\tx", false},
        AddressCase{"Newline", "https://example.org/\nx", false},
        AddressCase{"Nul", std::string("https://example.org/\0x", 22), false},
        AddressCase{"Quote", "https://example.org/\"x", false},
        AddressCase{"Backtick", "https://example.org/`id`", false},
        AddressCase{"AngleBracket", "https://example.org/<x>", false},
        AddressCase{"NonAscii", "https://exämple.org/", false},
        AddressCase{"BadEscape", "https://example.org/%zz", false},
        AddressCase{"CutEscape", "https://example.org/%4", false},
        AddressCase{"TooLong", "https://example.org/" + std::string(2100, 'a'), false}),
    [](const auto& info) { return std::string(info.param.label); });

class DesktopUrlOpenerTest : public ::testing::Test {
protected:
    // Builds an opener whose spawner notes the arguments and returns the given answer instead of
    // starting a program. The lambda keeps a pointer to the fixture, so the opener must not
    // outlive the test.
    DesktopUrlOpener MakeOpener(bool hasDesktop, Status answer = Status::Ok()) {
        return DesktopUrlOpener(
            [this, answer](const std::vector<std::string>& argv) {
                calls.push_back(argv);
                return answer;
            },
            hasDesktop);
    }

    std::vector<std::vector<std::string>> calls;
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
    // Built from sink, so it must stay declared after it.
    ScopedLogSink attached{sink};
};

TEST_F(DesktopUrlOpenerTest, AcceptedAddressIsPassedAsOneArgumentToXdgOpen) {
    DesktopUrlOpener opener = MakeOpener(true);
    const std::string address = "https://example.org/a?b=1;c=2&d=$(x)";

    EXPECT_EQ(opener.Open(address), UrlOpenOutcome::Opened);

    ASSERT_EQ(calls.size(), 1u);
    // The characters ; & $ ( ) mean something to a shell, but the address travels as one element
    // of an argument list and must arrive unchanged.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", address}));
}

TEST_F(DesktopUrlOpenerTest, RejectedAddressNeverReachesTheSpawnerAndIsLoggedEscaped) {
    DesktopUrlOpener opener = MakeOpener(true);

    EXPECT_EQ(opener.Open("file:///etc/passwd"), UrlOpenOutcome::Rejected);
    EXPECT_EQ(opener.Open("https://x.org/\n[error] forged line"), UrlOpenOutcome::Rejected);

    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(
        sink->Contains(LogSeverity::Warning, "refused to open address \"file:///etc/passwd\""));
    // The line break is logged as the text \x0a, so the rest of the address stays on the same log
    // line and cannot pass for an entry of its own.
    EXPECT_TRUE(sink->Contains(LogSeverity::Warning, "https://x.org/\\x0a[error] forged line"));
}

TEST_F(DesktopUrlOpenerTest, WithoutADesktopTheAddressIsLoggedInstead) {
    DesktopUrlOpener opener = MakeOpener(false);

    // Having no desktop is not an error: the address is still checked, then written to the log,
    // and the spawner is not called.
    EXPECT_EQ(opener.Open("market://details?id=com.hexfall.game"), UrlOpenOutcome::Logged);

    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(sink->Contains("market://details?id=com.hexfall.game"));
}

TEST_F(DesktopUrlOpenerTest, SpawnFailureFallsBackToTheLog) {
    DesktopUrlOpener opener = MakeOpener(true, Status::Failure("cannot start xdg-open: gone"));

    // The spawner was tried once and failed. The outcome is Logged, not Opened, and the log holds
    // both the address and the reason.
    EXPECT_EQ(opener.Open("https://example.org/"), UrlOpenOutcome::Logged);

    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(sink->Contains(LogSeverity::Warning, "https://example.org/"));
    EXPECT_TRUE(sink->Contains("cannot start xdg-open: gone"));
}

TEST(DesktopSpawnTest, MissingProgramIsReportedByName) {
    // A program that cannot be started must come back as a failure to the caller, although the
    // process is detached. An empty argument list has no program to run and fails too.
    Status spawned = DesktopUrlOpener::SpawnDetached({"hexfall-no-such-program", "x"});
    ASSERT_FALSE(spawned);
    EXPECT_NE(spawned.Error().find("hexfall-no-such-program"), std::string::npos);
    EXPECT_FALSE(DesktopUrlOpener::SpawnDetached({}));
}

TEST(FakeUrlOpenerTest, RecordsOpenedAndRejectedAddresses) {
    FakeUrlOpener opener;
    EXPECT_EQ(opener.Open("https://example.org/terms"), UrlOpenOutcome::Opened);
    // The fake also refuses unsupported schemes, and keeps opened and rejected addresses in
    // separate lists.
    EXPECT_EQ(opener.Open("ftp://example.org/"), UrlOpenOutcome::Rejected);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/terms"});
    EXPECT_EQ(opener.rejected, std::vector<std::string>{"ftp://example.org/"});
}

}  // namespace
}  // namespace engine
