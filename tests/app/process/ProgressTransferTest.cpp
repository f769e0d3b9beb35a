// The progress file that carries a player's progress between installs: what it refuses and why,
// and an export imported elsewhere, with the backup it leaves and what it says of a lower best.

#include <gtest/gtest.h>
#include <sha2.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/replay/ReplayFile.h"
#include "app/progress/ProgressFile.h"
#include "app/progress/ProgressTransfer.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "progression/ProfileStore.h"
#include "services/social/GameServicesStore.h"
#include "tests/app/process/GameProcess.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/progression/ProfileSamples.h"

namespace hexfall {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are,
// so two files can be compared exactly.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // Needed for names such as replays/best.replay, because opening a stream does not create
    // folders.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes can be read back on
    // the next line. Earlier contents are replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The four bytes of `v`, lowest first, whatever the machine's own order: 0x1234 becomes 34 12 00
// 00.
std::string U32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

/// `body` with the SHA-256 trailer a progress file ends with: a file whose checksum holds, so
/// the checks behind it are reached.
std::string Sealed(const std::string& body) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    SHA256Final(digest, &context);
    // The length is given because a digest may hold zero bytes, at which a C string would end.
    return body + std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// One file inside a progress file: a length byte, the name, the size in four bytes, then the
// contents. "data.bin" with "abc" takes 1 + 8 + 4 + 3 = 16 bytes. The single length byte limits a
// name to 255.
std::string Entry(const std::string& name, const std::string& bytes) {
    return std::string(1, static_cast<char>(name.size())) + name + U32(bytes.size()) + bytes;
}

// `count` is written as given, without regard to the entries that follow, so a test can build a
// file that contradicts itself.
std::string Header(std::uint32_t version, std::uint32_t count) {
    return std::string(ProgressFile::MAGIC) + U32(version) + U32(count);
}

TEST(ProgressFileTest, EveryFileComesBackByteForByte) {
    ProgressFile file;
    // The first contents start with a zero byte, so their length of 12 is given. The 70000 bytes
    // of the last need a size above 65535, more than two bytes can hold.
    file.entries = {{"data.bin", std::string("\0\1\2\xff profile", 12)},
                    {"game_services.json", "{}"},
                    {"replays/best.replay", std::string(70000, '\x7f')}};
    std::string error;
    const std::optional<ProgressFile> back = ProgressFile::Decode(file.Encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->entries, file.entries);
}

// `bytes` is a function, so a file is built when its own test runs and not while the table is set
// up. `reason` is only a part of the expected message.
struct Refusal {
    const char* name;
    std::function<std::string()> bytes;
    const char* reason;
};

class ProgressFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ProgressFileRefusal, SaysWhy) {
    std::string error;
    EXPECT_FALSE(ProgressFile::Decode(GetParam().bytes(), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A well-formed file with two entries, for the rows that damage it afterwards.
std::string Good() {
    ProgressFile file;
    file.entries = {{"data.bin", "profile bytes"}, {"game_services.json", "{}"}};
    return file.Encode();
}

// The rows follow the reader inwards: first the magic, then the checksum, then the version and the
// entries. Rows that aim past the checksum are sealed, or they would all stop at it. In
// "SizeRunsPastTheEnd" the cut at 12 keeps the length byte, the 8 letters of the name and 3 of the
// 4 size bytes. The last argument turns `name` into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressFileRefusal,
    ::testing::Values(
        Refusal{"Empty", [] { return std::string(); }, "not a Hexfall progress file"},
        Refusal{"AnotherKindOfFile", [] { return std::string("PK\3\4 a zip archive"); },
                "not a Hexfall progress file"},
        Refusal{"OneByteChanged",
                [] {
                    std::string b = Good();
                    // Flipping one bit always changes the byte, whatever it held.
                    b[30] ^= 0x01;
                    return b;
                },
                "checksum does not match"},
        Refusal{"CutShort", [] { return Good().substr(0, Good().size() - 5); },
                "checksum does not match"},
        Refusal{"NewerFormat", [] { return Sealed(Header(2, 0)); }, "progress format 2"},
        Refusal{"NameOutsideTheDataFolder",
                [] { return Sealed(Header(1, 1) + Entry("../../.bashrc", "x")); },
                "does not know (\"../../.bashrc\")"},
        Refusal{"SameFileTwice",
                [] {
                    return Sealed(Header(1, 2) + Entry("data.bin", "a") + Entry("data.bin", "b"));
                },
                "holds \"data.bin\" twice"},
        Refusal{"SizeRunsPastTheEnd",
                [] { return Sealed(Header(1, 1) + Entry("data.bin", "abc").substr(0, 12)); },
                "run past its end"},
        Refusal{"BytesAfterTheLastFile",
                [] { return Sealed(Header(1, 1) + Entry("data.bin", "abc") + "zz"); },
                "bytes after its last file"}),
    [](const auto& info) { return std::string(info.param.name); });

/// Two installs' data folders: "here", where progress is imported, and "there", where it was
/// exported from.
class ProgressTransferTest : public ::testing::Test {
protected:
    // Declared before `here` and `there`, whose initial values call temp.Path(); members are
    // initialized in the order they are declared.
    engine::test::TempFolder temp;
    engine::LocalFileSystem files;
    fs::path here = temp.Path() / "here";
    fs::path there = temp.Path() / "there";

    /// A profile with `best` and the game services file in `root`.
    void MakeProgress(const fs::path& root, int best) {
        // A failed ASSERT in this helper returns from the helper only; the test that called it
        // goes on.
        engine::DataFolder folder(files, root);
        ProfileStore profile(files, folder);
        profile.Load();
        profile.data = FullProfile(2, 3);
        // Set after the whole profile is assigned, which would otherwise overwrite `best`.
        profile.data.highScore = best;
        ASSERT_TRUE(profile.Save());
        GameServicesStore services(files, folder);
        services.Load();
        ASSERT_TRUE(services.Save());
    }

    // A small replay from the real writer, because an import refuses a best replay that does not
    // read.
    static std::string BestReplay() {
        Replay replay;
        replay.contentVersion = "test";
        replay.games.push_back(ReplayGame{});
        return replay.Encode();
    }
};

TEST_F(ProgressTransferTest, AnExportImportedElsewhereBringsEveryFileAndKeepsTheOldAsABackup) {
    MakeProgress(there, 41);
    WriteAll(there / "replays" / "best.replay", BestReplay());
    MakeProgress(here, 7);
    // A file that only this install has, to tell replacing the old progress from merging the two.
    WriteAll(here / "settings.json", "{\"sound\": false}");
    // Taken before the import overwrites it, to compare with what the backup brings back.
    const std::string hereProfile = ReadAll(here / "data.bin");

    const fs::path exported = temp.Path() / "moved.hexfall-progress";
    ASSERT_TRUE(ProgressTransfer(files, there).Export(exported));
    engine::Result<ProgressTransfer::Imported> imported =
        ProgressTransfer(files, here).Import(exported);
    ASSERT_TRUE(imported) << imported.Error();
    // 41 replaces 7, so there is nothing to warn about.
    EXPECT_TRUE(imported.Value().notes.empty()) << "a higher best needs no warning";
    for (const char* name : {"data.bin", "game_services.json", "replays/best.replay"})
        EXPECT_EQ(ReadAll(here / name), ReadAll(there / name)) << name;
    EXPECT_FALSE(fs::exists(here / "settings.json")) << "the old progress's file stays only in "
                                                        "the backup";

    // The backup is an export of its own: imported back, the old progress returns.
    EXPECT_EQ(imported.Value().backup,
              here / ProgressTransfer::EXPORTS / "before-import-1.hexfall-progress");
    // This brings 7 back over 41: a lower best does not stop an import.
    ASSERT_TRUE(ProgressTransfer(files, here).Import(imported.Value().backup));
    EXPECT_EQ(ReadAll(here / "data.bin"), hereProfile);
    EXPECT_EQ(ReadAll(here / "settings.json"), "{\"sound\": false}");
    // The old progress had no best replay, so the imported one must go and not linger beside the
    // restored profile.
    EXPECT_FALSE(fs::exists(here / "replays" / "best.replay"));
    EXPECT_TRUE(fs::exists(here / ProgressTransfer::EXPORTS / "before-import-2.hexfall-progress"))
        << "a second import never writes over the first backup";
}

TEST_F(ProgressTransferTest, ALowerBestScoreIsSaidAloud) {
    MakeProgress(there, 12);
    MakeProgress(here, 30);
    const fs::path exported = temp.Path() / "lower.hexfall-progress";
    ASSERT_TRUE(ProgressTransfer(files, there).Export(exported));
    engine::Result<ProgressTransfer::Imported> imported =
        ProgressTransfer(files, here).Import(exported);
    // The import succeeds although 12 is below 30; the lower best is told in a note and is not an
    // error.
    ASSERT_TRUE(imported) << imported.Error();
    // Stops the test before notes[0] is read from an empty list.
    ASSERT_EQ(imported.Value().notes.size(), 1u);
    EXPECT_NE(imported.Value().notes[0].find("best score is 12, lower than this install's 30"),
              std::string::npos)
        << imported.Value().notes[0];
}

TEST_F(ProgressTransferTest, AFileThatDoesNotReadInsideIsRefusedAndNothingChanges) {
    MakeProgress(here, 9);
    const std::string before = ReadAll(here / "data.bin");
    // Each row spoils one file: bytes that are no profile, JSON without its closing brace, and a
    // replay that has the right first letters but nothing valid after them.
    const struct {
        const char* name;
        const char* bytes;
        const char* reason;
    } cases[] = {{"data.bin", "not a profile", "its profile does not read"},
                 {"game_services.json", "{\"leaderboard\": 3", "game services file does not read"},
                 {"replays/best.replay", "HXRP garbage", "its best replay does not read"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressFile file;
        // The other rows get a readable profile as well, so that the refusal is about the row's
        // own file and not a missing profile.
        if (std::string(c.name) != "data.bin") file.entries.push_back({"data.bin", before});
        file.entries.push_back({c.name, c.bytes});
        const fs::path bad = temp.Path() / "bad.hexfall-progress";
        // Encode seals the file with a correct checksum, so the import gets as far as reading the
        // contents.
        WriteAll(bad, file.Encode());
        engine::Result<ProgressTransfer::Imported> imported =
            ProgressTransfer(files, here).Import(bad);
        ASSERT_FALSE(imported);
        EXPECT_NE(imported.Error().find(c.reason), std::string::npos) << imported.Error();
        EXPECT_NE(imported.Error().find("Nothing was changed."), std::string::npos);
        EXPECT_EQ(ReadAll(here / "data.bin"), before);
        // No exports folder means that no backup was begun: the contents are checked before
        // anything is written.
        EXPECT_FALSE(fs::exists(here / ProgressTransfer::EXPORTS));
    }
}

TEST_F(ProgressTransferTest, NothingToExportBeforeTheFirstProfile) {
    // `here` has not been created at this point, so there is no profile to find.
    engine::Status done = ProgressTransfer(files, here).Export(temp.Path() / "x.hexfall-progress");
    ASSERT_FALSE(done);
    EXPECT_NE(done.Error().find("no progress to export yet"), std::string::npos) << done.Error();
}

TEST_F(ProgressTransferTest, TheGameExportsAndImportsFromItsCommandLine) {
    MakeProgress(there, 25);
    MakeProgress(here, 3);
    const fs::path exported = temp.Path() / "cli.hexfall-progress";
    // The paths are in single quotes because RunGame hands the arguments to a shell.
    test::GameOutcome out = test::RunGame("--data-dir '" + there.string() + "' --export '" +
                                          exported.string() + "'");
    ASSERT_EQ(out.exitCode, 0) << out.out;
    out = test::RunGame("--data-dir '" + here.string() + "' --import '" + exported.string() + "'");
    ASSERT_EQ(out.exitCode, 0) << out.out;
    // The path is given without its extension; find matches the start of the full name.
    EXPECT_NE(out.out.find("kept in " + (here / "exports/before-import-1").string()),
              std::string::npos)
        << out.out;
    EXPECT_EQ(ReadAll(here / "data.bin"), ReadAll(there / "data.bin"));

    WriteAll(exported, "a damaged file");
    // The same import with a damaged file must end with exit code 1 and give the reason in the
    // output, which RunGame collects from standard output and standard error together.
    out = test::RunGame("--data-dir '" + here.string() + "' --import '" + exported.string() + "'");
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.out.find("cannot be imported: it is not a Hexfall progress file. Nothing was "
                           "changed."),
              std::string::npos)
        << out.out;
}

}  // namespace
}  // namespace hexfall
