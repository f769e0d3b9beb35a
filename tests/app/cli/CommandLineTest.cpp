/*
 * Feeds lists of arguments to ParseCommandLine and checks the ParseResult that comes back: an
 * accepted list leaves the error empty and fills the options, a refused one gives an exact
 * sentence. Accepted lists are checked option by option in plain tests. Refused ones are mostly
 * rows of a table that one parameterized test runs, so a new refusal usually needs just a new row.
 * Messages are compared whole, so rewording one in the parser means changing its row too. The
 * lists start at the first option, without a program name.
 */
#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"

namespace hexfall {
namespace {

TEST(CommandLineTest, OptionsTogether) {
    ParseResult r = ParseCommandLine(
        {"--games", "200", "--fast", "--seed", "7", "--frames", "900", "--data-dir", "/tmp/x"});
    // Stops the test when the list is refused, since the option checks below would then only bury
    // the message that tells why.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.games, 200);
    EXPECT_TRUE(r.options.fast);
    EXPECT_TRUE(r.options.headless) << "fast implies headless";
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.frames, 900);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(ParseCommandLine({"-h"}).options.help) << "-h is --help";
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

class CommandLineBadTest : public ::testing::TestWithParam<BadCase> {};

// Only the message is checked here. What a refusal leaves behind in the options is checked for
// --server alone, in the last test.
TEST_P(CommandLineBadTest, GarbageGivesAClearMessage) {
    ParseResult r = ParseCommandLine(GetParam().args);
    EXPECT_EQ(r.error, GetParam().error);
}

// A missing value and an empty one are told apart for --games ("needs a value" against "\"\" is
// not a valid value"), while --replay answers both alike. Numbers must be refused and not wrapped:
// 4294967296 is 2^32, one more than 32 bits hold, and the twenty nines of --frames do not fit even
// 64 bits. An option that takes no value is unknown once it has an =, and the message repeats the
// argument whole. The clash with --replay is found whichever comes first: --bot stands before it,
// --data-dir after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBadTest,
    ::testing::Values(BadCase{{"--games"}, "--games needs a value"},
                      BadCase{{"--games", "0"}, "--games: \"0\" is not a valid value"},
                      BadCase{{"--games", "12x"}, "--games: \"12x\" is not a valid value"},
                      BadCase{{"--seed", "-3"}, "--seed: \"-3\" is not a valid value"},
                      BadCase{{"--frames", "99999999999999999999"},
                              "--frames: \"99999999999999999999\" is not a valid value"},
                      BadCase{{"--wat"}, "unknown argument \"--wat\""},
                      BadCase{{"--console-stdin"}, "--console-stdin needs --headless"},
                      BadCase{{"--games="}, "--games: \"\" is not a valid value"},
                      BadCase{{"--headless=yes"}, "unknown argument \"--headless=yes\""},
                      BadCase{{"--fast", "--screenshot", "a.png"},
                              "--fast draws no frames, so --screenshot would write nothing: use "
                              "--headless --screenshot instead"},
                      BadCase{{"--frames=50", "--screenshot=a.png", "--screenshot-frame", "60"},
                              "--screenshot-frame 60 comes after the last of --frames 50: give a "
                              "frame up to 50 or raise --frames"},
                      BadCase{{"--seed=4294967296"}, "--seed: \"4294967296\" is not a valid value"},
                      BadCase{{"--screenshot-frame", "0"},
                              "--screenshot-frame: \"0\" is not a valid value"},
                      BadCase{{"--data-dir="}, "--data-dir: \"\" is not a valid value"},
                      BadCase{{"--screenshot", ""}, "--screenshot: \"\" is not a valid value"},
                      BadCase{{"--revive"}, "--revive needs a value: always, never or random"},
                      BadCase{{"--revive=sometimes"},
                              "--revive: \"sometimes\" is not always, never or random"},
                      BadCase{{"-h=1"}, "unknown argument \"-h=1\""},
                      BadCase{{"--replay"}, "--replay needs the path of a replay file"},
                      BadCase{{"--replay="}, "--replay needs the path of a replay file"},
                      BadCase{{"--replay", "a", "--console-stdin", "--headless"},
                              "--replay plays the recorded run with its own seed, data, input "
                              "and console lines: leave out --console-stdin"},
                      BadCase{{"--bot", "--replay", "last.replay"},
                              "--replay plays the recorded run with its own seed, data, input "
                              "and console lines: leave out --bot"},
                      BadCase{{"--replay", "last.replay", "--data-dir", "/tmp/x"},
                              "--replay plays the recorded run with its own seed, data, input "
                              "and console lines: leave out --data-dir"},
                      BadCase{{"--export"}, "--export needs the path of a progress file"},
                      BadCase{{"--import="}, "--import needs the path of a progress file"},
                      BadCase{{"--import", "a.hexfall-progress", "--headless"},
                              "--export and --import go alone (with --data-dir): leave out "
                              "--headless"},
                      BadCase{{"--export", "a", "--import", "b"},
                              "--export and --import go one at a time"}));

TEST(CommandLineTest, EqualsFormMeansTheSameAsTwoWords) {
    // Both forms are mixed in one list, with --screenshot still taking its value from the next
    // word. "--data-dir=/tmp/a=b" must split into --data-dir and /tmp/a=b. Frame 120 of 120 is the
    // upper edge of what the table above refuses with 60 of 50.
    ParseResult r =
        ParseCommandLine({"--seed=9", "--data-dir=/tmp/a=b", "--revive=never", "--screenshot",
                          "x.png", "--frames=120", "--screenshot-frame=120"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.dataDir, "/tmp/a=b") << "only the first = splits";
    EXPECT_EQ(r.options.revive, ReviveChoice::NEVER);
    EXPECT_EQ(r.options.screenshotFrame, 120) << "the last frame itself can be captured";
}

TEST(CommandLineTest, ConsoleScriptImpliesTheConsole) {
    // --headless is here because --console-stdin is refused without it, as the table above shows.
    ParseResult r = ParseCommandLine({"--console-stdin", "--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.consoleStdin);
    EXPECT_TRUE(r.options.console);
    EXPECT_TRUE(ParseCommandLine({"--console"}).options.console);
    // The implication runs one way: a script turns the console on, but the console alone must not
    // start reading standard input.
    EXPECT_FALSE(ParseCommandLine({"--console"}).options.consoleStdin);
}

TEST(CommandLineTest, ServerTakesOnlyASchemeHostAndPort) {
    for (const std::string url :
         {"http://127.0.0.1:8080", "https://scores.example.org", "http://localhost/",
          "http://[::1]:9000", "https://a-b.c:65535"}) {
        ParseResult r = ParseCommandLine({"--server", url});
        EXPECT_EQ(r.error, "") << url;
        EXPECT_EQ(r.options.server, url);
    }
    // Ports 0 and 65536 lie just outside the range 1 to 65535, whose upper end is accepted above.
    // The other rows each break one part: scheme, missing host, path, user, query, leading hyphen,
    // space, or a newline at the end.
    for (const std::string url :
         {"ftp://host", "http://", "host:8080", "http://host:0", "http://host:65536",
          "http://host/v1/scores", "http://user@host", "http://host:80?x=1", "http://-host",
          "http://host name", "file:///etc/passwd", "http://host:8080\n"}) {
        ParseResult r = ParseCommandLine({"--server", url});
        EXPECT_EQ(r.error, "--server: \"" + url +
                               "\" is not a server address: http://host[:port] or "
                               "https://host[:port]");
        // A refused address must not stay in the options, where a caller could still pick it up.
        EXPECT_EQ(r.options.server, "");
    }
}

}  // namespace
}  // namespace hexfall
