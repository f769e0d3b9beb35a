#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/PictureGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

// For the names of the cases: googletest finds it beside WindowSettings.
void PrintTo(const WindowSettings& s, std::ostream* out);
void PrintTo(const WindowSettings& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

namespace {

/// What a frame's backdrop is made of: a tinted gradient over the whole view, a translucent panel
/// and a frame ring, as a game's theme draws them, and one sprite in front.
struct Scenery {
    Color clear{0.05f, 0.06f, 0.15f, 1.0f};
    Color tint{0.9f, 0.9f, 1.0f, 1.0f};
    Color panelColor{0.55f, 0.6f, 1.0f, 0.3f};
    Vec2 panelCentre{540.0f, 1000.0f};
    bool panelRounder = false;
};

/// Pixels that differ between two frames of the same size, with the first one for the message.
std::string Differences(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            if (count++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + first;
}

/// Two renderers of the same size: one draws the scenery as a backdrop, the other as plain
/// pictures, so every frame of the first must equal the second's pixel for pixel.
class Backdrop : public ::testing::TestWithParam<WindowSettings> {
protected:
    void SetUp() override {
        baked = Window::Create(GetParam());
        plain = Window::Create(GetParam());
        ASSERT_TRUE(baked && plain);
        gradient = pictures.LinearGradient(4, 256, Color(0.7f, 0.7f, 0.76f), Color::White());
        panel = pictures.RoundedRect(256, 512, 28.0f);
        rounder = pictures.RoundedRect(256, 512, 60.0f);
        ring = pictures.RoundedRect(256, 512, 28.0f, 3.0f);
        front = pictures.Disc(64);
    }

    void Draw(Renderer& r, bool asBackdrop, const std::function<void(Renderer&)>& inside = {}) {
        r.BeginFrame(scenery.clear, Color::Black());
        if (asBackdrop) r.BeginBackdrop();
        r.SetView(r.CanvasMap());
        SpriteDraw d;
        d.position = {540.0f, 960.0f};
        d.size = {1080.0f, 1920.0f};
        d.color = scenery.tint;
        r.DrawPicture(gradient, d);
        d.position = scenery.panelCentre;
        d.size = {1000.0f, 1500.0f};
        d.color = scenery.panelColor;
        r.DrawPicture(scenery.panelRounder ? rounder : panel, d);
        if (inside) inside(r);
        d.size = {1020.0f, 1530.0f};
        d.color = Color(0.3f, 0.7f, 1.0f, 0.25f);
        r.DrawPicture(ring, d);
        if (asBackdrop) r.EndBackdrop();
        d.position = {300.0f, 400.0f};
        d.size = {200.0f, 200.0f};
        d.color = Color(1.0f, 0.4f, 0.4f, 0.8f);
        r.DrawPicture(front, d);
    }

    /// The frame of both renderers; fails when they differ.
    void ExpectSameFrame(const char* step) {
        Draw(baked->GetRenderer(), true);
        Draw(plain->GetRenderer(), false);
        EXPECT_EQ(Differences(baked->GetRenderer().CaptureFrame(true),
                              plain->GetRenderer().CaptureFrame(true)),
                  "")
            << step;
    }

    std::unique_ptr<Window> baked, plain;
    PictureGenerator pictures;
    Picture gradient, panel, rounder, ring, front;
    Scenery scenery;
};

TEST_P(Backdrop, LooksTheSameAndIsBakedOnlyWhenItChanges) {
    struct Step {
        const char* name;
        std::function<void(Scenery&, Renderer&, Renderer&)> change;
        bool bakes;
    };
    const std::vector<Step> steps = {
        {"first frame", [](Scenery&, Renderer&, Renderer&) {}, true},
        {"same again", [](Scenery&, Renderer&, Renderer&) {}, false},
        {"theme tint", [](Scenery& s, Renderer&, Renderer&) { s.tint = Color(1, 0.8f, 0.7f); },
         true},
        {"same tint again", [](Scenery&, Renderer&, Renderer&) {}, false},
        {"panel colour", [](Scenery& s, Renderer&, Renderer&) { s.panelColor.a = 0.55f; }, true},
        {"panel moved by a shake",
         [](Scenery& s, Renderer&, Renderer&) { s.panelCentre.x += 7.5f; }, true},
        {"other picture", [](Scenery& s, Renderer&, Renderer&) { s.panelRounder = true; }, true},
        {"clear colour", [](Scenery& s, Renderer&, Renderer&) { s.clear = Color(0.2f, 0, 0); },
         true},
        {"content resized",
         [](Scenery&, Renderer& a, Renderer& b) {
             a.SetContentAspect(0.5f);
             b.SetContentAspect(0.5f);
         },
         true},
        {"same size again", [](Scenery&, Renderer&, Renderer&) {}, false},
    };
    std::uint64_t bakes = 0;
    for (const Step& step : steps) {
        step.change(scenery, baked->GetRenderer(), plain->GetRenderer());
        ExpectSameFrame(step.name);
        if (step.bakes) ++bakes;
        EXPECT_EQ(baked->GetRenderer().BackdropBakes(), bakes) << step.name;
    }
    EXPECT_EQ(baked->GetRenderer().BackdropCopies(), steps.size());
    EXPECT_EQ(plain->GetRenderer().BackdropBakes(), 0u);
}

TEST_P(Backdrop, OtherDrawsInsideItEndItWhereTheyAre) {
    // A fill between the panel and the ring: the ring must still cover it.
    auto fill = [](Renderer& r) { r.FillRect({100, 500, 880, 300}, Color(0.1f, 0.8f, 0.2f, 1)); };
    for (int frame = 0; frame < 2; ++frame) {
        Draw(baked->GetRenderer(), true, fill);
        Draw(plain->GetRenderer(), false, fill);
        EXPECT_EQ(Differences(baked->GetRenderer().CaptureFrame(true),
                              plain->GetRenderer().CaptureFrame(true)),
                  "");
    }
    EXPECT_EQ(baked->GetRenderer().BackdropCopies(), 2u);
}

TEST_P(Backdrop, OpenedAfterOtherDrawsItDrawsAsItComes) {
    Renderer& r = baked->GetRenderer();
    auto late = [this](Renderer& target, bool asBackdrop) {
        target.BeginFrame(scenery.clear, Color::Black());
        target.SetView(target.CanvasMap());
        target.FillRect({0, 0, 1080, 400}, Color(1, 1, 0, 1));
        if (asBackdrop) target.BeginBackdrop();
        SpriteDraw d;
        d.position = {540.0f, 960.0f};
        d.size = {1080.0f, 1920.0f};
        d.color = Color(1, 1, 1, 0.5f);
        target.DrawPicture(gradient, d);
        if (asBackdrop) target.EndBackdrop();
    };
    late(r, true);
    late(plain->GetRenderer(), false);
    EXPECT_EQ(Differences(r.CaptureFrame(true), plain->GetRenderer().CaptureFrame(true)), "");
    EXPECT_EQ(r.BackdropBakes(), 0u);
    EXPECT_EQ(r.BackdropCopies(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Backdrop,
    ::testing::Values(HeadlessWindow(540, 960),
                      // Bars on both sides: the content starts away from the output's corner.
                      HeadlessWindow(1000, 1000),
                      // Bars above and below, and a size whose scale is not a round number.
                      HeadlessWindow(333, 777)),
    [](const ::testing::TestParamInfo<WindowSettings>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(InvisibleTriangles, AreSkippedUnlessTheirBlendStillChangesPixels) {
    auto window = Window::Create(WindowSettings{
        .width = 100, .height = 100, .backend = RenderBackend::Headless, .contentAspect = 0.0f});
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    const std::vector<Vertex> quad = {{{10, 10}, Color(1, 0, 0, 0), {0, 0}},
                                      {{90, 10}, Color(1, 0, 0, 0), {1, 0}},
                                      {{90, 90}, Color(1, 0, 0, 0), {1, 1}},
                                      {{10, 90}, Color(1, 0, 0, 0), {0, 1}}};
    const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
    struct Case {
        BlendMode blend;
        int triangles;
    };
    for (Case c : {Case{BlendMode::Alpha, 0}, Case{BlendMode::Additive, 0},
                   Case{BlendMode::Multiply, 2}, Case{BlendMode::None, 2}}) {
        r.BeginFrame(Color(0.5f, 0.5f, 0.5f, 1.0f));
        r.DrawTriangles(nullptr, quad, indices, c.blend);
        r.Flush();
        EXPECT_EQ(r.Stats().triangles, c.triangles) << static_cast<int>(c.blend);
    }
}

}  // namespace
}  // namespace engine
