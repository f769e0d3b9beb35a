// What sits around the launcher, measured in the real scene drawn headless: the ball count, a
// gathered bonus ball, the launcher's body and barrel at every aim, and the booster's disc with
// its halo never touch, whatever the count, at rest and at the top of the count's pulse; the
// collector shows at the foot of the screen, its "+N" under the launcher; a bonus ball's "+1"
// keeps off the count; bubbles falling out of the field are caught in view, clear of the booster.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/bot/BotPilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/ObjectPool.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CatchPopup.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/MultiplierBubble.h"
#include "tests/app/run/GameSceneFixture.h"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::Vec3;

/// A convex outline in world units, corners in order.
using Shape = std::vector<Vec2>;

Shape Box(Vec2 min, Vec2 max) {
    return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

/// Shapes closer than `gap` count as touching (separating axes, each shape grown by gap / 2).
bool Touch(const Shape& a, const Shape& b, float gap) {
    auto separated = [&](const Shape& edges) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Vec2 e = edges[(i + 1) % edges.size()] - edges[i];
            Vec2 axis{-e.y, e.x};
            const float length = axis.Length();
            if (length <= 0.0f) continue;
            axis = axis * (1.0f / length);
            float aMin = 1e9f, aMax = -1e9f, bMin = 1e9f, bMax = -1e9f;
            for (Vec2 p : a)
                aMin = std::min(aMin, Vec2::Dot(p, axis)),
                aMax = std::max(aMax, Vec2::Dot(p, axis));
            for (Vec2 p : b)
                bMin = std::min(bMin, Vec2::Dot(p, axis)),
                bMax = std::max(bMax, Vec2::Dot(p, axis));
            if (aMax + gap <= bMin || bMax + gap <= aMin) return true;
        }
        return false;
    };
    return !separated(a) && !separated(b);
}

/// A sprite's drawn rectangle, turned with its object.
Shape Outline(const engine::SpriteRenderer& sprite) {
    const engine::Transform& t = sprite.GetTransform();
    const Vec2 h = sprite.Size() * 0.5f;
    Shape s;
    for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        s.push_back(t.TransformPoint({c.x, c.y, 0.0f}).XY());
    return s;
}

class LauncherLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = game.host->GetScene();
        launcher = scene.FindObjectOfType<Launcher>();
        booster = scene.FindObjectOfType<MultiplierBooster>();
        camera = engine::Camera::Main(scene);
        ASSERT_TRUE(launcher && booster && camera);
        // A game straight away, with nobody shooting.
        scene.FindObjectOfType<BotPilot>(true)->SetEnabled(false);
        scene.FindObjectOfType<Bot>(true)->SetEnabled(false);
        game.host->RunFrame();
        scene.FindObjectOfType<GameManager>()->Retry();
        for (int i = 0; i < 600 && !launcher->Active(); ++i) game.host->RunFrame();
        ASSERT_TRUE(launcher->Active());
        // A bonus ball gathered beside the count, as a multiplier bubble's burst leaves it.
        auto* pool = Vellum::ObjectPool::Instance(game.host->GetScene());
        Bomb* bonus = pool->GetAvailable<Bomb>(MultiplierBubble::MULTIPLIER_BUBBLE, true);
        ASSERT_NE(bonus, nullptr);
        bonus->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        launcher->AddPendingBomb(bonus, engine::Color::White());
        gathered = bonus;
        Run(40);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game.host->RunFrame();
    }

    Shape CountOutline() const { return TextOutline(*launcher->ballsCountText); }
    static Shape TextOutline(const engine::WorldText& label) {
        const engine::TextMetrics size = label.Measure();
        const Vec3 scale = label.GetTransform().LossyScale();
        const Vec3 at = label.GetTransform().Position();
        const float w = size.width * scale.x, h = size.height * scale.y;
        float left = at.x - w * 0.5f;
        if (label.HorizontalAlignment() == engine::HorizontalAlign::Left) left = at.x;
        if (label.HorizontalAlignment() == engine::HorizontalAlign::Right) left = at.x - w;
        return Box({left, at.y - h * 0.5f}, {left + w, at.y + h * 0.5f});
    }
    /// The barrel at every aim the launcher allows.
    std::vector<Shape> BarrelSweep() const {
        std::vector<Shape> sweep;
        engine::Transform& pivot = *launcher->graphicsContainer;
        const engine::Quat rest = pivot.LocalRotation();
        auto* barrel = pivot.GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
        for (float a = -launcher->maxAngle; a <= launcher->maxAngle + 0.01f; a += 5.0f) {
            pivot.SetLocalEulerAngles({0.0f, 0.0f, a});
            sweep.push_back(Outline(*barrel));
        }
        pivot.SetLocalRotation(rest);
        return sweep;
    }
    /// A UI element's rectangle in world units.
    Shape UiOutline(const engine::ui::RectTransform& rect) const {
        const engine::RectF r = rect.Rect();
        Shape s;
        for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                       Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}}) {
            const Vec3 screen = rect.GetTransform().TransformPoint({c.x, c.y, 0.0f});
            s.push_back(camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY());
        }
        return s;
    }

    /// What the count must keep clear of.
    void ExpectApart(const std::string& when) {
        // About 8 pixels of the reference screen.
        constexpr float GAP = 0.05f;
        const Shape count = CountOutline();
        const Shape body = Outline(*launcher->launcherGraphics);
        const Shape ball =
            Outline(*gathered->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>());
        EXPECT_FALSE(Touch(count, body, GAP)) << when << ": the count touches the launcher";
        EXPECT_FALSE(Touch(count, ball, GAP)) << when << ": the count touches a gathered ball";
        for (const Shape& barrel : BarrelSweep()) {
            EXPECT_FALSE(Touch(count, barrel, GAP)) << when << ": the barrel sweeps over the count";
            EXPECT_FALSE(Touch(ball, barrel, GAP)) << when << ": the barrel sweeps over a ball";
        }
        EXPECT_FALSE(Touch(ball, body, GAP)) << when << ": a gathered ball sits on the launcher";
        const auto* disc = booster->GetGameObject().GetComponent<engine::ui::RectTransform>();
        const auto* halo =
            booster->readyGlow->GetGameObject().GetComponent<engine::ui::RectTransform>();
        for (const Shape& s : {count, ball, body}) {
            EXPECT_FALSE(Touch(s, UiOutline(*disc), GAP)) << when << ": under the booster";
            EXPECT_FALSE(Touch(s, UiOutline(*halo), 0.0f)) << when << ": in the booster's halo";
        }
        // Inside the safe margin of the screen (48 of 1080 across).
        const float halfWidth = camera->OrthographicSize() * camera->Aspect();
        const float margin = halfWidth * 2.0f * 48.0f / 1080.0f;
        for (Vec2 p : count) {
            EXPECT_LE(p.x, halfWidth - margin) << when << ": the count runs off the screen";
            EXPECT_GE(p.x, -halfWidth + margin) << when;
        }
    }

    GameSceneFixture game{1, 5, nullptr, true};
    Launcher* launcher = nullptr;
    MultiplierBooster* booster = nullptr;
    engine::Camera* camera = nullptr;
    Bomb* gathered = nullptr;
};

TEST_F(LauncherLayoutTest, TheCountKeepsClearOfEverythingNearTheLauncher) {
    // One count to seven digits, and where each digit is added.
    for (int count : {0, 1, 9, 10, 42, 99, 100, 999, 1000, 9999, 123456, 1234567}) {
        launcher->UpdateBallsCount(count);
        ASSERT_EQ(launcher->ballsCountText->Text(), "x" + std::to_string(count));
        Run(6);  // the top of the pulse
        ExpectApart("pulsing x" + std::to_string(count));
        Run(8);
        ExpectApart("x" + std::to_string(count));
    }
}

