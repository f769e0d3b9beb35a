// The save file against a real .NET reader and writer: Mono's BinaryFormatter, with the
// profile's classes in an assembly of the name the file gives (tests/progression/dotnet). It
// must read a profile the game saved (checksum and previous copy in place) with every value
// intact, and write one the game loads with every value intact. Skipped only where Mono is not
// installed (Debian: mono-mcs, mono-runtime; tools/setup.sh installs them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "progression/ProfileStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;
namespace fs = std::filesystem;

namespace {

// Asks the shell to look the program up and uses only the exit status, with the output thrown
// away. The name goes into the command unquoted, so it must be one plain word, as both callers
// pass.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes make the shell take spaces and other special characters in the path literally. The
// path itself must not contain a single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The text form the .NET program reads and writes (see ProfileRoundTrip.cs).
std::string ToText(const ProfileData& p) {
    std::string t;
    // A value may itself contain a tab: map entries pass key and value joined by one, which makes
    // three fields, as in "ballStates", "3", "1".
    auto line = [&](const std::string& name, const std::string& value) {
        t += name + "\t" + value + "\n";
    };
    line("highScore", std::to_string(p.highScore));
    line("gamePlayed", std::to_string(p.gamePlayed));
    line("bubblesCollected", std::to_string(p.bubblesCollected));
    // One line per entry, so an empty map writes no line at all and comes back empty.
    for (auto [id, state] : p.ballStates)
        line("ballStates", fmt::format("{}\t{}", id, static_cast<int>(state)));
    line("themeId", std::to_string(p.themeId));
    line("ballId", std::to_string(p.ballId));
    for (auto [id, state] : p.themeStates)
        line("themeStates", fmt::format("{}\t{}", id, static_cast<int>(state)));
    for (int id : p.achievedIds) line("achievedIds", std::to_string(id));
    line("hideCLUF", p.hideCLUF ? "1" : "0");
    line("hideRate", p.hideRate ? "1" : "0");
    line("rateLater", std::to_string(p.rateLater));
    line("lastDate", std::to_string(p.lastDate));
    line("consecutiveDaysPlayed", std::to_string(p.consecutiveDaysPlayed));
    line("notMatchingColorTutoProc", p.tutoData.notMatchingColorTutoProc ? "1" : "0");
    for (const auto& [key, count] : p.watchedIvs)
        line("watchedIvs", fmt::format("{}\t{}", key, count));
    line("soundActive", p.soundActive ? "1" : "0");
    line("firstNotifDisplayed", p.notifData.firstNotifDisplayed ? "1" : "0");
    return t;
}

// The inverse of ToText. Repeated names add entries to the maps and the list, with achievedIds
// kept in line order. A field with no line keeps the default of ProfileData, and an unknown name
// fails the test while the reading goes on.
ProfileData FromText(const std::string& text) {
    ProfileData p;
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        std::vector<std::string> f;
        std::istringstream fields(raw);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        // Skips blank lines and names without a value; a tab at the very end of a line yields no
        // extra field.
        if (f.size() < 2) continue;
        const std::string& n = f[0];
        // Throws when the field is missing or is not a number, which fails the test instead of
        // filling in a zero. The result is an int, so lastDate is parsed with stoll instead.
        auto i = [&](std::size_t k) { return std::stoi(f.at(k)); };
        if (n == "highScore")
            p.highScore = i(1);
        else if (n == "gamePlayed")
            p.gamePlayed = i(1);
        else if (n == "bubblesCollected")
            p.bubblesCollected = i(1);
        else if (n == "ballStates")
            p.ballStates[i(1)] = static_cast<SKIN_STATE>(i(2));
        else if (n == "themeId")
            p.themeId = i(1);
        else if (n == "ballId")
            p.ballId = i(1);
        else if (n == "themeStates")
            p.themeStates[i(1)] = static_cast<SKIN_STATE>(i(2));
        else if (n == "achievedIds")
            p.achievedIds.push_back(i(1));
        else if (n == "hideCLUF")
            p.hideCLUF = f[1] == "1";
        else if (n == "hideRate")
            p.hideRate = f[1] == "1";
        else if (n == "rateLater")
            p.rateLater = i(1);
        else if (n == "lastDate")
            p.lastDate = std::stoll(f[1]);
        else if (n == "consecutiveDaysPlayed")
            p.consecutiveDaysPlayed = i(1);
        else if (n == "notMatchingColorTutoProc")
            p.tutoData.notMatchingColorTutoProc = f[1] == "1";
        else if (n == "watchedIvs")
            p.watchedIvs[f.at(1)] = i(2);
        else if (n == "soundActive")
            p.soundActive = f[1] == "1";
        else if (n == "firstNotifDisplayed")
            p.notifData.firstNotifDisplayed = f[1] == "1";
        else
            ADD_FAILURE() << "unknown line " << raw;
    }
    return p;
}

