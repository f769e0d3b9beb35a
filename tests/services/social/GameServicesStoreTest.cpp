// The local game-services store: best scores, achievements at 100 %, the daily board, a file
// that survives a restart, and unreadable files reported and replaced.

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/Date.h"
#include "engine/platform/FakePlatform.h"
#include "services/social/GameServicesStore.h"

namespace hexfall {
namespace {

using Outcome = GameServicesStore::LoadOutcome;

// Runs the store on an in-memory file system with the log captured. Nothing is loaded by the
// fixture: a test that cares about the file puts it in place and calls Load() itself.
class GameServicesStoreTest : public ::testing::Test {
protected:
    std::string FilePath() const { return "/data/game_services.json"; }

    std::shared_ptr<engine::MemorySink> logLines = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logSink{logLines};
    engine::FakePlatform platform;
    // Must stay below the platform: members are built in the order of declaration, and the store
    // is built from the platform's files and data folder.
    GameServicesStore store{platform.files, platform.dataFolder};
};

TEST_F(GameServicesStoreTest, LeaderboardKeepsEachPlayersBestBestFirst) {
    // The steps of one record game: only its highest stays.
    for (int score = 1; score <= 35; ++score) store.AddScore("board", "ann", score);
    // A board holds one score per player, so 35 rising reports leave a single entry.
    EXPECT_EQ(store.Scores("board"), std::vector<std::int64_t>{35});
    // Lower than ann's 35, so it changes nothing. The result below is ordered by score and not by
    // the order in which players arrived.
    store.AddScore("board", "ann", 20);
    store.AddScore("board", "bob", 50);
    store.AddScore("board", "cy", 30);
    EXPECT_EQ(store.Scores("board"), (std::vector<std::int64_t>{50, 35, 30}));
    EXPECT_TRUE(store.Scores("other").empty());
}

TEST_F(GameServicesStoreTest, AFullLeaderboardDropsItsLowestPlayers) {
    // Twenty players score 10, 20 and so on up to 200. The lowest one kept is 110, so the ten
    // scores from 110 to 200 stay and MAX_SCORES is 10.
    for (int p = 1; p <= 20; ++p) store.AddScore("board", "p" + std::to_string(p), p * 10);
    std::vector<std::int64_t> kept = store.Scores("board");
    ASSERT_EQ(kept.size(), GameServicesStore::MAX_SCORES);
    EXPECT_EQ(kept.front(), 200);
    EXPECT_EQ(kept.back(), 110) << "the lowest players drop out";
}

TEST_F(GameServicesStoreTest, AFileOfListedAttemptsKeepsTheLocalPlayersBest) {
    // Format 1 lists bare scores without saying whose they are. Loading credits them to
    // LOCAL_PLAYER and keeps the highest, so 35, 34 and 33 become one entry of 35.
    platform.files.SetFile(FilePath(), R"({"format": 1, "leaderboards": {"board": [35, 34, 33]}})");
    ASSERT_EQ(store.Load().outcome, Outcome::LOADED);
    EXPECT_EQ(store.Scores("board"), std::vector<std::int64_t>{35});
    EXPECT_EQ(store.GetContent().leaderboards.at("board").count(GameServicesStore::LOCAL_PLAYER),
              1u);
}

TEST_F(GameServicesStoreTest, AchievementUnlocksAtOneHundredPercentOnly) {
    store.ReportProgress("a", 40.0);
    EXPECT_FALSE(store.Achievement("a").unlocked);
    EXPECT_DOUBLE_EQ(store.Achievement("a").progress, 40.0);
    // Just below the limit: progress is not rounded up into an unlock.
    store.ReportProgress("a", 99.9);
    EXPECT_FALSE(store.Achievement("a").unlocked);
    store.ReportProgress("a", 100.0);
    EXPECT_TRUE(store.Achievement("a").unlocked);
    store.ReportProgress("a", 10.0);
    EXPECT_TRUE(store.Achievement("a").unlocked) << "progress never goes down";
    EXPECT_DOUBLE_EQ(store.Achievement("a").progress, 100.0);

    // Progress above 100 is cut to 100 and not refused.
    store.ReportProgress("b", 250.0);
    EXPECT_DOUBLE_EQ(store.Achievement("b").progress, 100.0);
    // NaN compares false with every number, so an ordinary range check would not catch it. It has
    // to end up as 0 and must not reach the stored progress.
    store.ReportProgress("c", std::nan(""));
    EXPECT_DOUBLE_EQ(store.Achievement("c").progress, 0.0);
    // Asking for an id that was never reported is allowed and gives a locked achievement.
    EXPECT_FALSE(store.Achievement("never").unlocked);
}

TEST_F(GameServicesStoreTest, ContentSurvivesARestart) {
    // A missing file is the normal first run and has its own outcome, separate from an unreadable
    // one.
    EXPECT_EQ(store.Load().outcome, Outcome::NEW_STORE);
    store.AddScore("board", "ann", 120);
    store.AddScore("board", "bob", 80);
    store.ReportProgress("a", 100.0);
    store.ReportProgress("b", 30.0);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(platform.files.FileContent(FilePath()).has_value());

    // A second store over the same files plays the part of the next run: it shares nothing with
    // the first but what Save() wrote.
    GameServicesStore restarted(platform.files, platform.dataFolder);
    EXPECT_EQ(restarted.Load().outcome, Outcome::LOADED);
    EXPECT_EQ(restarted.Scores("board"), (std::vector<std::int64_t>{120, 80}));
    EXPECT_TRUE(restarted.Achievement("a").unlocked);
    EXPECT_DOUBLE_EQ(restarted.Achievement("b").progress, 30.0);
    EXPECT_FALSE(restarted.Achievement("b").unlocked);
}

TEST_F(GameServicesStoreTest, LeftoverOfAnInterruptedWriteIsDiscarded) {
    store.AddScore("board", "ann", 5);
    ASSERT_TRUE(store.Save());
    store.AddScore("board", "ann", 9);
    // The save writes a ".tmp" file and then renames it over the real one. Stopping between the
    // two leaves the old file whole, so the restart reads 5 and not 9, and removes the leftover.
    platform.files.CrashNextWriteBeforeRename();
    EXPECT_FALSE(store.Save());

    GameServicesStore restarted(platform.files, platform.dataFolder);
    EXPECT_EQ(restarted.Load().outcome, Outcome::LOADED);
    EXPECT_EQ(restarted.Scores("board"), std::vector<std::int64_t>{5});
    EXPECT_FALSE(platform.files.FileContent(FilePath() + ".tmp").has_value());
}

TEST_F(GameServicesStoreTest, TheFirstDailyOfADateCountsAndLaterOnesArePractice) {
    // The return value tells whether this game set the day's result: true for the first of a date,
    // false for practice.
    EXPECT_TRUE(store.AddDaily("2027-01-05", 12));
    EXPECT_FALSE(store.AddDaily("2027-01-05", 30));
    EXPECT_FALSE(store.AddDaily("2027-01-05", 20));
    EXPECT_TRUE(store.AddDaily("2027-01-06", 4));
    // The fields are the day's wave, the number of practice games and the best of those. The first
    // game gave 12; the later 30 and 20 make two practice games with a best of 30.
    EXPECT_EQ(*store.Daily("2027-01-05"), (GameServicesStore::DailyResult{12, 2, 30}))
        << "a better practice game never replaces the day's result";
    EXPECT_EQ(store.Daily("2027-01-07"), nullptr);

    // Kept across a restart; a file from before the daily challenge reads as having none.
    ASSERT_TRUE(store.Save());
    GameServicesStore restarted(platform.files, platform.dataFolder);
    ASSERT_EQ(restarted.Load().outcome, Outcome::LOADED);
    EXPECT_EQ(restarted.GetContent().dailies, store.GetContent().dailies);
    // A format 2 file without "dailies" is valid. Loading replaces what the store held, so the
    // dates read a moment ago must be gone.
    platform.files.SetFile(FilePath(), R"({"format": 2, "leaderboards": {}})");
    ASSERT_EQ(restarted.Load().outcome, Outcome::LOADED);
    EXPECT_TRUE(restarted.GetContent().dailies.empty());

    // The oldest dates go first once the board is full.
    for (int d = 0; d < static_cast<int>(GameServicesStore::MAX_DAILIES) + 5; ++d)
        store.AddDaily(engine::Date{2030, 1, 1}.AddDays(d).ToString(), d);
    // The two dates of 2027 are still in this store, so MAX_DAILIES + 7 dates were added in all
    // and the seven oldest leave: both of 2027 and the first five of 2030. The date five days
    // after 1 January 2030 is therefore the oldest one left.
    EXPECT_EQ(store.GetContent().dailies.size(), GameServicesStore::MAX_DAILIES);
    EXPECT_EQ(store.Daily("2027-01-05"), nullptr);
    EXPECT_NE(store.Daily(engine::Date{2030, 1, 1}.AddDays(5).ToString()), nullptr);
}

struct BadFile {
    const char* name;
    std::string content;
    // Prints only the name, since the content of some cases runs to hundreds of thousands of
    // characters.
    friend std::ostream& operator<<(std::ostream& os, const BadFile& row) { return os << row.name; }
};

class UnreadableStore : public GameServicesStoreTest,
                        public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableStore, IsReportedKeptAsideAndReplaced) {
    platform.files.SetFile(FilePath(), GetParam().content);
    GameServicesStore::LoadResult result = store.Load();
    // REPLACED covers three effects checked below: the error is logged, the bad file is moved
    // aside byte for byte, and the store starts empty.
    EXPECT_EQ(result.outcome, Outcome::REPLACED);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(logLines->Contains(engine::LogSeverity::Error, "game services: cannot read"));
    EXPECT_EQ(result.keptAs.string(), FilePath() + ".corrupt-1");
    EXPECT_EQ(platform.files.FileContent(result.keptAs), GetParam().content);
    EXPECT_TRUE(store.GetContent().leaderboards.empty());

    // The test never calls Save(), so a clean second load shows that Load() itself wrote the fresh
    // file.
    GameServicesStore restarted(platform.files, platform.dataFolder);
    EXPECT_EQ(restarted.Load().outcome, Outcome::LOADED) << "a fresh store took its place";
}

// Some cases are broken JSON, others parse but break a rule of the format. A list as a board is
// right in format 1 and wrong in format 2, 2027-02-30 looks like a date but is no day, and the
// deep nesting would use up the stack of a parser that recurses without a limit. The oversized
// file is otherwise valid, so only its length can get it refused.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStore,
    ::testing::Values(
        BadFile{"Garbage", "\x01\x02not json at all"}, BadFile{"Empty", ""},
        BadFile{"Truncated", R"({"format": 1, "leaderboards": {"b": [1, 2)"},
        BadFile{"NotAnObject", "[1, 2, 3]"}, BadFile{"UnknownFormat", R"({"format": 7})"},
        BadFile{"BoardsNotAnObject", R"({"format": 1, "leaderboards": [1]})"},
        BadFile{"ScoreNotAnInteger", R"({"format": 1, "leaderboards": {"b": [1, "two"]}})"},
        BadFile{"BoardNotAnObject", R"({"format": 2, "leaderboards": {"b": [1, 2]}})"},
        BadFile{"PlayerScoreNotAnInteger",
                R"({"format": 2, "leaderboards": {"b": {"ann": "two"}}})"},
        BadFile{"ProgressMissing", R"({"format": 1, "achievements": {"a": {"unlocked": true}}})"},
        BadFile{"ProgressOutOfRange", R"({"format": 1, "achievements": {"a": {"progress": 120}}})"},
        BadFile{"DailiesNotAnObject", R"({"format": 2, "dailies": [1]})"},
        BadFile{"DailyNotADate",
                R"({"format": 2, "dailies": {"2027-02-30": {"wave": 1, "practiceGames": 0,
                                                             "practiceBest": 0}}})"},
        BadFile{"DailyWithoutItsWave",
                R"({"format": 2, "dailies": {"2027-01-05": {"practiceGames": 0,
                                                             "practiceBest": 0}}})"},
        BadFile{"DailyWaveNegative",
                R"({"format": 2, "dailies": {"2027-01-05": {"wave": -3, "practiceGames": 0,
                                                             "practiceBest": 0}}})"},
        BadFile{"NestedTooDeep", std::string(400000, '[') + std::string(400000, ']')},
        BadFile{"OverTheSizeLimit", R"({"format": 1, "leaderboards": {"b": [1]}, "pad": ")" +
                                        std::string(GameServicesStore::MAX_FILE_BYTES, ' ') +
                                        "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesStoreTest, SecondUnreadableFileGetsTheNextName) {
    // The first name is already taken. An earlier file set aside must not be overwritten, so the
    // number goes up until a name is free.
    platform.files.SetFile(FilePath() + ".corrupt-1", "older");
    platform.files.SetFile(FilePath(), "broken");
    EXPECT_EQ(store.Load().keptAs.string(), FilePath() + ".corrupt-2");
    EXPECT_EQ(platform.files.FileContent(FilePath() + ".corrupt-1"), "older");
}

