// The save file on a simulated disk: first start, atomic saves that survive a crash or a full
// disk, recovery from an unreadable file, and the session rules that save.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "progression/ProfileStore.h"
#include "progression/nrbf/Collections.h"
#include "progression/nrbf/Writer.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;

namespace {

// These paths exist only on the simulated disk. `FOLDER` comes first because the two below are
// built from it during static initialisation.
const std::filesystem::path FOLDER = "/home/player/.local/share/hexfall";
const std::filesystem::path SAVE = FOLDER / "data.bin";
const std::filesystem::path PREVIOUS = FOLDER / "data.bin.prev";

// The simulated disk holds file contents as strings. Copying by range keeps zero bytes, which
// binary saves contain.
std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class ProfileStoreTest : public ::testing::Test {
protected:
    // The log goes to a sink in memory, so tests can check what the player's log would say. `sink`
    // must be declared before `scoped`, which is built from it.
    ProfileStoreTest() : sink(std::make_shared<engine::MemorySink>()), scoped(sink) {}

    /// A fresh store over the same disk, as at the next start of the game.
    std::unique_ptr<ProfileStore> Restart() {
        return std::make_unique<ProfileStore>(files, folder);
    }

    engine::MemoryFileSystem files;
    engine::DataFolder folder{files, FOLDER};
    std::shared_ptr<engine::MemorySink> sink;
    engine::ScopedLogSink scoped;
    // Declared last, so it is destroyed first, while the disk, the folder and the log sink it was
    // used with still exist.
    ProfileStore store{files, folder};
};

TEST_F(ProfileStoreTest, FirstStartHasADefaultProfileAndTheFirstSaveCreatesTheFile) {
    EXPECT_EQ(store.FullPath(), SAVE);
    EXPECT_EQ(store.Load().outcome, ProfileStore::LoadOutcome::NEW_PROFILE);
    EXPECT_EQ(store.data, ProfileData());
    // Loading creates nothing: the file appears with the first save. A missing save is a normal
    // start, so nothing is logged either.
    EXPECT_FALSE(files.Exists(SAVE));
    EXPECT_TRUE(sink->Lines().empty());

    store.data = FullProfile(12, 9);
    ASSERT_TRUE(store.Save());
    auto next = Restart();
    EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    EXPECT_EQ(next->data, FullProfile(12, 9));
}

TEST_F(ProfileStoreTest, SaveInterruptedBeforeTheRenameLeavesTheOldProfile) {
    store.data = FullProfile(4, 4);
    ASSERT_TRUE(store.Save());
    store.data.highScore = 999;
    // Arms a crash for the next write only. The new bytes lie under the temporary name and the
    // save has not been touched yet.
    files.CrashNextWriteBeforeRename();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Failed to serialize. Reason: "));
    EXPECT_TRUE(files.Exists(engine::FileSystem::TemporaryPathFor(SAVE)));

    auto next = Restart();
    EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    EXPECT_EQ(next->data, FullProfile(4, 4));
    // The next start also clears away the leftover temporary file, which would otherwise stay
    // beside the save.
    EXPECT_FALSE(files.Exists(engine::FileSystem::TemporaryPathFor(SAVE)));
}

TEST_F(ProfileStoreTest, FullDiskLeavesTheOldProfile) {
    store.data = FullProfile(2, 2);
    ASSERT_TRUE(store.Save());
    // Leaves room for ten bytes more than the present save. An atomic save writes the new file
    // beside the old one, so the larger profile cannot fit and the old file must survive.
    files.SetCapacity(files.FileContent(SAVE)->size() + 10);
    store.data = FullProfile(50, 50);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(sink->Contains("Failed to serialize. Reason: "));
    auto next = Restart();
    next->Load();
    EXPECT_EQ(next->data, FullProfile(2, 2));
}

// The second record is much shorter. Written in place, it would be followed by the end of the
// longer one, which the reader refuses as bytes after the end record.
TEST_F(ProfileStoreTest, AShorterSaveReadsBackAsTheNewRecord) {
    store.data = FullProfile(60, 40);
    ASSERT_TRUE(store.Save());
    store.data = ProfileData();
    store.data.highScore = 3;
    ASSERT_TRUE(store.Save());
    auto next = Restart();
    next->Load();
    EXPECT_EQ(next->data, store.data);
}

// One file the store must refuse. `name` becomes part of the test's name, so it holds only letters
// and digits.
struct Unreadable {
    const char* name;
    std::string bytes;
};

// A well-formed file whose root is an empty dictionary: the format accepts it, so only the check
// for a profile root can refuse it.
std::string OtherRoot() {
    nrbf::Graph g;
    const nrbf::ClrType int32 = nrbf::ClrType::Int32();
    g.SetRoot(&nrbf::NewDictionary(g, int32, int32, nrbf::NewEqualityComparer(g, int32), {}));
    return AsString(nrbf::Writer().Write(g));
}

// Goes through `Serialize`, so unlike `OtherRoot` and `MisspeltMember` the result carries a
// checksum.
std::string Saved(const ProfileData& data) {
    return AsString(ProfileSerializer().Serialize(data));
}

/// A save with `from` replaced by `to` (same length), as a flipped bit would leave it.
std::string Damaged(std::string bytes, const std::string& from, const std::string& to) {
    // The length must stay the same because strings are stored with their length. In UTF-8, ü is
    // C3 BC and ÿ is C3 BF, so going from one to the other changes a single byte. Text that is not
    // found makes `replace` throw.
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
}

/// A save of a profile whose first member is misspelt, without a checksum: a file the format
/// alone takes as good.
std::string MisspeltMember() {
    nrbf::Graph g = ProfileSerializer().ToGraph(FullProfile(3, 3));
    // Member 0 is `highScore`. With no checksum in the file, the comparison of member names is
    // what must notice the change.
    g.Root()->AsRecord()->members[0].name = "highScorf";
    return AsString(nrbf::Writer().Write(g));
}

class UnreadableSave : public ProfileStoreTest, public ::testing::WithParamInterface<Unreadable> {};

// Follows one bad file through its whole course: the load fails, the bytes are moved unchanged to
// a kept name, the game has a default profile, and the next save works without touching the kept
// file.
TEST_P(UnreadableSave, IsKeptAsideAndTheGameStartsFresh) {
    const Unreadable& u = GetParam();
    files.SetFile(SAVE, u.bytes);
    const ProfileStore::LoadResult result = store.Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(result.notice.empty());
    EXPECT_EQ(store.data, ProfileData());
    EXPECT_EQ(result.keptAs, FOLDER / "data.bin.corrupt-1");
    EXPECT_EQ(files.FileContent(result.keptAs), u.bytes);
    EXPECT_FALSE(files.Exists(SAVE));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Failed to load. Reason: "));
    // Loading alone must not try to save, so the log has no message about a failed save.
    EXPECT_FALSE(sink->Contains("Failed to serialize"));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Warning, "data.bin.corrupt-1"));

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(files.FileContent(result.keptAs), u.bytes);
    EXPECT_EQ(Restart()->Load().outcome, ProfileStore::LoadOutcome::LOADED);
}