TEST_F(LauncherLayoutTest, TheCollectorShowsAtTheFootOfTheScreen) {
    engine::Scene& scene = game.host->GetScene();
    auto* popup = scene.FindObjectOfType<CatchPopup>();
    ASSERT_NE(popup, nullptr);
    engine::Transform* bar = popup->GetTransform().Find("Bar");
    ASSERT_NE(bar, nullptr);
    const Shape barShape = Outline(*bar->GetGameObject().GetComponent<engine::SpriteRenderer>());
    const float bottom = camera->GetTransform().Position().y - camera->OrthographicSize();
    const float height = 2.0f * camera->OrthographicSize();
    for (Vec2 p : barShape) {
        EXPECT_GT(p.y, bottom) << "the bar is in view";
        EXPECT_LT(p.y, bottom + height * 0.05f) << "at the very foot of the screen";
    }
    const auto* disc = booster->GetGameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_FALSE(Touch(barShape, UiOutline(*disc), 0.02f)) << "the booster's disc hides the bar";

    // The widest "+N" a run shows, at the top of its rise, stays under the launcher's base.
    popup->label->SetText("+99");
    const engine::TextMetrics size = popup->label->Measure();
    const float top = popup->labelY + popup->rise + size.height * 0.5f;
    const Shape body = Outline(*launcher->launcherGraphics);
    for (Vec2 p : body) EXPECT_GT(p.y, top) << "the +N rises into the launcher";
}

TEST_F(LauncherLayoutTest, ABonusBallsPlusOneKeepsOffTheCount) {
    launcher->LaunchConsumeBalls(Launcher::WAIT_PENDING_BOMBS);
    const engine::WorldText& plus = *launcher->plusOneText;
    const float halfWidth = camera->OrthographicSize() * camera->Aspect();
    int shown = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Run(1);
        if (!plus.GetGameObject().ActiveInHierarchy() || plus.Color().a < 0.05f) continue;
        ++shown;
        const Shape label = TextOutline(plus);
        EXPECT_FALSE(Touch(label, CountOutline(), 0.05f)) << "frame " << frame << ": over the count";
        for (Vec2 p : label) EXPECT_LT(std::abs(p.x), halfWidth) << "frame " << frame;
    }
    EXPECT_GT(shown, 5) << "the +1 was never seen";
}

// Loose bubbles from the last row, at its left end, middle and right end, are caught before
// they reach the launcher's band: in view all the way, never over the booster's disc.
TEST_F(LauncherLayoutTest, CaughtBubblesStayInViewAndClearOfTheBooster) {
    auto* grid = game.host->GetScene().FindObjectOfType<BubbleGrid>();
    ASSERT_NE(grid, nullptr);
    const int columns = grid->Columns();
    const int lastRow = grid->Rows() - 1;
    const auto* disc = booster->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const float bottom = camera->GetTransform().Position().y - camera->OrthographicSize();
    const float halfWidth = camera->OrthographicSize() * camera->Aspect();
    for (int column : {0, columns / 2, columns - 1}) {
        Bubble* b = grid->GetBubbleAt(column);  // the first row
        ASSERT_NE(b, nullptr) << "column " << column;
        const Vec2 cell = grid->GetPosition(lastRow * columns + column, true);
        b->GetTransform().SetPosition({cell.x, cell.y, b->GetTransform().Position().z});
        b->Detach(false);
        ASSERT_EQ(b->State(), Bubble::STATE::DETACHED);
        const auto* sprite = b->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
        int frame = 0;
        for (; frame < 300 && b->State() == Bubble::STATE::DETACHED; ++frame) {
            const Shape s = Outline(*sprite);
            EXPECT_FALSE(Touch(s, UiOutline(*disc), 0.0f))
                << "column " << column << " frame " << frame << ": over the booster";
            for (Vec2 p : s) {
                EXPECT_GT(p.y, bottom) << "column " << column << ": off the foot of the screen";
                EXPECT_LT(std::abs(p.x), halfWidth) << "column " << column << ": off the side";
            }
            Run(1);
        }
        EXPECT_NE(b->State(), Bubble::STATE::DETACHED) << "column " << column << " never caught";
    }
}

}  // namespace
}  // namespace hexfall::test
