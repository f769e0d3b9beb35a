// The daily challenge in the whole game scene: the day's field is the same for every player
// whatever their run did before; the first finished attempt of a date counts and later ones are
// practice; the home screen's line shows the result, the streak and the countdown, and follows
// the console's date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakePlatform.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/DailyChallenge.h"
#include "gameplay/DailySeed.h"
#include "gameplay/FieldHash.h"
#include "gameplay/GameManager.h"
#include "screens/DailyPanel.h"
#include "tests/app/run/GameSceneFixture.h"

namespace hexfall {
namespace {

using test::GameSceneFixture;

constexpr long MAX_FRAMES = 200000;

/// The field as each game of the run starts, and the run's finished dailies.
struct Played {
    std::vector<std::uint64_t> fields;
    std::vector<DailyChallenge::Finish> dailies;
};

Played Play(GameSceneFixture& game, int burnDraws = 0) {
    engine::Scene& scene = game.host->GetScene();
    // Draws the run made before, as other games of a longer session would have.
    for (int i = 0; i < burnDraws; ++i) scene.Rng().Range(0, 1000);
    auto* grid = scene.FindObjectOfType<BubbleGrid>(true);
    Played played;
    auto* session = scene.FindObjectOfType<GameManager>(true);
    auto gridSet =
        grid->OnGridSet.Subscribe([&] { played.fields.push_back(FieldHash(session->Run())); });
    game.Play(MAX_FRAMES);
    played.dailies = scene.FindObjectOfType<DailyChallenge>(true)->Finished();
    return played;
}

/// One scene at a time: the game keeps one pool and one publishing bridge per process.
Played PlayDaily(int games, std::uint32_t seed, int burnDraws, int daysAhead = 0,
                 bool daily = true) {
    engine::FakePlatform platform;
    platform.clock.AdvanceDays(daysAhead);
    GameSceneFixture game(games, seed, &platform, false, [daily](Options& o) { o.daily = daily; });
    Played played = Play(game, burnDraws);
    for (const DailyChallenge::Finish& f : played.dailies) {
        EXPECT_EQ(f.date, platform.clock.UtcNow().date);
        EXPECT_EQ(f.seed, DailySeed(f.date, game.context->contentVersion));
    }
    return played;
}

TEST(DailyChallengeTest, EveryPlayerGetsTheDaysFieldAndOnlyTheFirstAttemptCounts) {
    const Played a = PlayDaily(2, 1, 0);
    ASSERT_EQ(a.fields.size(), 2u);
    ASSERT_EQ(a.dailies.size(), 2u);
    EXPECT_EQ(a.fields[0], a.fields[1]) << "a second attempt is the same field";
    EXPECT_TRUE(a.dailies[0].counted);
    EXPECT_FALSE(a.dailies[1].counted) << "later attempts are practice";

    // Another player, another run seed and a generator that has drawn before: the same field.
    const Played b = PlayDaily(1, 77, 13);
    ASSERT_EQ(b.fields.size(), 1u);
    ASSERT_EQ(b.dailies.size(), 1u);
    EXPECT_EQ(b.fields[0], a.fields[0]);
    EXPECT_TRUE(b.dailies[0].counted);

    // Tomorrow is another field; so is a plain game.
    EXPECT_NE(PlayDaily(1, 1, 0, 1).fields.at(0), a.fields[0]);
    const Played plain = PlayDaily(1, 1, 0, 0, false);
    EXPECT_NE(plain.fields.at(0), a.fields[0]);
    EXPECT_TRUE(plain.dailies.empty());
    // A change of content starts a new series.
    const engine::Date day{2027, 1, 5};
    EXPECT_NE(DailySeed(day, "0123456789abcdef"), DailySeed(day, "0123456789abcdee"));
}

TEST(DailyChallengeTest, HomeShowsTodaysResultTheStreakAndTheCountdown) {
    engine::FakePlatform platform;
    platform.clock.Set({{2027, 1, 5}, 23, 0, 0});
    platform.files.SetFile("/data/game_services.json", R"({"format": 2, "dailies": {
        "2027-01-03": {"wave": 9, "practiceGames": 0, "practiceBest": 0},
        "2027-01-04": {"wave": 11, "practiceGames": 1, "practiceBest": 14}}})");
    GameSceneFixture game(1, 1, &platform, false, [](Options& o) { o.daily = true; });
    engine::Scene& scene = game.host->GetScene();
    auto* daily = scene.FindObjectOfType<DailyChallenge>(true);
    auto* panel = scene.FindObjectOfType<DailyPanel>(true);
    ASSERT_TRUE(daily && panel);
    game.host->RunFrame();
    EXPECT_EQ(panel->StatusLine(), "NEW TODAY  ·  STREAK 2  ·  NEXT 1:00:00")
        << "today is still open, so yesterday's streak stands";

    const Played played = Play(game);
    ASSERT_EQ(played.dailies.size(), 1u);
    const int wave = played.dailies[0].wave;
    ASSERT_NE(daily->TodayResult(), nullptr);
    EXPECT_EQ(daily->TodayResult()->wave, wave);
    EXPECT_EQ(daily->Streak(), 3);
    EXPECT_EQ(panel->StatusLine().rfind(
                  "TODAY WAVE " + std::to_string(wave) + "  ·  STREAK 3  ·  NEXT ", 0),
              0u)
        << panel->StatusLine();

    // The console moves today; a day without a daily breaks the streak.
    scene.FindObjectOfType<GameManager>(true)->DebugSetCurrentDate("2027-01-07");
    EXPECT_EQ(daily->Today(), (engine::Date{2027, 1, 7}));
    EXPECT_EQ(daily->TodayResult(), nullptr);
    EXPECT_EQ(daily->Streak(), 0);
    daily->ReadToday();
    EXPECT_EQ(daily->Today(), (engine::Date{2027, 1, 7})) << "a new reading keeps the move";
}

TEST(DailyChallengeTest, TheCountdownRunsOnFrameTimeBetweenReadings) {
    engine::FakePlatform platform;
    platform.clock.Set({{2027, 1, 5}, 23, 0, 0});
    // A plain game: the calendar is read at start-up and at home, never during play.
    GameSceneFixture game(1, 1, &platform);
    auto* daily = game.host->GetScene().FindObjectOfType<DailyChallenge>(true);
    auto* session = game.host->GetScene().FindObjectOfType<GameManager>(true);
    for (int i = 0; i < 60 * 60 && session->State() != GameManager::STATE::PLAYING; ++i)
        game.host->RunFrame();
    ASSERT_EQ(session->State(), GameManager::STATE::PLAYING);
    const long left = daily->SecondsUntilNext();
    EXPECT_LE(left, 3600);
    game.Play(60 * 4);
    ASSERT_EQ(session->State(), GameManager::STATE::PLAYING);
    EXPECT_EQ(daily->SecondsUntilNext(), left - 4) << "the calendar clock stood still";
}

}  // namespace
}  // namespace hexfall