// The cases stop at different points: not this format at all, cut short, a root of another class,
// a wrong member name, a checksum mismatch, and a good save with so many zeros added that its size
// is over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSave,
    ::testing::Values(
        Unreadable{"Empty", ""}, Unreadable{"Text", "{\"highScore\": 12}"},
        Unreadable{"Truncated", Saved(FullProfile(3, 3)).substr(0, 700)},
        Unreadable{"AnotherRoot", OtherRoot()}, Unreadable{"MisspeltMember", MisspeltMember()},
        // The checksum catches what still has the profile's shape.
        Unreadable{"ChangedKey", Damaged(Saved(FullProfile(3, 3)), "ünicode", "ÿnicode")},
        Unreadable{"OverTheSizeLimit",
                   Saved(FullProfile(3, 3)) + std::string(ProfileStore::MAX_FILE_BYTES, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileStoreTest, EverySaveKeepsThePreviousOneAndADamagedSaveFallsBackToIt) {
    store.data = FullProfile(4, 4);
    ASSERT_TRUE(store.Save());
    store.data.highScore = 200;
    ASSERT_TRUE(store.Save());
    // The previous copy holds exactly the bytes of the first save, with the sample's high score of
    // 187 and not 200.
    EXPECT_EQ(files.FileContent(store.PreviousPath()), Saved(FullProfile(4, 4)));

    const std::string damaged = Damaged(*files.FileContent(SAVE), "ünicode", "ÿnicode");
    files.SetFile(SAVE, damaged);
    auto next = Restart();
    const ProfileStore::LoadResult result = next->Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::RECOVERED);
    // What recovery costs is the last save: the high score is 187 again and the 200 is gone.
    EXPECT_EQ(next->data, FullProfile(4, 4));
    EXPECT_EQ(result.keptAs, FOLDER / "data.bin.corrupt-1");
    EXPECT_EQ(files.FileContent(result.keptAs), damaged);
    EXPECT_NE(result.notice.find("previous save"), std::string::npos);
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Warning, "restored the previous save"));

    // Playing on writes the recovered profile back; nothing kept is touched.
    next->data.gamePlayed += 1;
    ASSERT_TRUE(next->Save());
    EXPECT_EQ(files.FileContent(result.keptAs), damaged);
    auto third = Restart();
    EXPECT_EQ(third->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    // The sample has played 42 games, so 43 shows that the recovered profile was changed and
    // saved, and that the third store read it from `data.bin`.
    EXPECT_EQ(third->data.gamePlayed, FullProfile(4, 4).gamePlayed + 1);
}

