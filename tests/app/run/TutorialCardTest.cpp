// The colour lesson's card, laid out in the real scene drawn headless: it holds its text alone
// until its buttons come in, then takes them in with the panel's padding, so it never shows an
// empty band where they will be, nor a button off the card; the new colour's banner, which comes
// with it, keeps off it.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "app/bot/Bot.h"
#include "app/bot/BotPilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "screens/NewColorUI.h"
#include "screens/TutoManager.h"
#include "screens/TutoMatchUI.h"
#include "tests/app/run/GameSceneFixture.h"

namespace hexfall::test {
namespace {

// Checks the geometry of the colour lesson's card over time in a running game. The fixture starts
// a game with the bots off, waits until the launcher is active and keeps pointers to the card and
// its text body. The tests raise the grid's colour events themselves instead of playing up to
// them, then step frames and compare edges. The frame counts matter, because the card changes
// shape when its buttons arrive.
constexpr int FPS = 60;
// In the card's reference units, the same units Edges returns, not in screen pixels.
constexpr float PADDING = 56.0f;

class TutorialCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = game.host->GetScene();
        // Both are switched off before the first frame, so no bot plays on its own and disturbs
        // the scene while the card is measured.
        scene.FindObjectOfType<BotPilot>(true)->SetEnabled(false);
        scene.FindObjectOfType<Bot>(true)->SetEnabled(false);
        game.host->RunFrame();
        scene.FindObjectOfType<GameManager>()->Retry();
        auto* launcher = scene.FindObjectOfType<Launcher>();
        // Waits for at most 600 frames, ten seconds of play, so a launcher that never wakes fails
        // the assertion below instead of hanging the test.
        for (int i = 0; i < 600 && !launcher->Active(); ++i) game.host->RunFrame();
        ASSERT_TRUE(launcher->Active());
        // The cast gives null if the tutorial is of another type, and the next line catches that
        // before the card is used.
        match = dynamic_cast<TutoMatchUI*>(scene.FindObjectOfType<TutoManager>()->colorMatchingTuto);
        ASSERT_TRUE(match && match->card);
        card = &match->card->GetTransform();
        body = card->Find("Body");
        ASSERT_NE(body, nullptr);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game.host->RunFrame();
    }
    /// Bottom and top edges of an element, in the card's reference units.
    std::pair<float, float> Edges(engine::Transform& t) {
        // Brings the layout up to date first, so the edges belong to the current text and buttons
        // and not to an earlier pass.
        game.host->GetScene().GetSystem<engine::ui::UISystem>()->ForceUpdateCanvases();
        auto world = [](engine::Transform& o) {
            const engine::RectF r = o.GetGameObject().GetComponent<engine::ui::RectTransform>()->Rect();
            return std::pair<float, float>{o.TransformPoint({r.x, r.y, 0.0f}).y,
                                           o.TransformPoint({r.x, r.y + r.height, 0.0f}).y};
        };
        const auto c = world(*card);
        // World height per reference unit. A card set to 400 units that spans 200 in the world
        // gives 0.5, so an edge at 100 comes back as 200. It is worked out on each call, so the
        // card's current scale drops out of the distances.
        const float unit =
            (c.second - c.first) /
            card->GetGameObject().GetComponent<engine::ui::RectTransform>()->SizeDelta().y;
        const auto e = world(t);
        return {e.first / unit, e.second / unit};
    }

    GameSceneFixture game{1, 5, nullptr, true};
    TutoMatchUI* match = nullptr;
    engine::Transform* card = nullptr;
    engine::Transform* body = nullptr;
};

TEST_F(TutorialCardTest, TheColourLessonsCardFitsWhatItShows) {
    game.host->GetScene().FindObjectOfType<BubbleGrid>()->OnNewColorAdded.Raise(
        engine::Color(0.33f, 0.88f, 0.62f));
    Run(FPS);
    ASSERT_TRUE(match->Displayed());
    EXPECT_LE(Edges(*body).first - Edges(*card).first, PADDING + 1.0f)
        << "the card runs on below its text before the buttons come";
    // Kept from before the buttons arrive, to tell a card that grows downwards from one that
    // pushes its text up.
    const float textTop = Edges(*body).second;

    // This makes 150 frames since the event, by which time the buttons must be in.
    Run(FPS + 30);
    EXPECT_NEAR(Edges(*body).second, textTop, 0.5f) << "the card grows downwards";
    for (const char* name : {"GotIt", "Close"}) {
        engine::Transform* button = card->Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(Edges(*button).first - Edges(*card).first, PADDING - 1.0f)
            << name << " in the card's padding";
        EXPECT_LE(Edges(*button).second, Edges(*body).first + 1.0f) << name << " over the text";
    }
}

TEST_F(TutorialCardTest, TheNewColoursBannerKeepsOffTheColourLesson) {
    engine::Scene& scene = game.host->GetScene();
    auto* banner = scene.FindObjectOfType<NewColorUI>(true);
    ASSERT_TRUE(banner && banner->bubbleImage && banner->titleText);
    auto* grid = scene.FindObjectOfType<BubbleGrid>();
    const engine::Color added(0.33f, 0.88f, 0.62f);
    // Both events are raised before any frame runs, so the banner and the lesson start together.
    grid->OnColorNewToGame.Raise(added);
    grid->OnNewColorAdded.Raise(added);
    // Screen rectangles, as drawn: min and max corners.
    auto box = [&](engine::Transform& t) {
        scene.GetSystem<engine::ui::UISystem>()->ForceUpdateCanvases();
        const engine::RectF r = t.GetGameObject().GetComponent<engine::ui::RectTransform>()->Rect();
        const engine::Vec3 a = t.TransformPoint({r.x, r.y, 0.0f});
        const engine::Vec3 b = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
        return std::pair<engine::Vec2, engine::Vec2>{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                                     {std::max(a.x, b.x), std::max(a.y, b.y)}};
    };
    // The comparisons are strict, so boxes that only touch do not overlap: 0 to 10 and 10 to 20
    // pass.
    auto overlap = [](auto p, auto q) {
        return p.first.x < q.second.x && q.first.x < p.second.x && p.first.y < q.second.y &&
               q.first.y < p.second.y;
    };
    // From the banner's pop until its bubble sets off for the launcher.
    for (int frame = 0; frame < 55; ++frame) {
        Run(1);
        const auto c = box(*card);
        EXPECT_FALSE(overlap(box(banner->titleText->GetTransform()), c)) << "frame " << frame;
        EXPECT_FALSE(overlap(box(banner->bubbleImage->GetTransform()), c)) << "frame " << frame;
    }
}

}  // namespace
}  // namespace hexfall::test
