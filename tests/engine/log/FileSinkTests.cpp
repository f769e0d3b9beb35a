/*
 * Writes log lines through a file sink into a folder made for each test and reads the files back
 * to compare their text. Several tests read while the sink is still open, so a line has to be in
 * the file by the time Write returns. The line stamp depends on state of the whole process, the
 * frame number and the TZ variable, and the tests that change it put it back at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/log/FileSink.h"
#include "engine/log/LineStamp.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and separate tests out of each
        // other's folder. Removing it first clears what an aborted run with the same id may have
        // left behind.
        folder = fs::temp_directory_path() /
                 ("hexfall-filesink-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file that cannot be opened reads as an empty string, so a check that some text is absent
    // proves little unless another check shows that the file has content.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(FileSinkTest, KeepsThePreviousRunsFileWhenAsked) {
    const fs::path path = folder / "log.txt";
    const fs::path previous = folder / "log.1.txt";
    // The temporary stream is closed at the end of this statement, so the line is on disk before a
    // sink opens the path.
    std::ofstream(path) << "first run\n";
    {
        FileSink sink(path, previous);
        sink.Write(LogSeverity::Warning, "second run");
    }
    EXPECT_EQ(Read(previous), "first run\n");
    EXPECT_EQ(Read(path), "[warning] second run\n");
    // Opening the sink is enough to move the old file: nothing is written here, yet the second
    // run's line is now in the previous file and the first run's is gone.
    FileSink third(path, previous);
    EXPECT_EQ(Read(previous), "[warning] second run\n");
}

TEST_F(FileSinkTest, AFileAtItsLimitMovesAsideWithinTheRun) {
    const fs::path path = folder / "log.txt";
    const fs::path previous = folder / "log.1.txt";
    FileSink sink(path, previous, {}, 100);
    for (int i = 0; i < 50; ++i) sink.Write(LogSeverity::Debug, "line " + std::to_string(i));
    EXPECT_LE(fs::file_size(path), 100u);
    EXPECT_LE(fs::file_size(previous), 100u);
    EXPECT_NE(Read(path).find("line 49\n"), std::string::npos);
    EXPECT_EQ(Read(previous).find("line 0\n"), std::string::npos) << "only the latest lines stay";
    EXPECT_NE(Read(previous).find("[debug] line"), std::string::npos);
}

TEST_F(FileSinkTest, StartsTheFileAfreshAndAppendsTaggedLines) {
    fs::path path = folder / "log.txt";
    std::ofstream(path) << "last run's lines\n";

    FileSink sink(path);
    sink.Write(LogSeverity::Debug, "insert Line");
    sink.Write(LogSeverity::Error, "broken");

    EXPECT_EQ(Read(path), "[debug] insert Line\n[error] broken\n");
}

TEST_F(FileSinkTest, ReopensAFileDeletedWhileOpen) {
    fs::path path = folder / "log.txt";
    FileSink sink(path);
    sink.Write(LogSeverity::Debug, "before");
    // On POSIX systems an open file can be removed, and writes to the old handle still succeed
    // without reaching the path. The sink has to notice that the path is gone and create the file
    // again.
    fs::remove(path);

    sink.Write(LogSeverity::Debug, "after");

    EXPECT_EQ(Read(path), "[debug] after\n");
}

TEST_F(FileSinkTest, MissingFolderIsReportedOnceAndRecoveredFromLater) {
    fs::path path = folder / "not-yet" / "log.txt";
    testing::internal::CaptureStderr();
    FileSink sink(path);
    EXPECT_FALSE(sink.IsOpen());
    sink.Write(LogSeverity::Debug, "lost");
    sink.Write(LogSeverity::Debug, "lost too");
    std::string err = testing::internal::GetCapturedStderr();
    // The first and the last match are at the same place only if the message occurs once. Both
    // searches also agree when it is missing, a case the next check catches by looking for the
    // path.
    EXPECT_EQ(err.find("cannot open log file"), err.rfind("cannot open log file")) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;

    fs::create_directories(path.parent_path());
    sink.Write(LogSeverity::Warning, "found");

    EXPECT_TRUE(sink.IsOpen());
    EXPECT_EQ(Read(path), "[warning] found\n");
}

TEST_F(FileSinkTest, FailingWritesAreReportedAndNeverThrow) {
    // /dev/full accepts the open and fails every write with "no space left".
    testing::internal::CaptureStderr();
    FileSink sink("/dev/full");
    EXPECT_NO_THROW(sink.Write(LogSeverity::Error, "nowhere to go"));
    EXPECT_NO_THROW(sink.Write(LogSeverity::Error, "still nowhere"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write log file /dev/full"), std::string::npos) << err;
}

TEST_F(FileSinkTest, StampedLinesCarryWallTimeAndFrame) {
    fs::path path = folder / "log.txt";
    LineStamp::SetFrame(4711);
    {
        FileSink sink(path, {}, &LineStamp::Now);
        sink.Write(LogSeverity::Debug, "first");
        // The sink is not told of the new frame. It calls the stamp function for each line, so the
        // second line picks up 4712.
        LineStamp::SetFrame(4712);
        sink.Write(LogSeverity::Warning, "second");
    }
    LineStamp::SetFrame(0);
    const std::regex expected(R"(\d\d:\d\d:\d\d\.\d\d\d f4711 \[debug\] first\n)"
                              R"(\d\d:\d\d:\d\d\.\d\d\d f4712 \[warning\] second\n)");
    EXPECT_TRUE(std::regex_match(Read(path), expected)) << Read(path);
}

TEST(LineStampTest, FormatsLocalTimeToTheMillisecond) {
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer getenv returned. After this,
    // saved serves only to tell an unset variable from one that was set.
    const std::string previous = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    using namespace std::chrono;
    // 1970-01-02 03:04:05.067 UTC; a time before the epoch keeps its milliseconds positive.
    const system_clock::time_point when{milliseconds(((24 + 3) * 3600 + 4 * 60 + 5) * 1000LL + 67)};
    EXPECT_EQ(LineStamp::Format(when, 12), "03:04:05.067 f12");
    // One millisecond before the epoch belongs to the second 23:59:59 with 999 ms in it. Rounding
    // toward zero would give 00:00:00 and a remainder of -1.
    EXPECT_EQ(LineStamp::Format(system_clock::time_point{milliseconds(-1)}, 0), "23:59:59.999 f0");
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace engine
