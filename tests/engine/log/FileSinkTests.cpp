#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/FileSink.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("hexfall-filesink-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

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
    std::ofstream(path) << "first run\n";
    {
        FileSink sink(path, previous);
        sink.Write(LogSeverity::Warning, "second run");
    }
    EXPECT_EQ(Read(previous), "first run\n");
    EXPECT_EQ(Read(path), "[warning] second run\n");
    FileSink third(path, previous);
    EXPECT_EQ(Read(previous), "[warning] second run\n");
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

}  // namespace
}  // namespace engine