TEST_F(GameServicesStoreTest, AStoreThatMayNotBeReadStaysAndIsNeverSavedOver) {
    const std::string saved = R"({"format": 1, "leaderboards": {"b": [40]}})";
    platform.files.SetFile(FilePath(), saved);
    // The file is intact but may not be read, so it can be neither judged nor moved. The outcome
    // is still REPLACED, but the empty keptAs shows that nothing was set aside.
    platform.files.DenyReadsOf(FilePath());
    const GameServicesStore::LoadResult result = store.Load();
    EXPECT_EQ(result.outcome, Outcome::REPLACED);
    EXPECT_TRUE(result.keptAs.empty());
    store.AddScore("b", "me", 3);
    // Saving is refused after such a load; otherwise the nearly empty store in memory would
    // overwrite the 40 still on disk.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(platform.files.FileContent(FilePath()), saved);
    EXPECT_FALSE(platform.files.Exists(FilePath() + ".corrupt-1"));
}

TEST_F(GameServicesStoreTest, AReadErrorKeepsTheStoreAsItIsAndSavesNothingOverIt) {
    const std::string saved = R"({"format": 1, "leaderboards": {"b": [40]}})";
    platform.files.SetFile(FilePath(), saved);
    // The same rule for a read that fails midway or by error and not by permission: contents that
    // could not be seen count as worth keeping.
    platform.files.FailReadsOf(FilePath());
    const GameServicesStore::LoadResult result = store.Load();
    EXPECT_TRUE(result.keptAs.empty());
    store.AddScore("b", "me", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(platform.files.FileContent(FilePath()), saved);
}

// A damaged file can still parse: the checksum catches a changed value, and the copy the last
// save replaced takes its place.
TEST_F(GameServicesStoreTest, AChangedValueIsCaughtAndThePreviousCopyRestored) {
    store.Load();
    store.AddScore("board", GameServicesStore::LOCAL_PLAYER, 40);
    store.ReportProgress("a", 100.0);
    ASSERT_TRUE(store.Save());
    store.AddScore("board", GameServicesStore::LOCAL_PLAYER, 55);
    // The second save keeps the file it replaces as the previous copy, the one with 40. Both saves
    // are needed for the restore below.
    ASSERT_TRUE(store.Save());
    std::string text = *platform.files.FileContent(FilePath());
    const auto at = text.find("55");
    ASSERT_NE(at, std::string::npos);
    // The text stays valid JSON with a believable score, so neither the parser nor the range
    // checks can notice the change.
    text.replace(at, 2, "99");
    platform.files.SetFile(FilePath(), text);

    GameServicesStore restarted(platform.files, platform.dataFolder);
    const GameServicesStore::LoadResult result = restarted.Load();
    EXPECT_EQ(result.outcome, Outcome::RESTORED);
    EXPECT_NE(result.error.find("checksum"), std::string::npos) << result.error;
    EXPECT_EQ(platform.files.FileContent(result.keptAs), text);
    // The restored copy is one save behind: 55 is lost and 40 returns. The achievement was
    // reported before the first save, so both copies have it.
    EXPECT_EQ(restarted.Scores("board"), (std::vector<std::int64_t>{40}));
    EXPECT_TRUE(restarted.Achievement("a").unlocked);
}

}  // namespace
}  // namespace hexfall
