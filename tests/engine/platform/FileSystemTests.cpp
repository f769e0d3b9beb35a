#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>

#include "TempFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "engine/platform/MemoryFileSystem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// --- The contract both file systems keep -------------------------------------------------------

struct FileSystemKind {
    // Becomes the last part of the test name, so it may hold only characters that GoogleTest
    // allows there.
    const char* name;
    bool local;
};

class FileSystemContractTest : public ::testing::TestWithParam<FileSystemKind> {
protected:
    // Gives both kinds an existing, empty root. TempFolder has already created its folder on disk,
    // while the memory file system needs "/root" made first, because writes do not create missing
    // parents. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        if (GetParam().local) {
            temp = std::make_unique<test::TempFolder>();
            files = std::make_unique<LocalFileSystem>();
            root = temp->Path();
        } else {
            files = std::make_unique<MemoryFileSystem>();
            root = "/root";
            ASSERT_TRUE(files->CreateFolders(root));
        }
    }

    // Stays null for the memory kind. It is declared before files, so the folder is removed only
    // after the file system object is gone.
    std::unique_ptr<test::TempFolder> temp;
    std::unique_ptr<FileSystem> files;
    fs::path root;
};

TEST_P(FileSystemContractTest, AtomicWriteCreatesThenReplacesWithoutLeavingATemporary) {
    fs::path target = root / "data.bin";
    // The explicit length of 12 (5 + 1 + 6) keeps the zero byte and what follows it; a plain
    // literal would be cut to "first". Content is therefore treated as bytes, not as a C string.
    ASSERT_TRUE(files->WriteAtomic(target, std::string("first\0binary", 12)));
    EXPECT_EQ(files->ReadFile(target).Value(), std::string("first\0binary", 12));

    ASSERT_TRUE(files->WriteAtomic(target, "second"));
    EXPECT_EQ(files->ReadFile(target).Value(), "second");
    EXPECT_FALSE(files->Exists(FileSystem::TemporaryPathFor(target)));
    // The listing catches a visible leftover under any other name, which the check on the
    // temporary path alone would miss.
    EXPECT_EQ(files->ListFolder(root).Value(), std::vector<std::string>{"data.bin"});
}

TEST_P(FileSystemContractTest, EmptyContentIsAValidWrite) {
    fs::path target = root / "empty";
    ASSERT_TRUE(files->WriteAtomic(target, ""));
    Result<std::string> read = files->ReadFile(target);
    // An empty file must read as success with no bytes, distinct from a failed read, so the result
    // is tested before its value is taken.
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value(), "");
}

TEST_P(FileSystemContractTest, FailuresNameThePath) {
    // The parent folder is missing as well, so the write below also shows that WriteAtomic reports
    // an absent folder instead of creating it.
    fs::path missing = root / "nowhere" / "file";
    Result<std::string> read = files->ReadFile(missing);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find(missing.string()), std::string::npos) << read.Error();

    Status write = files->WriteAtomic(missing, "x");
    ASSERT_FALSE(write);
    EXPECT_NE(write.Error().find("nowhere"), std::string::npos) << write.Error();

    Status rename = files->Rename(root / "absent", root / "other");
    ASSERT_FALSE(rename);
    EXPECT_NE(rename.Error().find("absent"), std::string::npos) << rename.Error();

    Result<std::vector<std::string>> list = files->ListFolder(root / "nowhere");
    ASSERT_FALSE(list);
    EXPECT_NE(list.Error().find("nowhere"), std::string::npos) << list.Error();
}

TEST_P(FileSystemContractTest, RenameReplacesAndRemoveIsIdempotent) {
    fs::path a = root / "a", b = root / "b";
    ASSERT_TRUE(files->WriteAtomic(a, "from a"));
    ASSERT_TRUE(files->WriteAtomic(b, "from b"));

    ASSERT_TRUE(files->Rename(a, b));
    EXPECT_FALSE(files->Exists(a));
    EXPECT_EQ(files->ReadFile(b).Value(), "from a");

    EXPECT_TRUE(files->Remove(b));
    EXPECT_FALSE(files->Exists(b));
    // The file is already gone here: removing an absent file counts as success, so callers need
    // not check for it first.
    EXPECT_TRUE(files->Remove(b));
}

TEST_P(FileSystemContractTest, ListFolderGivesSortedVisibleFilesOnly) {
    for (const char* name : {"b.json", "a.json", "B.json", ".hidden", "c.txt"}) {
        ASSERT_TRUE(files->WriteAtomic(root / name, "{}"));
    }
    ASSERT_TRUE(files->CreateFolders(root / "sub" / "deeper"));
    ASSERT_TRUE(files->WriteAtomic(root / "sub" / "inner.json", "{}"));

    // The order is by byte value, so "B.json" comes before "a.json". The dot file, the folder
    // "sub" and the file inside it are left out, which means that listing neither shows folders
    // nor descends into them.
    std::vector<std::string> expected = {"B.json", "a.json", "b.json", "c.txt"};
    EXPECT_EQ(files->ListFolder(root).Value(), expected);
    EXPECT_EQ(files->ListFolder(root / "sub").Value(), std::vector<std::string>{"inner.json"});
}

