// Whole drawn games with real taps: the bot meets every screen and popup of a new player's
// first games (licence, announcements, skins, locked skin, rate prompt, revive, game over) and
// the run ends by itself.

#include "app/bot/BotPilot.h"

#include <gtest/gtest.h>

#include "tests/app/run/GameSceneFixture.h"
#include "engine/core/Scene.h"
#include "screens/RateThisApp.h"

namespace hexfall::test {
namespace {

using Screen = BotPilot::Screen;

TEST(BotPilotSoakTest, GetsPastEveryPopupOfTheFirstGamesAndTheRunEnds) {
    // Seed 5 unlocks a ball in its first game: its popup covers PLAY at home.
    GameSceneFixture game(3, 5, nullptr, true);
    engine::Scene& scene = game.host->GetScene();
    auto* pilot = scene.FindObjectOfType<BotPilot>(true);
    auto* rate = scene.FindObjectOfType<RateThisApp>(true);
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(rate, nullptr);
    rate->gameplayedCount = 2;  // the prompt within the run
    game.Play(60 * 60 * 15);
    ASSERT_TRUE(game.host->QuitRequested()) << "the run ends by itself";
    ASSERT_EQ(game.Report()->Games().size(), 3u);
    for (Screen s : {Screen::LICENCE, Screen::HOME, Screen::HOME_ACHIEVEMENT, Screen::RATE,
                     Screen::REVIVE, Screen::GAME_OVER})
        EXPECT_GT(pilot->TimesMet(s), 0) << "screen " << static_cast<int>(s) << " never came up";
}

}  // namespace
}  // namespace hexfall::test