TEST_F(ProfileStoreTest, SaveCutOffBetweenItsRenamesLeavesThePreviousSaveToLoad) {
    store.data = FullProfile(4, 4);
    ASSERT_TRUE(store.Save());
    store.data.highScore = 999;
    // A save makes two renames, the old file to the previous name and then the new file to the
    // save's name. Stopping between them leaves no `data.bin`.
    files.CrashNextWriteBetweenRenames();
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(files.Exists(SAVE));

    auto next = Restart();
    // A missing save with a previous copy beside it is `RECOVERED`, not `NEW_PROFILE`; treating it
    // as a first start would lose the player's progress.
    EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::RECOVERED);
    EXPECT_EQ(next->data, FullProfile(4, 4));
}

TEST_F(ProfileStoreTest, DamagedSaveAndDamagedPreviousBothKeptAndANewProfile) {
    files.SetFile(SAVE, "junk");
    files.SetFile(store.PreviousPath(), "older junk");
    const ProfileStore::LoadResult result = store.Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_EQ(files.FileContent(FOLDER / "data.bin.corrupt-1"), "junk");
    // The previous file is kept under its own name, so its numbering is separate and also starts
    // at 1.
    EXPECT_EQ(files.FileContent(FOLDER / "data.bin.prev.corrupt-1"), "older junk");
    EXPECT_NE(result.notice.find("new profile"), std::string::npos);
    ASSERT_TRUE(store.Save());
}

// Without permission to read, nothing is known about the content, so the file is not treated as
// damaged. It is neither renamed nor replaced, and this store stops saving.
TEST_F(ProfileStoreTest, ASaveThatMayNotBeReadStaysAndIsNeverSavedOver) {
    store.data = FullProfile(2, 2);
    ASSERT_TRUE(store.Save());
    const std::string before = *files.FileContent(SAVE);
    files.DenyReadsOf(SAVE);
    auto next = Restart();
    const ProfileStore::LoadResult result = next->Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_TRUE(result.keptAs.empty());
    EXPECT_NE(result.error.find("Permission denied"), std::string::npos);
    EXPECT_NE(result.notice.find("not be saved"), std::string::npos);
    EXPECT_TRUE(next->SavesBlocked());
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Failed to load. Reason: "));

    // Both calls normally save as part of their work. They have to respect the block too, not just
    // a direct `Save`.
    EXPECT_FALSE(next->BubbleCollected());
    next->EndOfTurn(500);
    EXPECT_EQ(files.FileContent(SAVE), before);
    // A blocked save is not attempted, so it is not logged as a failed one.
    EXPECT_FALSE(sink->Contains("Failed to serialize"));
    EXPECT_FALSE(files.Exists(FOLDER / "data.bin.corrupt-1"));
}

TEST_F(ProfileStoreTest, KeptFilesNeverReplaceEarlierOnes) {
    files.SetFile(FOLDER / "data.bin.corrupt-1", "first");
    files.SetFile(FOLDER / "data.bin.corrupt-2", "second");
    files.SetFile(SAVE, "third");
    // Numbers 1 and 2 are taken, so the file gets 3. Renaming onto a taken name would destroy an
    // earlier kept file.
    EXPECT_EQ(store.Load().keptAs, FOLDER / "data.bin.corrupt-3");
    EXPECT_EQ(files.FileContent(FOLDER / "data.bin.corrupt-1"), "first");
    EXPECT_EQ(files.FileContent(FOLDER / "data.bin.corrupt-2"), "second");
    EXPECT_EQ(files.FileContent(FOLDER / "data.bin.corrupt-3"), "third");
}

