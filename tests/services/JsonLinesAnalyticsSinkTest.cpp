/*
 * Checks the sink that writes analytics events as one JSON object per line. The text of a line is
 * tested through the static Line(), and the tests of the file compare what Send() wrote with that
 * same Line(), so the format is spelled out in few places. The fixture gives the tests a real
 * folder on disk, and they read the file back while the sink may still be open. The last test goes
 * the whole way, from an AnalyticsManager call to the line in the data folder.
 */
#include "services/analytics/JsonLinesAnalyticsSink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a wrong
// count or text in the caller, not as an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A last line with no newline counts like a finished one: "a" and "a\n" both give one line. A test
// that cares about the final newline has to look at ReadAll().
std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Replaces the file's content. The stream is a temporary, so it is flushed and closed when the
// statement ends, before a sink opens the same path.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The floats are chosen to show their formatting: 59.9f has to come out as 59.9 and not as the
// longer decimals it has when widened to double.
AnalyticsEvent EndGame() {
    return {"end_game",
            {{"session_duration", 3.5f},
             {"score", 12},
             {"avg_fps", 59.9f},
             {"version", std::string("1.0.1")}},
            4.5};
}

/// A fresh folder of its own for each test, and the log.
class JsonLinesAnalyticsSinkTest : public ::testing::Test {
protected:
    JsonLinesAnalyticsSinkTest() {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process. A folder left over under the same name is emptied
        // first.
        folder = fs::temp_directory_path() /
                 ("hexfall-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / JsonLinesAnalyticsSink::FILE_NAME;
    }
    ~JsonLinesAnalyticsSinkTest() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path path;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    // Declared after log because it is initialised from it. While it lives, log lines land in the
    // memory sink.
    engine::ScopedLogSink logSink{log};
};

TEST_F(JsonLinesAnalyticsSinkTest, ALineHoldsTheEventItsParametersInOrderAndTheTime) {
    EXPECT_EQ(JsonLinesAnalyticsSink::Line(EndGame()),
              R"({"event":"end_game","parameters":{"session_duration":3.5,"score":12,)"
              R"("avg_fps":59.9,"version":"1.0.1"},"time":4.5})");
    // Parameters are never sorted, even when the order of sending is not alphabetical.
    const AnalyticsEvent achievement{"achievement_unlocked",
                                     {{"achievement_desc", std::string("Say \"hi\"")},
                                      {"achievement_id", 7},
                                      {"achievement_count", 1},
                                      {"version", std::string("1.0.1")}},
                                     0.0};
    // An ordered_json is needed here: plain nlohmann::json sorts its keys, which would put
    // achievement_count first and hide the order in the text.
    const auto parsed = nlohmann::ordered_json::parse(JsonLinesAnalyticsSink::Line(achievement));
    std::vector<std::string> keys;
    for (const auto& item : parsed["parameters"].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"achievement_desc", "achievement_id",
                                              "achievement_count", "version"}));
    EXPECT_EQ(parsed["parameters"]["achievement_desc"], "Say \"hi\"");
    EXPECT_EQ(parsed["time"], 0.0);
}

TEST_F(JsonLinesAnalyticsSinkTest, ValuesThatJsonCannotHoldStillMakeAValidLine) {
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump() throws on such text unless told
    // otherwise. JSON has no infinity either, so the rate is expected as null.
    const AnalyticsEvent odd{
        "odd",
        {{"text", std::string("bad \xff byte")}, {"rate", std::numeric_limits<float>::infinity()}},
        1.0};
    const std::string line = JsonLinesAnalyticsSink::Line(odd);
    // Has to stop the test on failure, since parse() on the next line would throw on invalid text.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_TRUE(nlohmann::json::parse(line)["parameters"]["rate"].is_null());
}

TEST_F(JsonLinesAnalyticsSinkTest, EventsAreAppendedAfterWhatTheFileHeld) {
    WriteFile(path, "{\"event\":\"earlier run\"}\n");
    {
        // The inner scope closes this sink before the second one opens the file, as two runs one
        // after the other would.
        JsonLinesAnalyticsSink sink(path);
        sink.Send(EndGame());
        sink.Send({"pause_clicked", {{"version", std::string("1.0.1")}}, 5.0});
        // Each line is in the file as soon as it was sent.
        EXPECT_EQ(Lines(path).size(), 3u);
    }
    // A new sink on an existing file must append: truncating would leave one line here instead of
    // four.
    JsonLinesAnalyticsSink later(path);
    later.Send({"resume_clicked", {}, 6.0});

    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"event\":\"earlier run\"}");
    EXPECT_EQ(lines[1], JsonLinesAnalyticsSink::Line(EndGame()));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "pause_clicked");
    // An event without parameters still carries an empty object, not null or a missing key.
    EXPECT_EQ(lines[3], R"({"event":"resume_clicked","parameters":{},"time":6.0})");
    EXPECT_EQ(ReadAll(path).back(), '\n');
}

