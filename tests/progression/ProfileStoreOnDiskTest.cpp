// The save file on the machine's own disk, for what only a real file system shows: a pipe or a
// huge file in the save's place, a folder blocking the temporary name, the data folder removed
// while the game runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "progression/ProfileStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;
namespace fs = std::filesystem;

namespace {

// Runs the store against the real file system in a temporary folder. `Restart` makes a new store
// over the same folder, as the next start of the game would, so what it loads can only have come
// from disk.
class ProfileStoreOnDisk : public ::testing::Test {
protected:
    std::unique_ptr<ProfileStore> Restart() {
        return std::make_unique<ProfileStore>(files, folder);
    }
    fs::path Save() const { return root / ProfileStore::FILE_DATA; }
    fs::path Kept() const { return root / "data.bin.corrupt-1"; }

    // These four depend on each other in this order: `root` is taken from `temp`, and `folder`
    // from `files` and `root`.
    engine::test::TempFolder temp;
    fs::path root = temp.Path() / "hexfall";
    engine::LocalFileSystem files;
    engine::DataFolder folder{files, root};
};

TEST_F(ProfileStoreOnDisk, APipeInPlaceOfTheSaveIsRefusedWithoutWaitingAndKept) {
    fs::create_directories(root);
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // If the store opened the file before checking its kind, this test would hang.
    ASSERT_EQ(::mkfifo(Save().c_str(), 0600), 0);
    auto store = Restart();
    const ProfileStore::LoadResult result = store->Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos);
    EXPECT_EQ(result.keptAs, Kept());
    // The pipe was renamed, not copied, which frees the save's name for the regular file written
    // below.
    EXPECT_TRUE(fs::is_fifo(Kept()));
    store->data = FullProfile(2, 2);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(fs::is_regular_file(Save()));
}

// A rename over a link would cut it and leave its target stale: a linked save or copy is
// neither read nor written, and the player is told.
TEST_F(ProfileStoreOnDisk, ALinkedSaveIsRefusedAndNeitherItNorItsTargetChanges) {
    // In the second round the save itself is a good regular file and only the previous copy is a
    // link; loading is refused all the same.
    for (const char* linked : {"data.bin", "data.bin.prev"}) {
        SCOPED_TRACE(linked);
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path target = temp.Path() / "synced-profile.bin";
        const auto bytes = ProfileSerializer().Serialize(FullProfile(4, 4));
        std::ofstream(target, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (std::string(linked) != "data.bin")
            std::ofstream(Save(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        fs::create_symlink(target, root / linked);

        auto store = Restart();
        const ProfileStore::LoadResult result = store->Load();
        EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
        EXPECT_NE(result.notice.find("link"), std::string::npos) << result.notice;
        store->data = FullProfile(1, 1);
        // The refusal outlasts `Load`: this store must not save either, as the save's rename would
        // replace the link.
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(fs::is_symlink(root / linked));
        // The profile that was not saved is smaller than the one in the target, so a write through
        // the link would show as a changed size.
        EXPECT_EQ(fs::file_size(target), bytes.size());
        EXPECT_FALSE(fs::exists(Kept()));
    }
}

TEST_F(ProfileStoreOnDisk, AHugeSaveIsRefusedBeforeItIsReadAndKept) {
    fs::create_directories(root);
    std::ofstream(Save()) << "x";
    // The braces make the shift 64 bits wide; `6 << 30` is 6442450944, too large for an `int`.
    fs::resize_file(Save(), std::uintmax_t{6} << 30);  // sparse: no disk space taken
    auto store = Restart();
    const ProfileStore::LoadResult result = store->Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_NE(result.error.find("over the limit"), std::string::npos);
    EXPECT_EQ(result.keptAs, Kept());
    EXPECT_EQ(fs::file_size(Kept()), std::uintmax_t{6} << 30);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(fs::file_size(Kept()), std::uintmax_t{6} << 30);
}

TEST_F(ProfileStoreOnDisk, AFolderAtTheTemporaryNameDoesNotBlockSaving) {
    for (bool withContent : {false, true}) {
        SCOPED_TRACE(withContent ? "folder with a file" : "empty folder");
        // This is the name a save normally writes to before its rename. With a folder there, the
        // store has to choose another name that starts with the same text.
        const fs::path blocker = engine::FileSystem::TemporaryPathFor(Save());
        fs::create_directories(blocker);
        if (withContent) std::ofstream(blocker / "inside") << "x";
        auto store = Restart();
        store->Load();
        // The number of achievements differs between the rounds, so the second round cannot pass
        // by loading the first round's save.
        store->data = FullProfile(3, withContent ? 5 : 4);
        ASSERT_TRUE(store->Save());
        // Saved twice because the second save also has an existing file to keep as the previous
        // one.
        ASSERT_TRUE(store->Save());
        // A save cut off under the fresh name leaves nothing behind at the next start.
        std::ofstream(blocker.string() + "-abc123") << "partial";
        auto next = Restart();
        EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::LOADED);
        EXPECT_EQ(next->data, store->data);
        EXPECT_FALSE(fs::exists(blocker.string() + "-abc123"));
        fs::remove_all(blocker);
    }
}

TEST_F(ProfileStoreOnDisk, ADataFolderRemovedDuringPlayIsMadeAgainAtTheNextSave) {
    auto store = Restart();
    store->Load();
    store->data = FullProfile(2, 2);
    ASSERT_TRUE(store->Save());
    // The folder existed when the store loaded and saved, so making it only at start would not be
    // enough. Each save has to cope with its absence.
    fs::remove_all(root);
    store->data.highScore = 300;
    ASSERT_TRUE(store->Save());
    auto next = Restart();
    EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    EXPECT_EQ(next->data.highScore, 300);
}

}  // namespace