TEST_F(ProfileStoreTest, ManyKeptFilesStillLeaveAFreeName) {
    // Fills the first ten thousand numbers. A search that gave up at or below that count would
    // find no name for the damaged save.
    for (int n = 1; n <= 10000; ++n) {
        files.SetFile(FOLDER / ("data.bin.corrupt-" + std::to_string(n)), "old");
    }
    files.SetFile(SAVE, "damaged");
    const ProfileStore::LoadResult result = store.Load();
    EXPECT_EQ(result.keptAs, FOLDER / "data.bin.corrupt-10001");
    EXPECT_EQ(files.FileContent(result.keptAs), "damaged");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(files.FileContent(result.keptAs), "damaged");
}

TEST_F(ProfileStoreTest, ReadErrorKeepsBothFilesAndSavesNothing) {
    store.data = FullProfile(2, 2);
    ASSERT_TRUE(store.Save());
    // The second save creates the previous copy, so both files exist when reading starts to fail.
    ASSERT_TRUE(store.Save());
    const auto saved = files.FileContent(SAVE);
    const auto previous = files.FileContent(PREVIOUS);
    files.FailReadsOf(SAVE);
    auto next = Restart();
    const ProfileStore::LoadResult result = next->Load();
    EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
    EXPECT_NE(result.error.find("Input/output error"), std::string::npos);
    EXPECT_FALSE(result.notice.empty());
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Failed to load. Reason: "));
    // A failed read proves nothing about the file: it stays, and so does its copy.
    EXPECT_TRUE(result.keptAs.empty());
    // The previous copy could still be read but is not used: recovering from it would put an older
    // profile in place of a save that may be intact.
    EXPECT_EQ(next->data, ProfileData());
    next->data = FullProfile(1, 1);
    EXPECT_FALSE(next->Save());
    EXPECT_EQ(files.FileContent(SAVE), saved);
    EXPECT_EQ(files.FileContent(PREVIOUS), previous);
}

// A record must be beaten, not equalled: against 10, the scores 9 and 10 return false and 11
// returns true. All three turns are saved, which the write count shows.
TEST_F(ProfileStoreTest, EndOfTurnSavesEveryTimeAndMarksOnlyABeatenRecord) {
    store.data.highScore = 10;
    // Counted from here so that the check below measures only the three turns. Each save counts as
    // one atomic write, although it also keeps the previous file.
    const int writes = files.AtomicWriteCount();
    EXPECT_FALSE(store.EndOfTurn(9));
    EXPECT_FALSE(store.EndOfTurn(10));
    EXPECT_FALSE(store.ReachedHighScore());
    EXPECT_TRUE(store.EndOfTurn(11));
    EXPECT_TRUE(store.ReachedHighScore());
    EXPECT_EQ(files.AtomicWriteCount(), writes + 3);
    EXPECT_EQ(Restart()->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    store.ResetReachedHighScore();
    EXPECT_FALSE(store.ReachedHighScore());
    // The reset clears only the mark. The record is still 11, so another 11 equals it and does not
    // set the mark again.
    EXPECT_FALSE(store.EndOfTurn(11));
    EXPECT_FALSE(store.ReachedHighScore());

    auto next = Restart();
    next->Load();
    EXPECT_EQ(next->data.highScore, 11);
}

TEST_F(ProfileStoreTest, CollectedBubblesAreCountedLoggedAndSaved) {
    ASSERT_TRUE(store.BubbleCollected());
    ASSERT_TRUE(store.BubbleCollected());
    // The running total is logged at each call, so the second call reports 2. The return value
    // tells whether the save worked.
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Debug, "bubbles collected 2"));
    auto next = Restart();
    next->Load();
    EXPECT_EQ(next->data.bubblesCollected, 2);
}

TEST_F(ProfileStoreTest, CleanProfileLeavesADefaultProfileOnDisk) {
    store.data = FullProfile(5, 5);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.CleanProfile());
    auto next = Restart();
    // Cleaning writes a default profile and does not delete the file, so the next start reports
    // `LOADED` and not `NEW_PROFILE`.
    EXPECT_EQ(next->Load().outcome, ProfileStore::LoadOutcome::LOADED);
    EXPECT_EQ(next->data, ProfileData());
}

}  // namespace
