// Objects that follow the theme: which target is painted, what happens to its alpha, the extras
// of score images and labels, and objects that arrive after start-up. Shape marks too.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ColorScience.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "skins/ShapeMark.h"
#include "skins/ShapeMarks.h"
#include "skins/SkinnableObject.h"
#include "tests/skins/SelectionFixture.h"

namespace hexfall::testing {
namespace {

// Builds small scenes around a SkinnableObject or ShapeMark, equips themes through SkinSelection
// and reads the colours back from the components. The parameterised tests run the same two checks
// on every kind of target, described by the Target table; the rest cover single rules. Objects
// have to be registered before StartScene, which builds them, runs a frame and equips theme 0.
// After that a test changes the selection and reads the result, running another frame where the
// object updates per frame.
constexpr engine::Color OWN{0.25f, 0.5f, 0.75f, 0.3f};

/// One kind of target: how to put it on an object and how to read its colour back.
struct Target {
    std::string name;
    // Adds the component, gives it OWN and points the matching field of the SkinnableObject at it.
    std::function<void(engine::GameObject&, SkinnableObject&)> attach;
    // Looks the component up on the object again, so it needs no pointer from attach.
    std::function<engine::Color(engine::GameObject&)> read;
};

// The member pointer selects the SkinnableObject field and also fixes the component type C. That
// lets Text and CanvasLabel share ui::Text while filling different fields.
template <class C, class Set, class Get>
Target MakeTarget(std::string name, C* SkinnableObject::*slot, Set set, Get get) {
    // The lambdas capture by value because they run long after this function has returned.
    return {name,
            [slot, set](engine::GameObject& o, SkinnableObject& s) {
                // The object owns the component; the skin only gets its address.
                C& c = o.AddComponent<C>();
                set(c, OWN);
                s.*slot = &c;
            },
            [get](engine::GameObject& o) { return get(*o.GetComponent<C>()); }};
}

// Tests address this list by index, so a new entry also needs the upper end of the Range below
// raised, or it would never be tested.
std::vector<Target> Targets() {
    using namespace engine;
    return {
        MakeTarget(
            "Camera", &SkinnableObject::cam, [](Camera& c, Color v) { c.SetBackgroundColor(v); },
            [](Camera& c) { return c.BackgroundColor(); }),
        MakeTarget(
            "Sprite", &SkinnableObject::renderer, [](SpriteRenderer& c, Color v) { c.SetColor(v); },
            [](SpriteRenderer& c) { return c.Color(); }),
        MakeTarget(
            "Image", &SkinnableObject::image, [](ui::Image& c, Color v) { c.SetColor(v); },
            [](ui::Image& c) { return c.GetColor(); }),
        MakeTarget(
            "Outline", &SkinnableObject::outline,
            [](ui::Outline& c, Color v) { c.SetEffectColor(v); },
            [](ui::Outline& c) { return c.EffectColor(); }),
        MakeTarget(
            "Shadow", &SkinnableObject::shadow, [](ui::Shadow& c, Color v) { c.SetEffectColor(v); },
            [](ui::Shadow& c) { return c.EffectColor(); }),
        MakeTarget(
            "Text", &SkinnableObject::text, [](ui::Text& c, Color v) { c.SetColor(v); },
            [](ui::Text& c) { return c.GetColor(); }),
        MakeTarget(
            "CanvasLabel", &SkinnableObject::textProUI, [](ui::Text& c, Color v) { c.SetColor(v); },
            [](ui::Text& c) { return c.GetColor(); }),
        MakeTarget(
            "WorldLabel", &SkinnableObject::textPro, [](WorldText& c, Color v) { c.SetColor(v); },
            [](WorldText& c) { return c.Color(); }),
    };
}

// Joins the scene fixture with an int parameter, the index into Targets(). Plain TEST_F tests use
// the same class, but must not call GetParam, as they have no parameter.
class Skinnable : public SelectionFixture, public ::testing::WithParamInterface<int> {
protected:
    /// Adds an object with a skinnable component during the scene's build.
    void AddSkinnable(std::function<void(engine::GameObject&, SkinnableObject&)> make) {
        // The earlier builder is copied into the new one, so repeated calls add up and run in call
        // order. Capturing extraBuild itself by reference would make it call itself without end.
        auto previous = extraBuild;
        extraBuild = [previous, make](engine::Scene& s) {
            if (previous) previous(s);
            engine::GameObject& o = s.CreateObject("Skinnable");
            auto& skin = o.AddComponent<SkinnableObject>();
            make(o, skin);
        };
    }
    // Valid only after StartScene: AddSkinnable merely stores the builder, and the object doesn't
    // exist until the scene is built.
    engine::GameObject& Object() { return *scene.FindObject("Skinnable"); }
};

// Colour comes from the theme, alpha from the target. The fixture's themes have alpha 0.9 and OWN
// has 0.3, so a copied theme alpha would show at once.
TEST_P(Skinnable, TakesTheSlotColourAndKeepsTheTargetsAlpha) {
    const Target target = Targets()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(target.name);
    AddSkinnable([&](engine::GameObject& o, SkinnableObject& s) {
        s.colorType = ColorType::COLOR_TEXT;
        target.attach(o, s);
    });
    StartScene();
    EXPECT_EQ(target.read(Object()), ThemeData(0).Get(ColorType::COLOR_TEXT).WithAlpha(OWN.a));
    // Green is 0.1 * (id + 1), so it must go from 0.1 to 0.3 here. Theme 2 is locked in the
    // fixture, yet the object follows whatever is selected.
    selection->SelectTheme(ThemeData(2));
    EXPECT_EQ(target.read(Object()), ThemeData(2).Get(ColorType::COLOR_TEXT).WithAlpha(OWN.a));
}

// The skin's own colour replaces the slot, but not its alpha: (0.9, 0.1, 0.2, 1.0) on a target
// with alpha 0.3 must read (0.9, 0.1, 0.2, 0.3), and changing the theme must not disturb it.
TEST_P(Skinnable, NoneKeepsItsOwnColourWithTheTargetsAlpha) {
    const Target target = Targets()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(target.name);
    const engine::Color own{0.9f, 0.1f, 0.2f, 1.0f};
    AddSkinnable([&](engine::GameObject& o, SkinnableObject& s) {
        s.colorType = ColorType::NONE;
        s.color = own;
        target.attach(o, s);
    });
    StartScene();
    selection->SelectTheme(ThemeData(1));
    EXPECT_EQ(target.read(Object()), own.WithAlpha(OWN.a));
}

// The end is exclusive: indices 0 to 7, one for each of the eight entries in Targets().
INSTANTIATE_TEST_SUITE_P(EveryTarget, Skinnable, ::testing::Range(0, 8));

using SkinnableRules = Skinnable;

// With both cam and image set, the camera wins and the image must keep OWN in full. The
// SkinnableRules alias gives these unparameterised tests a suite name of their own.
TEST_F(SkinnableRules, OnlyTheFirstTargetInOrderIsPainted) {
    AddSkinnable([](engine::GameObject& o, SkinnableObject& s) {
        s.colorType = ColorType::COLOR_BG;
        s.cam = &o.AddComponent<engine::Camera>();
        s.image = &o.AddComponent<engine::ui::Image>();
        s.image->SetColor(OWN);
    });
    StartScene();
    EXPECT_EQ(Object().GetComponent<engine::Camera>()->BackgroundColor().r,
              ThemeData(0).Get(ColorType::COLOR_BG).r);
    EXPECT_EQ(Object().GetComponent<engine::ui::Image>()->GetColor(), OWN);
}

// Three skins use COLOR_TEXT_SCORE, but their outlines must take COLOR_TEXT. Unlike a main target,
// an outline here takes the theme's alpha as well: 0.9, and not the 0.3 it started with.
TEST_F(SkinnableRules, ScoreImageOutlineAndLabelOutlinesTakeTheTextColourWithItsAlpha) {
    AddSkinnable([](engine::GameObject& o, SkinnableObject& s) {
        s.colorType = ColorType::COLOR_TEXT_SCORE;
        s.image = &o.AddComponent<engine::ui::Image>();
        // Not assigned to the skin's outline field: the skin has to find it on the object by
        // itself.
        o.AddComponent<engine::ui::Outline>().SetEffectColor(OWN);
        // World is created before Canvas under the same parent; the checks below rely on that
        // order when they read Children()[0] and Children()[1].
        engine::GameObject& world = o.GetScene().CreateObject("World", &o.GetTransform());
        auto& worldSkin = world.AddComponent<SkinnableObject>();
        worldSkin.colorType = ColorType::COLOR_TEXT_SCORE;
        worldSkin.textPro = &world.AddComponent<engine::WorldText>();
        engine::GameObject& canvas = o.GetScene().CreateObject("Canvas", &o.GetTransform());
        auto& canvasSkin = canvas.AddComponent<SkinnableObject>();
        canvasSkin.colorType = ColorType::COLOR_TEXT_SCORE;
        canvasSkin.textProUI = &canvas.AddComponent<engine::ui::Text>();
        canvas.AddComponent<engine::ui::Outline>();
    });
    StartScene();
    const engine::Color text = ThemeData(0).Get(ColorType::COLOR_TEXT);
    ASSERT_LT(text.a, 1.0f);  // so that "all four channels" shows
    EXPECT_EQ(Object().GetComponent<engine::ui::Outline>()->EffectColor(), text);
    engine::GameObject& world = Object().GetTransform().Children()[0]->GetGameObject();
    // A world label has no Outline component here; its outline colour is a property of the font
    // material.
    EXPECT_EQ(world.GetComponent<engine::WorldText>()->FontMaterial().GetColor(
                  SkinnableObject::OUTLINE_COLOR),
              text);
    engine::GameObject& canvas = Object().GetTransform().Children()[1]->GetGameObject();
    EXPECT_EQ(canvas.GetComponent<engine::ui::Outline>()->EffectColor(), text);
}

// The sprite is created after the last SelectTheme call, so no later change of theme can paint it.
// It has to pick up the current selection on its own.
TEST_F(SkinnableRules, ObjectMadeAfterStartUpShowsTheCurrentThemeOnItsFirstFrame) {
    themes[1]->isLocked = false;
    StartScene();
    selection->SelectTheme(ThemeData(1));
    engine::SpriteRenderer* sprite = nullptr;
    // A second Build on the running scene, without another bootstrapper.
    scene.Build([&](engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("Late");
        sprite = &o.AddComponent<engine::SpriteRenderer>();
        sprite->SetColor(OWN);
        auto& skin = o.AddComponent<SkinnableObject>();
        skin.colorType = ColorType::COLOR_BALL_2;
        skin.renderer = sprite;
    });
    host.RunFrame();
    // Theme 1 has green 0.2 where theme 0 has 0.1, so falling back to the default theme would fail
    // here. The alpha is still the sprite's own 0.3.
    EXPECT_EQ(sprite->Color(), ThemeData(1).Get(ColorType::COLOR_BALL_2).WithAlpha(OWN.a));
}

TEST_F(SkinnableRules, ObjectWithoutTargetSaysSo) {
    auto sink = std::make_shared<engine::MemorySink>();
    // Must be in place before StartScene, because the error is logged while the scene is built and
    // started.
    engine::ScopedLogSink scoped(sink);
    // The empty builder leaves every target field unset.
    AddSkinnable([](engine::GameObject&, SkinnableObject&) {});
    StartScene();
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Skinnable : Empty"));
}

// Walks one bubble through themes, colours and the player's switch. Each step is followed by
// RunFrame, because the mark catches up with its source during a frame and not at the moment of
// the change.
TEST_F(SkinnableRules, ShapeMarksFollowTheBubbleColourOnlyInAThemeThatAsksForThem) {
    themes[1]->isLocked = false;
    themes[1]->shapeMarks = true;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* markSprite = nullptr;
    // Sets extraBuild directly, since the bubble carries a ShapeMark and no SkinnableObject. The
    // sprite pointers are captured by reference and stay null until StartScene runs this.
    extraBuild = [&](engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("Bubble");
        body = &o.AddComponent<engine::SpriteRenderer>();
        engine::GameObject& m = s.CreateObject("Mark", &o.GetTransform());
        markSprite = &m.AddComponent<engine::SpriteRenderer>();
        auto& mark = m.AddComponent<ShapeMark>();
        mark.source = body;
        mark.mark = markSprite;
    };
    StartScene();
    const Theme& marked = ThemeData(1);
    // The colour is already one of theme 1's while theme 0 is equipped, so selecting theme 1 below
    // is the only change between the hidden and the visible mark.
    body->SetColor(marked.Get(ColorType::COLOR_BALL_3));
    host.RunFrame();
    EXPECT_FALSE(markSprite->Enabled());  // theme 0 has no marks

    selection->SelectTheme(ThemeData(1));
    host.RunFrame();
    EXPECT_TRUE(markSprite->Enabled());
    EXPECT_EQ(markSprite->Sprite(), ShapeMarkPicture(MarkShape::SQUARE));
    // The shape depends on the slot the colour matches: the third ball colour gives the square,
    // the second the triangle and, further down, the first the circle.
    body->SetColor(marked.Get(ColorType::COLOR_BALL_2));
    host.RunFrame();
    EXPECT_EQ(markSprite->Sprite(), ShapeMarkPicture(MarkShape::TRIANGLE));
    // A flash to white keeps the mark of the bubble's colour.
    body->SetColor(engine::Color::White());
    // White matches no ball colour of the theme, so the last shape found has to be kept.
    host.RunFrame();
    EXPECT_EQ(markSprite->Sprite(), ShapeMarkPicture(MarkShape::TRIANGLE));

    selection->SelectTheme(ThemeData(0));
    host.RunFrame();
    EXPECT_FALSE(markSprite->Enabled());

    // The player's switch shows them with any theme, in the tone that reads on the colour.
    const Theme& plain = ThemeData(0);
    // The bubble is still white from the flash, so it first needs a colour that theme 0 knows.
    body->SetColor(plain.Get(ColorType::COLOR_BALL_1));
    selection->SetShapeMarksForAll(true);
    host.RunFrame();
    EXPECT_TRUE(markSprite->Enabled());
    EXPECT_EQ(markSprite->Sprite(), ShapeMarkPicture(MarkShape::CIRCLE));
    // Alpha is set to 1 before comparing, so only the tone is checked and the mark may be
    // translucent.
    EXPECT_EQ(markSprite->Color().WithAlpha(1.0f),
              engine::ReadableTone(plain.Get(ColorType::COLOR_BALL_1)));
    // With the switch off the theme decides again, and theme 0 doesn't ask for marks.
    selection->SetShapeMarksForAll(false);
    host.RunFrame();
    EXPECT_FALSE(markSprite->Enabled());
}

}  // namespace
}  // namespace hexfall::testing
