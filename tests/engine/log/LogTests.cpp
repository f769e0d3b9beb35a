/*
 * Tests the path of a log line from the Log calls to the sinks: formatting, escaping and cutting,
 * then delivery to every attached sink, or to stderr when there is none. The sink list is static
 * and shared by the whole process, so a test has to detach what it attached, mostly through
 * ScopedLogSink. Later tests check the severity parser, the escaping function and the stderr sink
 * on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/CallbackSink.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/log/PrintableText.h"
#include "engine/log/StderrSink.h"

namespace engine {
namespace {

// Guards the shared sink list on both sides of a test. A leftover sink stops the next test before
// its body runs, and TearDown blames the test that left it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Log::SinkCount(), 0u) << "an earlier test left a sink"; }
    void TearDown() override { EXPECT_EQ(Log::SinkCount(), 0u); }
};

std::vector<std::string> Texts(const MemorySink& sink) {
    std::vector<std::string> texts;
    for (const LogLine& line : sink.Lines()) texts.push_back(line.text);
    return texts;
}

TEST_F(LogTest, PositionalPlaceholdersFormatLikeTheGameLines) {
    auto sink = std::make_shared<MemorySink>();
    ScopedLogSink attached(sink);

    Log::Debug("set Active {0}", true);
    Log::Warning("locationToStatus[{0}] = {1}", "home", 2);
    // Arguments are picked by index, so they may appear out of order and more than once.
    Log::Error("{1} then {0}, {1} again", "first", "second");
    Log::Debug("insert Line");

    std::vector<std::string> expected = {"set Active true", "locationToStatus[home] = 2",
                                         "second then first, second again", "insert Line"};
    EXPECT_EQ(Texts(*sink), expected);
    auto lines = sink->Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].severity, LogSeverity::Debug);
    EXPECT_EQ(lines[1].severity, LogSeverity::Warning);
    EXPECT_EQ(lines[2].severity, LogSeverity::Error);
}

TEST_F(LogTest, OutsideTextReachesSinksEscapedAndCut) {
    auto sink = std::make_shared<MemorySink>();
    ScopedLogSink attached(sink);

    // What a file or the ad library may hand over: a carriage return, a terminal escape.
    Log::Error("profile: {0}", "bad\r[error] forged\x1b[31m r\u00e9el");
    Log::Warning("ads: {0}", std::string(100000, 'x'));

    const std::vector<std::string> texts = Texts(*sink);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "profile: bad\\x0d[error] forged\\x1b[31m r\u00e9el");
    // The limit covers the whole formatted line, "ads: " included, and the three dots come on top
    // of it.
    EXPECT_EQ(texts[1].size(), MAX_LOG_LINE + 3);
    EXPECT_EQ(texts[1].substr(MAX_LOG_LINE), "...");
}

TEST_F(LogTest, BadRuntimeFormatIsLoggedAsANoteInsteadOfThrowing) {
    auto sink = std::make_shared<MemorySink>();
    ScopedLogSink attached(sink);

    // fmt::runtime skips the compile-time check of the format string, so the missing argument for
    // {1} is found only while formatting. The note keeps the severity of the call and quotes the
    // raw format, which helps to find the faulty line.
    EXPECT_NO_THROW(Log::Warning(fmt::runtime("{0} and {1}"), 1));

    ASSERT_EQ(sink->Lines().size(), 1u);
    EXPECT_TRUE(sink->Contains(LogSeverity::Warning, "could not be formatted"));
    EXPECT_TRUE(sink->Contains("{0} and {1}"));
}

TEST_F(LogTest, RemovedSinkStopsReceivingAndOthersKeepReceiving) {
    auto first = std::make_shared<MemorySink>();
    auto second = std::make_shared<MemorySink>();
    LogSinkId firstId = Log::AddSink(first);
    LogSinkId secondId = Log::AddSink(second);
    EXPECT_NE(firstId, secondId);

    Log::Debug("both");
    EXPECT_TRUE(Log::RemoveSink(firstId));
    // An id works once; removing it again reports false and leaves the other sink attached.
    EXPECT_FALSE(Log::RemoveSink(firstId));
    Log::Debug("second only");

    EXPECT_EQ(Texts(*first), std::vector<std::string>{"both"});
    EXPECT_EQ(Texts(*second), (std::vector<std::string>{"both", "second only"}));
    EXPECT_TRUE(Log::RemoveSink(secondId));
    // A null sink gets an id that tests as false and is not added, or the sink count in TearDown
    // would be off.
    EXPECT_FALSE(Log::AddSink(nullptr));
}

TEST_F(LogTest, ScopedSinkDetachesWhenDestroyedOrMovedFrom) {
    auto sink = std::make_shared<MemorySink>();
    {
        ScopedLogSink outer;
        {
            ScopedLogSink inner(sink);
            // The move hands the attachment to outer, so the end of inner's scope must not detach
            // the sink. If it did, the next line would never reach it.
            outer = std::move(inner);
        }
        Log::Debug("still attached after the move");
    }
    EXPECT_EQ(Log::SinkCount(), 0u);
    // With no sink attached the line goes to stderr; capturing it keeps the test output quiet.
    testing::internal::CaptureStderr();
    Log::Debug("after scope");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Texts(*sink), std::vector<std::string>{"still attached after the move"});
}

TEST_F(LogTest, SinksMayThrowLogOrDetachThemselvesMidLine) {
    auto last = std::make_shared<MemorySink>();
    int reentrantCalls = 0;
    // Captured by reference below, because the id exists only after the sink that uses it has been
    // built and added.
    LogSinkId selfId;
    auto throwing = std::make_shared<CallbackSink>(
        [](LogSeverity, std::string_view) { throw std::runtime_error("sink broke"); });
    auto chatty = std::make_shared<CallbackSink>([&](LogSeverity, std::string_view text) {
        ++reentrantCalls;
        Log::Debug("sink saw: {0}", text);  // must not come back into the sinks
    });
    auto selfRemoving = std::make_shared<CallbackSink>(
        [&](LogSeverity, std::string_view) { Log::RemoveSink(selfId); });
    // The order of attaching matters: the sink that throws, the one that logs and the one that
    // removes itself all come before the last one. Each of them could break the walk through the
    // list, so two complete lines in the last sink prove that it survives all three.
    ScopedLogSink a(throwing), b(chatty);
    selfId = Log::AddSink(selfRemoving);
    ScopedLogSink c(last);

    testing::internal::CaptureStderr();
    Log::Error("one");
    Log::Error("two");
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(reentrantCalls, 2);
    // A line logged from inside a sink goes to stderr instead of the sinks, which prevents endless
    // recursion.
    EXPECT_NE(err.find("sink saw: one"), std::string::npos);
    EXPECT_EQ(Texts(*last), (std::vector<std::string>{"one", "two"}));
    // Four sinks were attached and one removed itself during the first line.
    EXPECT_EQ(Log::SinkCount(), 3u);
}

TEST_F(LogTest, LinesGoToStderrWhileNoSinkIsAttached) {
    testing::internal::CaptureStderr();
    Log::Warning("early {0}", 42);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[warning] early 42\n"), std::string::npos) << err;
}

TEST_F(LogTest, LinesFromSeveralThreadsAllArriveWhole) {
    auto sink = std::make_shared<MemorySink>();
    ScopedLogSink attached(sink);
    constexpr int THREADS = 4, LINES = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // Captures t by value, since the loop changes it while the threads are running.
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Debug("thread {0} line {1}", t, i);
        });
    }
    // All writers have to finish before the lines are counted: 4 threads times 200 lines makes
    // 800.
    for (auto& thread : threads) thread.join();

    auto lines = sink->Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES));
    EXPECT_TRUE(sink->Contains("thread 3 line 199"));
}

// The whole word must match: "errors" is rejected although it begins with a valid name, and empty
// text gives no severity.
TEST(LogSeverityTest, NamesParseBackIgnoringCaseAndRejectOthers) {
    struct Case {
        const char* text;
        std::optional<LogSeverity> expected;
    } cases[] = {{"debug", LogSeverity::Debug}, {"WARNING", LogSeverity::Warning},
                 {"Error", LogSeverity::Error}, {"", std::nullopt},
                 {"info", std::nullopt},        {"errors", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseLogSeverity(c.text), c.expected) << c.text;
}

TEST(PrintableTextTest, EscapesBytesThatCouldForgeOrGarbleLines) {
    EXPECT_EQ(PrintableText("plain text {0}"), "plain text {0}");
    EXPECT_EQ(PrintableText("a\n[error] b"), "a\\x0a[error] b");
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(PrintableText(std::string("\0\x7f\xc3\xa9\x1b[31m", 9)),
              "\\x00\\x7f\\xc3\\xa9\\x1b[31m");
    EXPECT_EQ(PrintableText("abcdef", 3), "abc...");
    // Text exactly as long as the limit stays whole, without dots.
    EXPECT_EQ(PrintableText("abc", 3), "abc");
}

// The minimum itself still passes; only lines below it are dropped.
TEST(StderrSinkTest, HidesLinesBelowItsMinimum) {
    StderrSink sink(LogSeverity::Warning);
    testing::internal::CaptureStderr();
    sink.Write(LogSeverity::Debug, "quiet");
    sink.Write(LogSeverity::Warning, "loud");
    sink.Write(LogSeverity::Error, "louder");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] loud\n[error] louder\n");
}

// An unknown or unset value falls back to Debug, so a typing error shows more lines rather than
// fewer. The default constructor reads the variable anew each time, which is why one process can
// try all four cases.
TEST(StderrSinkTest, MinimumComesFromTheEnvironment) {
    struct Case {
        const char* value;
        LogSeverity expected;
    } cases[] = {{"error", LogSeverity::Error},
                 {"warning", LogSeverity::Warning},
                 {"nonsense", LogSeverity::Debug},
                 {nullptr, LogSeverity::Debug}};
    for (const Case& c : cases) {
        // A null value stands for an unset variable, since setenv cannot take null.
        if (c.value) {
            ::setenv("HEXFALL_LOG", c.value, 1);
        } else {
            ::unsetenv("HEXFALL_LOG");
        }
        EXPECT_EQ(StderrSink::MinimumFromEnvironment(), c.expected)
            << (c.value ? c.value : "unset");
        EXPECT_EQ(StderrSink().Minimum(), c.expected);
    }
    ::unsetenv("HEXFALL_LOG");
}

}  // namespace
}  // namespace engine
