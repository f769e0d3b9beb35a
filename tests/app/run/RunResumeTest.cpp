// A run killed mid-game and resumed from its kept file goes on where it stopped: the bot plays
// the same shots on the same field, turn after turn, and an unusable file is set aside.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/bot/BotPilot.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/FakePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeptRun.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/RunKeeper.h"
#include "screens/HomeUI.h"
#include "tests/app/run/GameSceneFixture.h"

namespace hexfall::test {
namespace {

const std::filesystem::path RUN_FILE = std::filesystem::path("/data") / RunKeeper::FILE_NAME;
constexpr long FRAMES = 60 * 60 * 20;

/// The kept run at each end of turn, by wave, as the file showed it after every frame.
using Turns = std::map<int, RunState>;

std::string FileText(engine::FakePlatform& platform) {
    auto read = platform.files.ReadBounded(RUN_FILE, RunKeeper::MAX_BYTES);
    return read ? read.bytes : std::string();
}

/// Plays frames until the kept run reaches `untilWave` (or the game ends, or `maxFrames`
/// pass), noting each turn.
void PlayTurns(GameSceneFixture& game, int untilWave, long maxFrames, Turns& turns) {
    std::string last = FileText(game.platform);
    for (long i = 0; i < maxFrames && !game.host->QuitRequested(); ++i) {
        game.host->RunFrame();
        const std::string now = FileText(game.platform);
        if (now == last || now.empty()) continue;
        last = now;
        std::string error;
        auto run = KeptRun::Decode(now, error);
        ASSERT_TRUE(run) << error;
        turns[run->wavesCount] = *run;
        if (run->wavesCount >= untilWave) return;
    }
}

struct ResumeCase {
    std::uint32_t seed;
    /// The wave whose kept file the kill leaves behind.
    int killAt;
};

class RunResume : public ::testing::TestWithParam<ResumeCase> {};

// Every end of turn after the resume holds the very field, counters, gauge and generator state
// of the run that was never killed, until the game ends or many turns have passed.
TEST_P(RunResume, AKilledRunGoesOnAsTheUninterruptedOne) {
    constexpr int PLAY_ON = 14;
    const auto [seed, killAt] = GetParam();
    const int last = killAt + PLAY_ON;

    Turns uninterrupted;
    {
        GameSceneFixture game(1, seed);
        PlayTurns(game, last, FRAMES, uninterrupted);
    }
    ASSERT_TRUE(uninterrupted.count(killAt + 1)) << "the game ended before the kill";

    engine::FakePlatform disk;
    Turns before;
    std::string keptAtKill;
    {
        GameSceneFixture game(1, seed, &disk);
        PlayTurns(game, killAt, FRAMES, before);
        keptAtKill = FileText(disk);
    }
    ASSERT_EQ(before.at(killAt), uninterrupted.at(killAt));
    // A kill runs no quit handler: the file is what the last end of turn wrote.
    ASSERT_TRUE(disk.files.WriteAtomic(RUN_FILE, keptAtKill));

    Turns after;
    {
        GameSceneFixture game(1, seed, &disk);
        PlayTurns(game, last, FRAMES, after);
    }
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.begin()->first, killAt + 1) << "the resumed run started over";
    int compared = 0;
    for (int wave = killAt + 1; wave <= last && uninterrupted.count(wave); ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        ASSERT_TRUE(after.count(wave)) << "the resumed run ended early";
        ASSERT_EQ(after.at(wave).cells, uninterrupted.at(wave).cells);
        ASSERT_EQ(after.at(wave), uninterrupted.at(wave));
        ++compared;
    }
    // A game that ends soon after the kill still shows several turns played on.
    EXPECT_GE(compared, 5);
}

// Seeds and kill turns where a resume once parted from the uninterrupted run: bubbles still in
// flight as the kept turn ended, a shot aimed at the shared edge of two bubbles, and a game that
// ends a few turns after the kill.
INSTANTIATE_TEST_SUITE_P(Table, RunResume,
                         ::testing::Values(ResumeCase{6, 2}, ResumeCase{7, 7}, ResumeCase{8, 7},
                                           ResumeCase{11, 4}, ResumeCase{5, 4}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + "KilledAt" +
                                    std::to_string(info.param.killAt);
                         });

// The file follows the run: every end of turn writes it, focus loss and quit write it again as
// that turn left it, and the end of the game removes it.
TEST(RunResumeFile, FollowsTheRunAndGoesWithTheGame) {
    engine::FakePlatform disk;
    std::string atTurn;
    {
        GameSceneFixture game(1, 11, &disk);
        Turns turns;
        PlayTurns(game, 3, FRAMES, turns);
        ASSERT_TRUE(turns.count(2) && turns.count(3)) << "a file at each end of turn";
        atTurn = FileText(disk);
        ASSERT_TRUE(disk.files.Remove(RUN_FILE));
        game.host->SetApplicationFocus(false);
        EXPECT_EQ(FileText(disk), atTurn);
        game.host->SetApplicationFocus(true);
        ASSERT_TRUE(disk.files.Remove(RUN_FILE));
    }
    EXPECT_EQ(FileText(disk), atTurn) << "quitting writes the run too";

    // Played on to its end (the kept run is taken up at home), the game leaves no file.
    GameSceneFixture game(1, 11, &disk);
    game.Play(FRAMES * 2);
    ASSERT_TRUE(game.host->QuitRequested()) << "the game never ended";
    EXPECT_FALSE(disk.files.Exists(RUN_FILE));
}

// With a run kept, home shows continue above play; play starts a new game and drops the run.
TEST(RunResumeFile, PlayDropsTheKeptRun) {
    engine::FakePlatform disk;
    {
        GameSceneFixture game(1, 11, &disk);
        Turns turns;
        PlayTurns(game, 3, FRAMES, turns);
    }
    ASSERT_TRUE(disk.files.Exists(RUN_FILE));
    GameSceneFixture game(1, 11, &disk);
    // The taps are this test's: the bot's pilot stays off.
    game.host->GetScene().FindObjectOfType<BotPilot>()->SetEnabled(false);
    auto* home = game.host->GetScene().FindObjectOfType<HomeUI>(true);
    ASSERT_TRUE(home && home->continueButton && home->playButton);
    for (int i = 0; i < 300 && !home->Displayed(); ++i) game.host->RunFrame();
    game.Play(30);
    ASSERT_TRUE(home->continueButton->GetGameObject().ActiveInHierarchy());
    // Both full size, the style's gap apart, and continue says which wave it resumes.
    auto rectOf = [](engine::ui::Button* b) {
        return b->GetGameObject().GetComponent<engine::ui::RectTransform>();
    };
    const auto* resume = rectOf(home->continueButton);
    const auto* play = rectOf(home->playButton);
    EXPECT_GE(resume->SizeDelta().y, 132.0f);
    EXPECT_EQ(play->SizeDelta().y, resume->SizeDelta().y);
    EXPECT_EQ(home->continueButton->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(home->playButton->GetTransform().LocalScale().x, 1.0f);
    EXPECT_GE((resume->AnchoredPosition().y - resume->SizeDelta().y / 2) -
                  (play->AnchoredPosition().y + play->SizeDelta().y / 2),
              24.0f);
    auto* kept = game.host->GetScene().FindObjectOfType<RunKeeper>();
    const auto* label = home->continueButton->GetGameObject().GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "CONTINUE \u00b7 WAVE " + std::to_string(kept->KeptWave()));
    home->playButton->Press();
    game.Play(90);
    EXPECT_FALSE(disk.files.Exists(RUN_FILE));
    EXPECT_FALSE(home->continueButton->GetGameObject().ActiveSelf());
    auto* keeper = game.host->GetScene().FindObjectOfType<RunKeeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->CanResume());
}

