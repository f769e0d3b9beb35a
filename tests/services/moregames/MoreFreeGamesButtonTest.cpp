/*
 * Runs a MoreFreeGamesButton inside a small engine scene and checks what it shows for a given
 * status and frame. The fixture fills a picture library, wires the button to an image and an ads
 * manager, and runs one frame before the test body starts. Tests then push statuses through the
 * ads manager and read back the image, the notification flag or the captured log. The flag and the
 * two picture lists are static members of the button class, so they outlive a single fixture and
 * tests must not rely on their starting values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/render/PictureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/AdsManager.h"
#include "services/moregames/MoreFreeGamesButton.h"
#include "services/publishing/DizedavedaVEV.h"

namespace hexfall::test {
namespace {

using Status = DizedavedaVEV::MoreFreeGamesStatus;

/// One button on a canvas, its twenty pictures one-pixel images named after their paths, and an
/// ads manager without the publishing library.
class MoreGamesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < MoreFreeGamesButton::PICTURES_COUNT; ++i) {
            for (const char* path : {MoreFreeGamesButton::PICTURE_PATH,
                                     MoreFreeGamesButton::NOTIFICATION_PICTURE_PATH}) {
                // The same text serves as the library key and as the picture's own name, which is
                // how Shown() can tell which picture is on display.
                std::string name = path + std::to_string(i);
                pictures.Add(name, engine::Picture(engine::Image(1, 1), name));
            }
        }
        host.GetScene().Build([&](engine::Scene& scene) {
            ads = &scene.CreateObject("Ads").AddComponent<AdsManager>();
            engine::GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::ui::RectTransform>();
            canvas.AddComponent<engine::ui::Canvas>();
            engine::GameObject& o = scene.CreateObject("MoreGames", &canvas.GetTransform());
            o.AddComponent<engine::ui::RectTransform>();
            image = &o.AddComponent<engine::ui::Image>();
            auto& button = o.AddComponent<engine::ui::Button>();
            moreGames = &o.AddComponent<MoreFreeGamesButton>();
            moreGames->img = image;
            moreGames->button = &button;
            moreGames->pictures = &pictures;
            moreGames->SetAdsManager(ads);
        });
        host.RunFrame();
        // Drops whatever the start-up frame logged, so that a test sees only the lines its own
        // actions cause.
        log.Clear();
    }
    void TearDown() override {
        // The ads manager goes first, with a frame for the destruction to be carried out, while
        // the host is still alive and before the bridge is shut down.
        host.GetScene().Destroy(ads->GetGameObject());
        host.RunFrame();
        DizedavedaVEV::DizedavedaVEV::Shutdown();
    }

    /// The path of the picture shown now.
    std::string Shown() const { return image->Sprite().Name(); }
    // Recomputes the index from the clock: frame count times speed, cut to a whole number, modulo
    // the picture count. With ten pictures a product of 23.7 becomes 23 and then index 3. It reads
    // the current frame, so compare it with Shown() before another frame runs.
    std::string Expected(bool notification) {
        const long index = static_cast<long>(static_cast<float>(host.Clock().FrameCount()) *
                                             MoreFreeGamesButton::speed) %
                           MoreFreeGamesButton::PICTURES_COUNT;
        return (notification ? MoreFreeGamesButton::NOTIFICATION_PICTURE_PATH
                             : MoreFreeGamesButton::PICTURE_PATH) +
               std::to_string(index);
    }

    // Both logSink and log are initialised from this pointer, so it must stay declared before
    // them. All three precede host and are therefore destroyed after it.
    std::shared_ptr<engine::MemorySink> memory = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logSink{memory};
    engine::MemorySink& log = *memory;
    engine::Host host;
    engine::PictureLibrary pictures;
    AdsManager* ads = nullptr;
    engine::ui::Image* image = nullptr;
    MoreFreeGamesButton* moreGames = nullptr;
};

TEST_F(MoreGamesFixture, HiddenUntilAStatusArrivesAndAClickThenDoesNothing) {
    EXPECT_FALSE(image->Enabled());
    moreGames->OnClick();
    EXPECT_TRUE(log.Lines().empty()) << "the feed was asked for";
    // The same click now passes the button, and the ads manager's complaint about the missing
    // bridge is the proof that it got through.
    ads->MoreFreeGamesStatusChanged(Status::AVAILABLE);
    moreGames->OnClick();
    EXPECT_TRUE(log.Contains("ads sdk not initialized")) << "the click went to the ads manager";
}

// The status is a plain int so that the table can hold values outside the enum, such as 7 and -1.
struct StatusCase {
    const char* name;
    bool startEnabled;
    bool startNotification;
    int status;
    bool enabled;
    bool notification;
};

class StatusTest : public MoreGamesFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, SetsVisibilityAndNotification) {
    const StatusCase& c = GetParam();
    image->SetEnabled(c.startEnabled);
    // The flag is static and may still hold the value of an earlier test, so each row sets it
    // explicitly.
    MoreFreeGamesButton::hasNotification = c.startNotification;
    ads->MoreFreeGamesStatusChanged(static_cast<Status>(c.status));
    EXPECT_EQ(image->Enabled(), c.enabled);
    EXPECT_EQ(MoreFreeGamesButton::hasNotification, c.notification);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusTest,
    ::testing::Values(StatusCase{"NewGamesShowTheButtonWithItsMark", false, false, 2, true, true},
                      StatusCase{"SeenGamesKeepTheButtonAndClearTheMark", true, true, 1, true,
                                 false},
                      StatusCase{"SeenGamesShowAHiddenButton", false, false, 1, true, false},
                      StatusCase{"NoGamesHideTheButtonAndItsMark", true, true, 0, false, false},
                      // Any other value changes nothing.
                      StatusCase{"UnknownStatusKeepsAShownButton", true, true, 7, true, true},
                      StatusCase{"NegativeStatusKeepsAHiddenButton", false, false, -1, false,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesFixture, AnimatesAndSwitchesToThePlainPicturesAtTheSameIndex) {
    ads->MoreFreeGamesStatusChanged(Status::AVAILABLE_WITH_NEW_GAMES);
    for (int i = 0; i < 25; ++i) {
        host.RunFrame();
        EXPECT_EQ(Shown(), Expected(true));
    }
    ads->MoreFreeGamesStatusChanged(Status::AVAILABLE);
    // The new list shows from the next frame on. The index comes from the clock, so changing lists
    // does not restart the animation.
    host.RunFrame();
    EXPECT_EQ(Shown(), Expected(false));
    ads->MoreFreeGamesStatusChanged(Status::NOT_AVAILABLE);
    const std::string last = Shown();
    host.RunFrames(20);
    EXPECT_EQ(Shown(), last) << "a hidden button does not animate";
}

TEST_F(MoreGamesFixture, EveryStartLoadsTheTenPicturesOfEachListAfresh) {
    auto& again =
        host.GetScene().CreateObject("MoreGames again").AddComponent<MoreFreeGamesButton>();
    // The second button fills the same static lists as the fixture's one. Loading that appended
    // instead of starting afresh would leave 20 entries, not 10.
    again.pictures = &pictures;
    host.RunFrame();
    for (const auto* list : {&MoreFreeGamesButton::TAMBERgamesWithoutNotification,
                             &MoreFreeGamesButton::TAMBERgamesWithNotification}) {
        ASSERT_EQ(list->size(), static_cast<std::size_t>(MoreFreeGamesButton::PICTURES_COUNT));
        EXPECT_EQ(list->back().Name().substr(list->back().Name().size() - 2), "_9");
    }
}

TEST_F(MoreGamesFixture, AMissingPictureIsReportedByItsPath) {
    engine::PictureLibrary empty;
    moreGames->pictures = &empty;
    EXPECT_TRUE(moreGames->CreateSprite("TamberMoreGames/nothing_0").Empty());
    EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "TamberMoreGames/nothing_0"));
}

}  // namespace
}  // namespace hexfall::test
