// The opacity and colour tweens on the engine's own renderers and UI graphics.

#include "framework/tweens/EngineColorTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/TweenManager.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {
namespace {

using engine::Color;

/// Builds the parts on an object; returns the colour the fade should drive and the colour that
/// must stay as it was.
struct Parts {
    // Reads the live component on each call. The builders capture components by reference, so
    // these functions must not be called after the object is gone.
    std::function<Color()> driven;
    // Where an object has no second part to watch, this returns the constant kStart and the
    // comparison holds trivially.
    std::function<Color()> untouched;
};

struct EngineCase {
    std::string name;
    // Run inside the test body, because the case list is built before the test's scene and its
    // objects exist.
    std::function<Parts(engine::GameObject&)> build;
};

// Full opacity leaves room to fade down, and the three different channels would reveal a swapped
// or lost one.
const Color kStart{0.2f, 0.4f, 0.6f, 1.0f};

std::vector<EngineCase> EngineCases() {
    return {
        {"SpriteRenderer",
         [](engine::GameObject& o) {
             auto& s = o.AddComponent<engine::SpriteRenderer>();
             s.SetColor(kStart);
             return Parts{[&s] { return s.Color(); }, [] { return kStart; }};
         }},
        {"MaterialColor",
         [](engine::GameObject& o) {
             auto& r = o.AddComponent<engine::MaterialRenderer>();
             auto shared = std::make_shared<engine::Material>("shared");
             shared->SetColor(kStart);
             // Set after the colour, so the renderer starts from kStart. The second function below
             // holds its own pointer to the shared material and can still read it after the fade.
             r.SetSharedMaterial(shared);
             // The fade recolours the renderer's own copy, never the shared material.
             return Parts{[&r] { return r.GetMaterial().Color(); },
                          [shared] { return shared->Color(); }};
         }},
        {"WorldText",
         [](engine::GameObject& o) {
             auto& t = o.AddComponent<engine::WorldText>();
             t.SetColor(kStart);
             return Parts{[&t] { return t.Color(); }, [] { return kStart; }};
         }},
        {"ImageWithCanvasRenderer",
         [](engine::GameObject& o) {
             auto& image = o.AddComponent<engine::ui::Image>();
             auto& canvas = o.AddComponent<engine::ui::CanvasRenderer>();
             image.SetColor(kStart);
             // The canvas renderer supplies just an opacity here, so it is wrapped in white; the
             // test looks at nothing but the alpha of the driven colour.
             return Parts{[&canvas] { return Color(1, 1, 1, canvas.GetAlpha()); },
                          [&image] { return image.GetColor(); }};
         }},
        {"TextAlone",
         [](engine::GameObject& o) {
             // With no canvas renderer beside it, the text's own colour is what fades.
             auto& text = o.AddComponent<engine::ui::Text>();
             text.SetColor(kStart);
             return Parts{[&text] { return text.GetColor(); }, [] { return kStart; }};
         }},
    };
}

class EngineFadeTest : public TweenScene, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineFadeTest, FadesToTheDestinationAndLeavesTheRestAlone) {
    auto& object = Make("faded");
    Parts parts = GetParam().build(object);
    // Taken before the tween is created, since creating one may already write to the object.
    const Color before = parts.untouched();
    runner.DoLinearAlphaTween(object, 0.25f, 0.2f);
    // The fade lasts 12 frames, and frame 4 shows 3 of them. A canvas fading in a straight line is
    // then at 0.8125, while a sprite, whose fade compounds, is near 0.68, so the checks give
    // bounds that suit both.
    Frames(4);
    EXPECT_LT(parts.driven().a, 1.0f);
    EXPECT_GT(parts.driven().a, 0.25f);
    // Frame 14 is past the end at frame 12, where the destination is set exactly; that is why the
    // opacity can be compared without a tolerance.
    Frames(10);
    EXPECT_EQ(parts.driven().a, 0.25f);
    EXPECT_EQ(parts.untouched(), before);
}

INSTANTIATE_TEST_SUITE_P(Components, EngineFadeTest, ::testing::ValuesIn(EngineCases()),
                         [](const auto& info) { return info.param.name; });

using EngineTweenTest = TweenScene;

TEST_F(EngineTweenTest, MaterialWithoutMainColourIsNotFaded) {
    auto& object = Make("mesh");
    // No material is assigned, and the one the renderer returns has no main colour. The last check
    // makes sure that the fade did not add that property.
    auto& renderer = object.AddComponent<engine::MaterialRenderer>();
    auto tween = runner.DoLinearAlphaTween(object, 0.0f, 1.0f);
    Frames(1);
    EXPECT_TRUE(tween->IsFinished()) << "nothing to fade ends at once";
    EXPECT_FALSE(renderer.GetMaterial().HasColor(engine::Material::kColor));
}

TEST_F(EngineTweenTest, ColourTweenTintsSpriteAndCanvasRenderer) {
    auto& root = Make("root");
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    auto& label = Make("label", &root);
    // Gives the label a graphic beside its canvas renderer; the tint is expected on the renderer.
    label.AddComponent<engine::ui::Text>();
    auto& canvas = label.AddComponent<engine::ui::CanvasRenderer>();
    sprite.SetColor({1, 0, 0, 1});
    const Color dest{0, 0, 1, 0.5f};
    runner.DoColorTween(&EaseFunction::Linear, root, dest, 0.5f);
    // The 30 frames are exactly the 0.5 s of the tween, so both parts hold the destination itself,
    // whatever colour each of them started from.
    Frames(30);
    EXPECT_EQ(sprite.Color(), dest);
    EXPECT_EQ(canvas.GetColor(), dest);
}

}  // namespace
}  // namespace Vellum::Tweens::testing