// Continue takes a kept run up quicker than play starts a new game: the field is back and the
// launcher ready to shoot, the booster shown, in a second and a quarter (play: three seconds).
TEST(RunResumeFile, ContinueIsReadyToShootSoonerThanANewGame) {
    engine::FakePlatform disk;
    {
        GameSceneFixture game(1, 11, &disk);
        Turns turns;
        PlayTurns(game, 3, FRAMES, turns);
    }
    ASSERT_TRUE(disk.files.Exists(RUN_FILE));
    GameSceneFixture game(1, 11, &disk);
    engine::Scene& scene = game.host->GetScene();
    scene.FindObjectOfType<BotPilot>()->SetEnabled(false);
    auto* home = scene.FindObjectOfType<HomeUI>(true);
    auto* launcher = scene.FindObjectOfType<Launcher>();
    auto* booster = scene.FindObjectOfType<MultiplierBooster>();
    auto* grid = scene.FindObjectOfType<BubbleGrid>();
    ASSERT_TRUE(home && launcher && booster && grid);
    for (int i = 0; i < 300 && !home->Displayed(); ++i) game.host->RunFrame();
    game.Play(30);
    ASSERT_TRUE(home->continueButton->GetGameObject().ActiveInHierarchy());
    home->continueButton->Press();
    int frames = 0;
    for (; frames < 300 && !launcher->Active(); ++frames) game.host->RunFrame();
    const float seconds = static_cast<float>(frames) / 60.0f;
    EXPECT_NEAR(seconds, HomeUI::CONTINUE_DELAY + GameManager::RESUME_READY_WAIT, 2.0f / 60.0f);
    EXPECT_LT(seconds, HomeUI::PLAY_DELAY + 2.5f) << "no quicker than a new game";
    const auto* boosterLook = booster->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(boosterLook, nullptr);
    EXPECT_TRUE(boosterLook->GetBool(MultiplierBooster::IS_SHOWN)) << "the booster comes with it";
    int bubbles = 0;
    for (int i = 0; i < grid->Rows() * grid->Columns(); ++i) bubbles += grid->GetBubbleAt(i) != nullptr;
    EXPECT_GT(bubbles, 0) << "the kept field is back";
}

