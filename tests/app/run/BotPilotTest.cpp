// The bot's way through the drawn screens: with real taps, hit-tested like a finger's, it gets
// past every popup a new player meets before a game starts.

#include "app/bot/BotPilot.h"

#include <gtest/gtest.h>

#include "tests/app/run/GameSceneFixture.h"
#include "engine/core/Scene.h"
#include "gameplay/GameManager.h"
#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "screens/skins/HomeAchievementPopupUI.h"

namespace hexfall::test {
namespace {

using Screen = BotPilot::Screen;

TEST(BotPilotTest, GetsPastTheHomePopupsToAGame) {
    GameSceneFixture game(1, 5, nullptr, true);
    engine::Scene& scene = game.host->GetScene();
    auto* pilot = scene.FindObjectOfType<BotPilot>(true);
    auto* gm = scene.FindObjectOfType<GameManager>(true);
    auto* achievements = scene.FindObjectOfType<AchievementManager>(true);
    auto* popup = scene.FindObjectOfType<HomeAchievementPopupUI>(true);
    ASSERT_TRUE(pilot && gm && achievements && popup);
    pilot->skinsVisitOdds = 1;
    pilot->minThinkFrames = pilot->maxThinkFrames = 4;  // a quick reader
    pilot->retryFrames = 20;
    game.Play(5);
    // Two skins won while away, announced at home over PLAY one after the other.
    int queued = 0;
    for (const auto& a : achievements->achievements)
        if (!a->InstantDisplay() && queued < 2) {
            a->DebugAchieve();
            ++queued;
        }
    ASSERT_EQ(queued, 2);
    popup->DisplayNextAchievement();
    for (int i = 0; i < 60 * 60 && gm->State() != GameManager::STATE::PLAYING; ++i)
        game.host->RunFrame();
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING) << "the bot never started a game";
    EXPECT_FALSE(achievements->HasPendingAchievments()) << "an announcement left unread";
    for (Screen s : {Screen::LICENCE, Screen::HOME_ACHIEVEMENT, Screen::SKINS, Screen::LOCKED_SKIN})
        EXPECT_GT(pilot->TimesMet(s), 0) << "screen " << static_cast<int>(s) << " never came up";
}

}  // namespace
}  // namespace hexfall::test
