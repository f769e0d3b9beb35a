// Which achievements reach which popup, with the exact texts: the banner of play for the kinds
// announced at once, the home popup for every achievement in the queue, one after the other.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/AnimsHelper.h"
#include "screens/skins/AchievementPopupUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "tests/screens/skins/SkinsFixture.h"

namespace hexfall::testing {
namespace {

// Adds a play banner and a home popup to the skins scene. Tests add their achievements first and
// call StartScene afterwards, and only then use the two pointers.
class AchievementPopups : public SkinsFixture {
protected:
    AchievementPopupUI* banner = nullptr;
    HomeAchievementPopupUI* home = nullptr;

    void SetUp() override {
        SkinsFixture::SetUp();
        // The lambda is only stored here, so banner and home stay null until the scene is built.
        extraBuild = [this](engine::Scene& s) {
            engine::GameObject& b = s.CreateObject("Banner");
            // Without auto-deactivation the object stays active after hiding, so Displayed alone
            // tells whether the popup shows.
            b.AddComponent<AnimsHelper>().SetAutoDeactivate(false);
            banner = &b.AddComponent<AchievementPopupUI>();
            banner->title =
                &s.CreateObject("Title", &b.GetTransform()).AddComponent<engine::ui::Text>();
            banner->desc =
                &s.CreateObject("Desc", &b.GetTransform()).AddComponent<engine::ui::Text>();
            banner->image = &s.CreateObject("Picture", &b.GetTransform()).GetTransform();
            // The first test runs 2.1 seconds to step just past this time.
            banner->timeToDisplay = 2.0f;
            engine::GameObject& h = s.CreateObject("Home");
            h.AddComponent<AnimsHelper>().SetAutoDeactivate(false);
            home = &h.AddComponent<HomeAchievementPopupUI>();
            home->title =
                &s.CreateObject("Title", &h.GetTransform()).AddComponent<engine::ui::Text>();
            home->skinName =
                &s.CreateObject("Name", &h.GetTransform()).AddComponent<engine::ui::Text>();
            home->desc =
                &s.CreateObject("Desc", &h.GetTransform()).AddComponent<engine::ui::Text>();
            home->image = &s.CreateObject("Picture", &h.GetTransform()).GetTransform();
        };
    }

    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so 2.1 seconds gives
    // 126 frames even if the float product falls just short.
    void RunSeconds(float seconds) { host.RunFrames(static_cast<long>(seconds * 60.0f + 0.5f)); }
};

TEST_F(AchievementPopups, OnlyInstantKindsWithARewardShowTheBannerForItsTime) {
    // The arguments are the achievement's id, its target, the kind of reward and the reward's skin
    // id, where -1 means none.
    Add<ScoreAchievement>(1, 2, REWARD::THEME, 1);
    Add<ScoreAchievement>(2, 2, REWARD::BALL, -1);  // no reward
    Add<GamePlayedAchievement>(3, 1, REWARD::BALL, 1);
    StartScene();
    ASSERT_FALSE(banner->Displayed());
    gm->Retry();
    gm->EndOfTurn();  // wave 2: both best-wave achievements
    // Both achievements fall in the same call, and the one without a reward must not replace the
    // text of the other.
    EXPECT_TRUE(banner->Displayed());
    // The banner's text has a space before the exclamation mark and the home popup's has none.
    EXPECT_EQ(banner->title->GetText(), "NEW THEME UNLOCKED !");
    EXPECT_EQ(banner->desc->GetText(), "Achievement 1");
    ASSERT_EQ(banner->image->Children().size(), 1u);
    EXPECT_EQ(banner->image->Children()[0]->GetGameObject().GetComponent<ThemeUI>()->SkinName(),
              "Theme 1");
    // 126 frames, six more than the banner's 120.
    RunSeconds(2.1f);
    EXPECT_FALSE(banner->Displayed());
    gm->GameOverEnded();  // the games-played one: at home only
    EXPECT_FALSE(banner->Displayed());
}

TEST_F(AchievementPopups, HomeShowsPendingOnesOneAfterTheOtherASecondApart) {
    Add<ScoreAchievement>(1, 2, REWARD::BALL, 2);
    Add<GamePlayedAchievement>(2, 1, REWARD::THEME, 2);
    StartScene();
    PlayGame(2);
    EXPECT_FALSE(home->Displayed());  // still in play

    gm->GoToHome();
    // The score achievement was reached during play and the games-played one at its end, so the
    // ball comes first.
    ASSERT_TRUE(home->Displayed());
    EXPECT_EQ(home->title->GetText(), "NEW BALL UNLOCKED!");
    EXPECT_EQ(home->skinName->GetText(), "Ball 2");
    home->Hide();
    // 54 frames and then 12 more bracket the pause of one second, which is 60 frames.
    RunSeconds(0.9f);
    EXPECT_FALSE(home->Displayed());
    RunSeconds(0.2f);
    ASSERT_TRUE(home->Displayed());
    EXPECT_EQ(home->title->GetText(), "NEW THEME UNLOCKED!");
    EXPECT_EQ(home->skinName->GetText(), "Theme 2");
    // Equipping from the popup puts the skin on and also closes the popup.
    home->Equip();
    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(2));
    EXPECT_FALSE(home->Displayed());
    // Longer than the pause, so a third popup would have appeared by now.
    RunSeconds(1.5f);
    EXPECT_FALSE(home->Displayed());
    EXPECT_FALSE(registry->HasPendingAchievments());
}

TEST_F(AchievementPopups, FocusRegainedPresentsAtHomeOnlyAndRewardlessOnesLeaveQuietly) {
    Add<GamePlayedAchievement>(1, 1, REWARD::BALL, -1);
    Add<ScoreAchievement>(2, 2, REWARD::BALL, 1);
    StartScene();
    gm->Retry();
    gm->EndOfTurn();  // the ball: announced in play, queued for home
    // The queue already holds the ball here, so only being in play keeps the home popup away.
    gm->OnReceivedFocus.Raise();
    EXPECT_FALSE(home->Displayed());
    gm->GameOverEnded();  // the one without reward joins the queue
    gm->GoToHome();
    ASSERT_TRUE(home->Displayed());
    // The ball is still first in the queue: raising focus during play did not use it up.
    EXPECT_EQ(home->skinName->GetText(), "Ball 1");
    home->Hide();
    // 66 frames, past the pause after which the next in the queue has its turn.
    RunSeconds(1.1f);
    // The next has no picture: it leaves the queue and nothing shows.
    EXPECT_FALSE(home->Displayed());
    // An empty queue shows that the achievement without a reward was taken out and not left
    // waiting.
    EXPECT_FALSE(registry->HasPendingAchievments());
}

}  // namespace
}  // namespace hexfall::testing