class MonoRoundTrip : public ::testing::Test {
protected:
    // Builds the .NET program afresh for each test, as each has its own temporary folder. Both the
    // compiler and the runtime are needed, and a skip here keeps the test body from running.
    void SetUp() override {
        if (!OnPath("mcs") || !OnPath("mono")) {
            GTEST_SKIP() << "Mono is not installed (Debian packages mono-mcs and mono-runtime, "
                            "installed by tools/setup.sh): the .NET round trip is not run";
        }
        // Built from the source directory fixed at compile time, so the tests can be started from
        // any working directory.
        const fs::path source = fs::path(HEXFALL_SOURCE_DIR) / "tests" / "progression" / "dotnet" /
                                "ProfileRoundTrip.cs";
        ASSERT_EQ(std::system(("mcs -nologo -out:" + Quoted(program) + " " + Quoted(source) + " >" +
                               Quoted(temp.Path() / "mcs.log") + " 2>&1")
                                  .c_str()),
                  0)
            << ReadAll(temp.Path() / "mcs.log");
    }

    /// Runs the .NET program; its output, when it fails, is in the message.
    void Dotnet(const std::string& mode, const fs::path& from, const fs::path& to) {
        // Each run overwrites the log, so a failure message shows the output of that run alone.
        const fs::path log = temp.Path() / "mono.log";
        const int status =
            std::system(("mono " + Quoted(program) + " " + mode + " " + Quoted(from) + " " +
                         Quoted(to) + " >" + Quoted(log) + " 2>&1")
                            .c_str());
        // A failed ASSERT leaves only this helper; the calling test goes on to its next statement.
        ASSERT_EQ(status, 0) << ReadAll(log);
    }

    // The order of these members matters: program and root are initialised from temp, and folder
    // from files and root. Destruction runs in reverse, so the temporary folder goes last.
    engine::test::TempFolder temp;
    fs::path program = temp.Path() / "Hexfall.exe";
    fs::path root = temp.Path() / "data";
    engine::LocalFileSystem files;
    engine::DataFolder folder{files, root};
};

TEST_F(MonoRoundTrip, DotNetReadsWhatTheGameSaved) {
    ProfileStore store(files, folder);
    store.Load();
    // The two saves hold different profiles, so a mix-up between the current file and the previous
    // copy would show in the comparisons.
    store.data = FullProfile(1, 1);
    ASSERT_TRUE(store.Save());
    store.data = FullProfile(6, 7);
    ASSERT_TRUE(store.Save());  // the first save is now the previous copy
    ASSERT_TRUE(fs::exists(store.PreviousPath()));

    const fs::path text = temp.Path() / "read.txt";
    Dotnet("read", store.FullPath(), text);
    EXPECT_EQ(FromText(ReadAll(text)), FullProfile(6, 7));
    Dotnet("read", store.PreviousPath(), text);
    EXPECT_EQ(FromText(ReadAll(text)), FullProfile(1, 1));
}

TEST_F(MonoRoundTrip, TheGameLoadsWhatDotNetWrote) {
    const fs::path text = temp.Path() / "write.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the .NET program opens it.
    std::ofstream(text, std::ios::binary) << ToText(FullProfile(5, 9));
    // The game has saved nothing yet in this test, so the data folder is made here for the .NET
    // program to write into.
    fs::create_directories(root);
    Dotnet("write", text, root / ProfileStore::FILE_DATA);

    ProfileStore store(files, folder);
    const ProfileStore::LoadResult result = store.Load();
    ASSERT_EQ(result.outcome, ProfileStore::LoadOutcome::LOADED) << result.error;
    EXPECT_EQ(store.data, FullProfile(5, 9));

    // Saved by the game again (checksum added, the .NET file kept as the previous copy), it
    // still reads in .NET.
    store.data.highScore += 1;
    ASSERT_TRUE(store.Save());
    const fs::path back = temp.Path() / "back.txt";
    Dotnet("read", store.FullPath(), back);
    EXPECT_EQ(FromText(ReadAll(back)).highScore, FullProfile(5, 9).highScore + 1);
    Dotnet("read", store.PreviousPath(), back);
    EXPECT_EQ(FromText(ReadAll(back)), FullProfile(5, 9));
}

}  // namespace
