#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/PlayerKey.h"

namespace engine {
namespace {

constexpr const char* ROOT = "/home/p/.local/share/hexfall";

TEST(PlayerKeyTest, MadeOnceThenKeptAcrossStarts) {
    MemoryFileSystem files;
    DataFolder folder(files, ROOT);

    Result<std::string> first = PlayerKey::LoadOrCreate(files, folder);
    ASSERT_TRUE(first) << first.Error();
    EXPECT_TRUE(PlayerKey::IsWellFormed(first.Value()));
    Result<std::string> again = PlayerKey::LoadOrCreate(files, folder);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value(), first.Value());

    // Another install gets another key.
    MemoryFileSystem otherFiles;
    DataFolder other(otherFiles, ROOT);
    EXPECT_NE(PlayerKey::LoadOrCreate(otherFiles, other).Value(), first.Value());
}

TEST(PlayerKeyTest, ADamagedKeyIsSetAsideWithoutLoggingItsContent) {
    const std::string almost(PlayerKey::LENGTH - 1, 'a');
    for (const std::string& content :
         {almost, almost + "G", std::string(PlayerKey::LENGTH, 'A'), std::string()}) {
        SCOPED_TRACE(content);
        MemoryFileSystem files;
        DataFolder folder(files, ROOT);
        const std::filesystem::path path = std::filesystem::path(ROOT) / PlayerKey::FILE_NAME;
        ASSERT_TRUE(files.CreateFolders(ROOT));
        files.SetFile(path, content);
        auto sink = std::make_shared<MemorySink>();
        ScopedLogSink attached(sink);

        Result<std::string> key = PlayerKey::LoadOrCreate(files, folder);

        ASSERT_TRUE(key) << key.Error();
        EXPECT_TRUE(PlayerKey::IsWellFormed(key.Value()));
        EXPECT_TRUE(sink->Contains(LogSeverity::Warning, "is not a key"));
        if (!content.empty()) {
            EXPECT_FALSE(sink->Contains(content));
        }
        EXPECT_EQ(files.ReadBounded(path.string() + ".corrupt-1", 100).bytes, content);
    }
}

}  // namespace
}  // namespace engine
