// The UI drawn by the software renderer, read back as pixels (with a tolerance).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::ui::test {
namespace {

// A scene with input, rendering and UI systems whose output is captured into frame and sampled by
// pixel. The screen is half the reference size, so canvas units halve on their way to pixels and
// the canvas centre is at (270, 480).
class RenderedUi : public ::testing::Test {
protected:
    RenderedUi() {
        scene.AddSystem<InputSystem>(std::make_unique<ScriptedInputSource>());
        render = &scene.AddSystem<RenderSystem>(scene);  // headless, 540×960
        render->SetFallbackBackground(Color::Black());
        // Nothing needs to be shown: the tests read the picture back with CaptureFrame.
        render->SetPresentEnabled(false);
        ui = &scene.AddSystem<UISystem>(scene);
    }

    // Inside this class the plain name Canvas means this method, which is why the component is
    // written ui::Canvas.
    GameObject& Canvas(int order) {
        GameObject& o = scene.CreateObject("canvas");
        o.AddComponent<RectTransform>();
        o.AddComponent<ui::Canvas>().SetSortingOrder(order);
        return o;
    }
    GameObject& Element(GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = scene.CreateObject("e", &parent.GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }
    /// Pixel at screen coordinates (origin bottom-left).
    Rgba8 At(int x, int y) const { return frame.At(x, frame.Height() - 1 - y); }
    // Allows 40 steps of difference per colour channel, and does not compare alpha.
    static bool Near(Rgba8 p, Rgba8 q) {
        return std::abs(p.r - q.r) <= 40 && std::abs(p.g - q.g) <= 40 && std::abs(p.b - q.b) <= 40;
    }

    Host host;
    Scene& scene = host.GetScene();
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    // The captured picture. It needs the engine:: prefix because a plain Image in this namespace
    // is the UI component.
    engine::Image frame;
};

TEST_F(RenderedUi, FilledImageAndLabelDrawWhereTheyShould) {
    GameObject& canvas = Canvas(0);
    // 400 reference units at half scale: a 200-pixel square centred on (270, 630).
    auto& gauge = Element(canvas, {0, 300}, {400, 400}).AddComponent<ui::Image>();
    gauge.SetColor({1, 0, 0, 1});
    gauge.SetType(ui::Image::Type::Filled);
    gauge.SetFillOrigin(ui::Image::FillOrigin::Top);
    gauge.SetFillClockwise(true);
    // 0.375 of a full turn is 135 degrees.
    gauge.SetFillAmount(0.375f);  // from twelve o'clock to half past four
    auto& label = Element(canvas, {0, -400}, {600, 150}).AddComponent<ui::Text>();
    label.SetText("HELLO");
    label.SetFontSize(100);
    label.SetColor(Color::White());
    // A later canvas with a higher order covers part of the gauge.
    GameObject& front = Canvas(1);
    // Centred on (320, 680) and 50 pixels wide, so it spans x 295 to 345 and y 655 to 705, over a
    // part of the gauge that is filled.
    Element(front, {100, 400}, {100, 100}).AddComponent<ui::Image>().SetColor({0, 0, 1, 1});

    host.RunFrame();
    ASSERT_TRUE(ui->Attached());
    frame = render->GetRenderer().CaptureFrame();
    // The coordinates sampled below assume this size, so the test stops here if it differs.
    ASSERT_EQ(frame.Width(), 540);
    ASSERT_EQ(frame.Height(), 960);

    const Rgba8 red{255, 0, 0, 255}, black{0, 0, 0, 255}, blue{0, 0, 255, 255};
    // Samples the gauge by angle and distance from its centre. Angles run clockwise from straight
    // up, so sine gives x and cosine gives y.
    auto polar = [&](float clockwiseFromUp, float radius) {
        float a = clockwiseFromUp * kDegToRad;
        return Rgba8(At(static_cast<int>(270 + radius * std::sin(a)),
                        static_cast<int>(630 + radius * std::cos(a))));
    };
    EXPECT_TRUE(Near(polar(20, 60), red));
    EXPECT_TRUE(Near(polar(100, 60), red));
    // This and the next sample lie 10 degrees on either side of the sweep's end at 135; the larger
    // radius of 80 keeps them about 14 pixels clear of the edge.
    EXPECT_TRUE(Near(polar(125, 80), red));
    EXPECT_TRUE(Near(polar(145, 80), black)) << "past the sweep";
    EXPECT_TRUE(Near(polar(200, 60), black));
    EXPECT_TRUE(Near(polar(340, 60), black)) << "before the start, anticlockwise of twelve";
    EXPECT_TRUE(Near(At(320, 680), blue)) << "the higher canvas draws on top";
    // Just right of the blue square and about 76 degrees round, so still within the sweep.
    EXPECT_TRUE(Near(At(350, 650), red));

    // The label's box is 300×75 pixels around (270, 280): glyphs light part of it, and only it.
    int lit = 0, litOutside = 0;
    // The scanned area extends beyond the label's box on each side but stays below the gauge,
    // whose lower edge is at y 530. Only near-white pixels count, so neither red nor blue could
    // add to the totals.
    for (int y = 200; y < 360; ++y) {
        for (int x = 60; x < 480; ++x) {
            Rgba8 p = At(x, y);
            bool bright = p.r > 200 && p.g > 200 && p.b > 200;
            bool inside = x >= 120 && x < 420 && y >= 242 && y < 318;
            (inside ? lit : litOutside) += bright ? 1 : 0;
        }
    }
    // At least 2 percent of the box, 450 pixels, must be lit: a low bar that does not depend on
    // the exact glyph shapes.
    EXPECT_GT(lit, 300 * 75 / 50) << "glyphs present";
    EXPECT_EQ(litOutside, 0);
}

TEST_F(RenderedUi, AFrontWorldLayerPassesBetweenTheLowerAndTheUpperCanvases) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    eye.AddComponent<Camera>().SetOrthographicSize(5.0f);  // 96 pixels per unit
    // Places a square of 2 world units, which is 192 pixels at this camera size, in the given
    // sorting layer.
    auto square = [&](Vec3 at, Color color, int layer) {
        GameObject& o = scene.CreateObject("square");
        o.GetTransform().SetPosition(at);
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.SetSprite(render->Pictures().RoundedRect(64, 64, 0.0f));
        sprite.SetSize({2.0f, 2.0f});
        sprite.SetColor(color);
        sprite.SetSortingLayer(layer);
    };
    square({0, 0, 0}, {0, 1, 0, 1}, 1);  // falling: centred on (270, 480)
    square({0, 3, 0}, {1, 1, 1, 1}, 0);  // the field: centred on (270, 768)
    GameObject& hud = Canvas(10);
    Element(hud, {0, 0}, {1080, 1920}).AddComponent<ui::Image>().SetColor({1, 0, 0, 1});
    GameObject& panel = Canvas(20);
    Element(panel, {200, 0}, {200, 200}).AddComponent<ui::Image>().SetColor({0, 0, 1, 1});
    render->SetFrontLayer(1, 1);
    // The hud's order 10 is below the split value and the panel's 20 is at it, so the green square
    // on layer 1 is drawn between the two.
    ui->SplitOverlay(*render, 20, 2);

    host.RunFrame();
    frame = render->GetRenderer().CaptureFrame();
    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Covered by the full-screen hud and the green square but left of the panel, which starts at x
    // 320.
    EXPECT_TRUE(Near(At(240, 480), green)) << "the front layer covers the lower canvas";
    EXPECT_TRUE(Near(At(370, 480), blue)) << "and passes under the upper one";
    // The white square is centred here but sits on layer 0, so the hud hides it.
    EXPECT_TRUE(Near(At(270, 768), red)) << "the rest of the world stays under every canvas";
    EXPECT_TRUE(Near(At(30, 30), red));
}

}  // namespace
}  // namespace engine::ui::test