TEST_P(FileSystemContractTest, CreateFoldersRefusesAFileInTheWay) {
    ASSERT_TRUE(files->WriteAtomic(root / "blocker", "x"));
    // A file cannot serve as a parent folder, so the call must fail. Asking for folders that are
    // already there succeeds, as the repeated call further down shows.
    Status created = files->CreateFolders(root / "blocker" / "child");
    EXPECT_FALSE(created);
    EXPECT_TRUE(files->CreateFolders(root / "fine" / "child"));
    EXPECT_TRUE(files->CreateFolders(root / "fine" / "child"));  // again: already there
    EXPECT_TRUE(files->Exists(root / "fine" / "child"));
}

TEST_P(FileSystemContractTest, LeftoverOfAnInterruptedWriteIsDiscardedAndDoesNotBlockWrites) {
    fs::path target = root / "data.bin";
    ASSERT_TRUE(files->WriteAtomic(target, "old profile"));
    // What a crash mid-write leaves: a partial temporary beside the intact target.
    ASSERT_TRUE(files->WriteAtomic(FileSystem::TemporaryPathFor(target), "half a pro"));

    EXPECT_EQ(files->ReadFile(target).Value(), "old profile");
    // The result tells whether there was a leftover to drop: true the first time, false once the
    // temporary is gone. The target is left alone in both cases.
    EXPECT_TRUE(files->DiscardInterruptedWrite(target));
    EXPECT_FALSE(files->Exists(FileSystem::TemporaryPathFor(target)));
    EXPECT_FALSE(files->DiscardInterruptedWrite(target));

    // A stale temporary must not stop the next write, even when nobody has called
    // DiscardInterruptedWrite first. The write replaces it and leaves none behind.
    ASSERT_TRUE(files->WriteAtomic(FileSystem::TemporaryPathFor(target), "stale again"));
    ASSERT_TRUE(files->WriteAtomic(target, "new profile"));
    EXPECT_EQ(files->ReadFile(target).Value(), "new profile");
    EXPECT_FALSE(files->Exists(FileSystem::TemporaryPathFor(target)));
}

// Runs every contract test twice, with names ending in /Local and /Memory. A further FileSystem
// needs an entry here and a matching branch in SetUp.
INSTANTIATE_TEST_SUITE_P(Both, FileSystemContractTest,
                         ::testing::Values(FileSystemKind{"Local", true},
                                           FileSystemKind{"Memory", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Failures injected into the memory file system ---------------------------------------------

class MemoryFileSystemFaultTest : public ::testing::Test {
protected:
    // Each test starts with "old profile" in place, so that a failed replacement has something to
    // lose.
    void SetUp() override {
        ASSERT_TRUE(files.CreateFolders("/data"));
        ASSERT_TRUE(files.WriteAtomic(target, "old profile"));
    }

    MemoryFileSystem files;
    const fs::path target = "/data/data.bin";
};

TEST_F(MemoryFileSystemFaultTest, CrashBeforeRenameKeepsTheOldFileUntilRecovery) {
    // Arms a single failure between writing the temporary and renaming it. The complete new
    // content is then in the temporary while the target still has the old one, and the caller sees
    // an error.
    files.CrashNextWriteBeforeRename();
    Status write = files.WriteAtomic(target, "new profile");

    ASSERT_FALSE(write);
    EXPECT_NE(write.Error().find("crash"), std::string::npos) << write.Error();
    EXPECT_EQ(files.ReadFile(target).Value(), "old profile");
    EXPECT_EQ(files.FileContent(FileSystem::TemporaryPathFor(target)), "new profile");

    // Next start: the leftover is dropped, the old content is what the game reads.
    EXPECT_TRUE(files.DiscardInterruptedWrite(target));
    // Only the target is left; the folder "/data" is not counted among the files.
    EXPECT_EQ(files.Files().size(), 1u);
    EXPECT_EQ(files.ReadFile(target).Value(), "old profile");

    // The crash was one-off: the next write goes through.
    ASSERT_TRUE(files.WriteAtomic(target, "newer profile"));
    EXPECT_EQ(files.ReadFile(target).Value(), "newer profile");
}

TEST_F(MemoryFileSystemFaultTest, FullDiskFailsTheWriteAndKeepsTheOldFile) {
    // The capacity is 11 + 5 = 16 bytes. The old file stays until the rename, so the 25-byte text
    // would need 36 bytes and fails, while "short" needs 11 + 5 and just fits.
    files.SetCapacity(std::string("old profile").size() + 5);

    Status write = files.WriteAtomic(target, "a much longer new profile");

    ASSERT_FALSE(write);
    EXPECT_NE(write.Error().find("No space left"), std::string::npos) << write.Error();
    EXPECT_EQ(files.ReadFile(target).Value(), "old profile");
    EXPECT_EQ(files.Files().size(), 1u) << "the partial temporary must be gone";

    // Fits in the room left: the temporary and the old file briefly coexist.
    ASSERT_TRUE(files.WriteAtomic(target, "short"));
    EXPECT_EQ(files.ReadFile(target).Value(), "short");

    // Without a capacity there is no limit. Under the old one this write would need 5 + 25 = 30
    // bytes and fail again.
    files.SetCapacity(std::nullopt);
    EXPECT_TRUE(files.WriteAtomic(target, "a much longer new profile"));
}

TEST_F(MemoryFileSystemFaultTest, UnreadableFileFailsWithItsName) {
    // Only reading fails; the file still exists, so callers can tell an unreadable file from a
    // missing one.
    files.FailReadsOf(target);
    Result<std::string> read = files.ReadFile(target);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find("/data/data.bin"), std::string::npos);
    EXPECT_TRUE(files.Exists(target));
}

// --- Failures of real writes -------------------------------------------------------------------

class LocalFileSystemFaultTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(files.WriteAtomic(target, "old profile")); }

    test::TempFolder temp;
    LocalFileSystem files;
    // Built from temp, so it must stay declared after it: members are initialised in declaration
    // order.
    const fs::path target = temp.Path() / "data.bin";
};