TEST_F(JsonLinesAnalyticsSinkTest, PastItsLimitTheFileIsRotatedSoBothStayBounded) {
    // The extra byte is the newline that Send() puts after the text of Line().
    const std::size_t lineSize = JsonLinesAnalyticsSink::Line(EndGame()).size() + 1;
    // Exactly ten lines fill the limit, so a file that reaches it without passing it must not be
    // rotated yet.
    const std::size_t limit = lineSize * 10;
    // That is limit - 4 bytes with the newline. The first event no longer fits, so it already
    // causes a rotation. Events 11 and 21 cause the next two, each replacing the ".1" file before
    // it.
    WriteFile(path, std::string(limit - 5, 'x') + "\n");  // an earlier run filled it
    JsonLinesAnalyticsSink sink(path, limit);
    for (int i = 0; i < 25; ++i) sink.Send(EndGame());

    const fs::path rotated = path.string() + ".1";
    EXPECT_LE(fs::file_size(path), limit);
    EXPECT_LE(fs::file_size(rotated), limit);
    // Nothing sent was lost between the two files: 25 lines = 10 + 10 + 5, the oldest ten and
    // the earlier run's content rotated away.
    EXPECT_EQ(Lines(rotated).size(), 10u);
    EXPECT_EQ(Lines(path).size(), 5u);
    EXPECT_EQ(Lines(path)[4], JsonLinesAnalyticsSink::Line(EndGame()));
}

TEST_F(JsonLinesAnalyticsSinkTest, ALineCutOffEarlierIsClosedBeforeTheNextOne) {
    // The text stops in the middle of a string and has no newline, as after a crash while writing.
    // Without a newline added first, the next event would join this fragment and neither could be
    // parsed.
    WriteFile(path, "{\"event\":\"end_ga");
    JsonLinesAnalyticsSink sink(path);
    sink.Send(EndGame());
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"event\":\"end_ga");
    EXPECT_EQ(lines[1], JsonLinesAnalyticsSink::Line(EndGame()));
}

TEST_F(JsonLinesAnalyticsSinkTest, TheFileIsPrivateToTheUser) {
    JsonLinesAnalyticsSink sink(path);
    sink.Send(EndGame());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. What remains must be read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(JsonLinesAnalyticsSinkTest, AnUnwritableFileIsReportedOnceAndRetried) {
    // The parent folder does not exist, so opening fails until the test creates it below.
    const fs::path missing = folder / "gone" / "analytics.jsonl";
    JsonLinesAnalyticsSink sink(missing);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(sink.Send(EndGame()));
    int reports = 0;
    // Counts only lines naming this path, so other log output does not disturb the result.
    for (const engine::LogLine& line : log->Lines())
        reports += line.text.find(missing.string()) != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "cannot open"));

    // Once the folder is back, events reach the file again.
    fs::create_directories(missing.parent_path());
    sink.Send(EndGame());
    // One line and not four: the three events sent while the file could not be opened are dropped,
    // not kept for later.
    EXPECT_EQ(Lines(missing).size(), 1u);
}

TEST_F(JsonLinesAnalyticsSinkTest, AFileDeletedWhileOpenIsStartedAgain) {
    JsonLinesAnalyticsSink sink(path);
    sink.Send(EndGame());
    // On POSIX systems a deleted file lives on for those who have it open. A sink that kept
    // writing to its old handle would lose the next event without any error, so it has to notice
    // that the path is gone.
    fs::remove(path);
    sink.Send({"pause_clicked", {}, 5.0});
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "pause_clicked");
}

TEST_F(JsonLinesAnalyticsSinkTest, LivesInTheDataFolder) {
    engine::LocalFileSystem files;
    engine::DataFolder data(files, folder / "data");
    auto sink = JsonLinesAnalyticsSink::InDataFolder(data);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->Path(), folder / "data" / "analytics.jsonl");

    // Through the analytics manager, as the game sends events.
    AnalyticsManager::SetService(sink);
    AnalyticsManager::LogHome(AnalyticsManager::FROM::PAUSE);
    // The service is static state of the manager, so it is taken out again before later tests run.
    // The local pointer keeps the sink alive for the Path() call below.
    AnalyticsManager::SetService(nullptr);
    const std::vector<std::string> lines = Lines(sink->Path());
    ASSERT_EQ(lines.size(), 1u);
    const auto parsed = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(parsed["event"], "home_clicked");
    // Compared as text to check the order too: the call's own parameter comes first, then the
    // version.
    EXPECT_EQ(parsed["parameters"].dump(), R"({"from":"PAUSE","version":"1.0.1"})");
}

}  // namespace
}  // namespace hexfall
