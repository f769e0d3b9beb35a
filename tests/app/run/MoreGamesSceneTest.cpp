// The more-games button as the scene builds it: its pictures and the console command that shows
// it without the publishing library.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/app/run/GameSceneFixture.h"
#include "app/scene/MoreGamesArt.h"
#include "debug/DebugConsoleView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "services/ads/AdsManager.h"
#include "services/moregames/MoreFreeGamesButton.h"

namespace hexfall {
namespace {

// Draws the whole set once, then looks each picture up by a path constant plus its index, so a
// changed path or count in the button shows up here as a missing name.
TEST(MoreGamesArtTest, DrawsTwentyDistinctPicturesUnderTheButtonsPaths) {
    MoreGamesArt art;
    engine::PictureGenerator generator;
    art.DrawAll(generator);
    std::set<std::string> names;
    for (int i = 0; i < MoreFreeGamesButton::PICTURES_COUNT; ++i) {
        for (const char* path :
             {MoreFreeGamesButton::PICTURE_PATH, MoreFreeGamesButton::NOTIFICATION_PICTURE_PATH}) {
            const std::string name = path + std::to_string(i);
            ASSERT_TRUE(art.Pictures().Contains(name)) << name;
            engine::Picture p = art.Pictures().Load(name);
            EXPECT_EQ(p.Width(), MoreGamesArt::SIZE);
            names.insert(name);
        }
    }
    // Each name was found above and the set drops repeats, so equal counts mean the art holds no
    // picture besides these.
    EXPECT_EQ(art.Pictures().Count(), names.size());
    // Neighbouring pictures differ (it animates), and the notification mark shows.
    auto pixels = [&](const std::string& name) {
        return art.Pictures().Load(name).GetImage().Pixels();
    };
    const std::string plain = MoreFreeGamesButton::PICTURE_PATH;
    const std::string notif = MoreFreeGamesButton::NOTIFICATION_PICTURE_PATH;
    EXPECT_NE(pixels(plain + "0"), pixels(plain + "1"));
    // Both sides use index 3, so a step of the animation cannot account for the difference.
    EXPECT_NE(pixels(plain + "3"), pixels(notif + "3"));
    const engine::Rgba8 mark = art.Pictures().Load(notif + "0").GetImage().At(12, 44);
    // Both channels are needed: a white pixel (255, 255, 255) passes the red check but fails the
    // green one.
    EXPECT_GT(mark.r, 200);
    EXPECT_LT(mark.g, 80) << "red mark in the top left corner";
}

TEST(MoreGamesSceneTest, TheConsoleCommandShowsTheButton) {
    test::GameSceneFixture game(1);
    game.Play(3);
    engine::Scene& scene = game.host->GetScene();
    auto* button = scene.FindObjectOfType<MoreFreeGamesButton>();
    auto* ads = scene.FindObjectOfType<AdsManager>();
    DebugConsoleView* console = DebugConsoleView::Instance(scene);
    ASSERT_TRUE(button && ads && console);
    // Hides the button first; otherwise the check after the command could pass on a button that
    // was already showing.
    ads->MoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus::NOT_AVAILABLE);
    ASSERT_FALSE(button->img->Enabled());
    console->ManualSetCommand("activate_more_games");
    // No frame runs after the command, so it has to take effect within the call.
    EXPECT_TRUE(button->img->Enabled());
    // The flag belongs to the class, not to this button, so its value can outlive a scene.
    EXPECT_FALSE(MoreFreeGamesButton::hasNotification);
}

}  // namespace
}  // namespace hexfall