TEST_F(LocalFileSystemFaultTest, WriteCutShortByTheFileSizeLimitKeepsTheOldFile) {
    // The file size limit makes write() fail part-way, as a full disk does (with EFBIG instead
    // of ENOSPC); the signal the kernel also sends is ignored for the duration.
    struct sigaction ignore {
    }, previous{};
    // By default SIGXFSZ ends the process, which would take the whole test run with it. Ignored,
    // it lets write() return an error.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process cannot raise a hard limit
    // again. 64 bytes is far below the 4096 written next.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // The result is kept and checked only after the limit and the signal action are restored. Both
    // apply to the whole process, and a failed ASSERT returns at once, which would leave them in
    // force for later tests.
    Status write = files.WriteAtomic(target, std::string(4096, 'n'));

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ASSERT_FALSE(write);
    EXPECT_NE(write.Error().find("cannot write"), std::string::npos) << write.Error();
    EXPECT_NE(write.Error().find("data.bin.tmp"), std::string::npos) << write.Error();
    EXPECT_EQ(files.ReadFile(target).Value(), "old profile");
    EXPECT_FALSE(fs::exists(FileSystem::TemporaryPathFor(target)));
}

TEST_F(LocalFileSystemFaultTest, FailedRenameRemovesTheTemporary) {
    fs::path folderTarget = temp.Path() / "taken";
    // A file cannot be renamed over a folder, so the write gets as far as the last step and fails
    // there. The folder and its child must survive, and the temporary must be cleaned up.
    fs::create_directories(folderTarget / "child");

    Status write = files.WriteAtomic(folderTarget, "bytes");

    ASSERT_FALSE(write);
    EXPECT_NE(write.Error().find("cannot replace"), std::string::npos) << write.Error();
    EXPECT_TRUE(fs::is_directory(folderTarget / "child"));
    EXPECT_FALSE(fs::exists(FileSystem::TemporaryPathFor(folderTarget)));
}

TEST_F(LocalFileSystemFaultTest, PlantedLinkAtTheTemporaryIsNotFollowed) {
    fs::path elsewhere = temp.Path() / "elsewhere";
    std::ofstream(elsewhere) << "precious";
    // An ordinary leftover at this name is replaced, but a symbolic link makes the write fail.
    // Following it would overwrite a file that the caller never named.
    fs::create_symlink(elsewhere, FileSystem::TemporaryPathFor(target));

    Status write = files.WriteAtomic(target, "new");

    EXPECT_FALSE(write);
    EXPECT_EQ(files.ReadFile(elsewhere).Value(), "precious");
    EXPECT_EQ(files.ReadFile(target).Value(), "old profile");
}

struct Leftover {
    const char* name;
    const char* suffix;  ///< after the target's name
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
};

class LeftoverTemporaryTest : public LocalFileSystemFaultTest,
                              public ::testing::WithParamInterface<Leftover> {};