TEST(RunResumeFile, AnUnusableFileIsSetAsideWithALineThatSaysWhereAndANewGameStarts) {
    for (const std::string& text : {std::string("{\"format\":\"hexfall-kept-run\",\"vers"),
                                    // The parser's reason quotes the unfinished text.
                                    "{\"format\":\"" + std::string(20000, 'x')}) {
        SCOPED_TRACE(text.substr(0, 40));
        auto sink = std::make_shared<engine::MemorySink>();
        engine::ScopedLogSink scoped(sink);
        engine::FakePlatform disk;
        ASSERT_TRUE(disk.files.CreateFolders("/data"));
        ASSERT_TRUE(disk.files.WriteAtomic(RUN_FILE, text));
        GameSceneFixture game(1, 3, &disk);
        game.Play(5);
        auto* keeper = game.host->GetScene().FindObjectOfType<RunKeeper>();
        ASSERT_NE(keeper, nullptr);
        EXPECT_FALSE(keeper->CanResume());
        EXPECT_EQ(FileText(disk), "");
        const auto aside = std::filesystem::path("/data") / "run.json.corrupt-1";
        EXPECT_TRUE(disk.files.Exists(aside));
        bool said = false;
        for (const engine::LogLine& line : sink->Lines()) {
            if (line.text.find("kept run: ") != 0) continue;
            said = line.text.find("set aside as " + aside.string() + ", a new game starts") !=
                   std::string::npos;
            EXPECT_LT(line.text.size(), 1000u) << "the quote is cut";
        }
        EXPECT_TRUE(said);
    }
}

}  // namespace
}  // namespace hexfall::test