// Whatever an earlier session (or a hand) left at a temporary name is removed, never followed,
// and the next save goes through.
TEST_P(LeftoverTemporaryTest, IsRemovedWithoutFollowingAndSavesGoOn) {
    const fs::path elsewhere = temp.Path() / "elsewhere";
    std::ofstream(elsewhere) << "precious";
    const fs::path leftover = target.string() + GetParam().suffix;
    GetParam().plant(leftover, elsewhere);

    EXPECT_TRUE(files.DiscardInterruptedWrite(target));

    EXPECT_FALSE(fs::exists(fs::symlink_status(leftover)));
    EXPECT_EQ(files.ReadFile(elsewhere).Value(), "precious");
    ASSERT_TRUE(files.WriteAtomic(target, "new"));
    EXPECT_EQ(files.ReadFile(target).Value(), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LeftoverTemporaryTest,
    ::testing::Values(
        Leftover{"PartialFile", ".tmp",
                 [](const fs::path& at, const fs::path&) { std::ofstream(at) << "part"; }},
        Leftover{"DanglingLink", ".tmp",
                 [](const fs::path& at, const fs::path& elsewhere) {
                     fs::create_symlink(elsewhere.string() + "-gone", at);
                 }},
        Leftover{"LoopingLink", ".tmp",
                 [](const fs::path& at, const fs::path&) { fs::create_symlink(at, at); }},
        Leftover{"LinkToAFile", ".tmp",
                 [](const fs::path& at, const fs::path& elsewhere) {
                     fs::create_symlink(elsewhere, at);
                 }},
        Leftover{
            "Pipe", ".tmp",
            [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        Leftover{"DanglingLinkAtAFreshName", ".tmp-a1b2c3",
                 [](const fs::path& at, const fs::path& elsewhere) {
                     fs::create_symlink(elsewhere.string() + "-gone", at);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFileSystemFaultTest, NewFilesAndFoldersArePrivate) {
    ASSERT_TRUE(files.CreateFolders(temp.Path() / "a" / "b"));
    auto folderPerms = fs::status(temp.Path() / "a" / "b").permissions();
    auto filePerms = fs::status(target).permissions();
    // Masking with perms::all drops special bits such as set-group-ID, which a folder can inherit
    // from its parent. What remains must be full access for the owner and none for others.
    EXPECT_EQ(folderPerms & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(filePerms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// --- How many syncs each durability asks of the disk ------------------------------------------

struct DurabilityCase {
    const char* name;
    Durability durability;
    LocalFileSystem::Syncs afterWrites;  // three writes into two folders
    LocalFileSystem::Syncs afterBatch;
};

class DurabilityTest : public ::testing::TestWithParam<DurabilityCase> {};

TEST_P(DurabilityTest, WritesLandAtOnceAndTheirFoldersAreSyncedAsTheModeSays) {
    test::TempFolder temp;
    LocalFileSystem files;
    const fs::path replays = temp.Path() / "replays";
    ASSERT_TRUE(files.CreateFolders(replays));
    files.SetDurability(GetParam().durability);
    ASSERT_TRUE(files.WriteAtomic(temp.Path() / "data.bin", "profile"));
    ASSERT_TRUE(files.Replace(temp.Path() / "run.json", "run", temp.Path() / "run.json.prev"));
    ASSERT_TRUE(files.WriteAtomic(replays / "last.replay", "replay"));
    // Whatever the mode, the new content is in place for the running system at once.
    EXPECT_EQ(files.ReadFile(temp.Path() / "run.json").Value(), "run");
    EXPECT_EQ(files.ReadFile(replays / "last.replay").Value(), "replay");
    EXPECT_EQ(files.SyncCount().files, GetParam().afterWrites.files);
    EXPECT_EQ(files.SyncCount().folders, GetParam().afterWrites.folders);
    files.EndBatch();
    files.EndBatch();  // a second end with nothing written syncs nothing
    EXPECT_EQ(files.SyncCount().files, GetParam().afterBatch.files);
    EXPECT_EQ(files.SyncCount().folders, GetParam().afterBatch.folders);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DurabilityTest,
    ::testing::Values(DurabilityCase{"EachWrite", Durability::EACH_WRITE, {3, 3}, {3, 3}},
                      DurabilityCase{"Batched", Durability::BATCHED, {3, 0}, {3, 2}},
                      DurabilityCase{"None", Durability::NONE, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DurabilityModeTest, ChangingTheModeEndsTheOpenBatch) {
    test::TempFolder temp;
    auto files = std::make_unique<LocalFileSystem>();
    files->SetDurability(Durability::BATCHED);
    ASSERT_TRUE(files->WriteAtomic(temp.Path() / "data.bin", "profile"));
    EXPECT_EQ(files->SyncCount().folders, 0u);
    files->SetDurability(Durability::EACH_WRITE);
    EXPECT_EQ(files->SyncCount().folders, 1u);
}

}  // namespace
}  // namespace engine
