// What the UI records for drawing: order, colours and opacity, effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine::ui::test {
namespace {

// Names in the order the commands were recorded, so the first is drawn first and ends up at the
// back.
std::vector<std::string> DrawnNames(const UIDrawList& list) {
    std::vector<std::string> names;
    for (const UIDrawCommand& c : list.Commands())
        names.push_back(c.source ? c.source->GetGameObject().Name() : "?");
    return names;
}

// Gives the first command g recorded, or null if it drew nothing. The result points into the list,
// so look it up again after BuildDrawList.
const UIDrawCommand* CommandOf(const UIDrawList& list, const Graphic& g) {
    for (const UIDrawCommand& c : list.Commands()) {
        if (c.source == &g) return &c;
    }
    return nullptr;
}

TEST_F(UiFixture, DrawingFollowsHierarchyThenSortingOrder) {
    GameObject& top = MakeCanvas("top", 3);
    GameObject& base = MakeCanvas("base", 0);
    MakeImage("t", top, {0, 0}, {10, 10});
    Image& a = MakeImage("a", base, {0, 0}, {10, 10});
    MakeImage("a1", a.GetGameObject(), {0, 0}, {10, 10});
    MakeImage("b", base, {0, 0}, {10, 10});
    // A nested canvas with its own sorting draws as a layer of its own.
    GameObject& overlay = scene.CreateObject("overlay", &base.GetTransform());
    overlay.AddComponent<RectTransform>();
    overlay.AddComponent<Canvas>();
    // Without the override the nested canvas would not be sorted by its own 10, which has to beat
    // the 3 of "top" even though its parent has 0.
    overlay.GetComponent<Canvas>()->SetOverrideSorting(true);
    overlay.GetComponent<Canvas>()->SetSortingOrder(10);
    MakeImage("o", overlay, {0, 0}, {10, 10});

    ui->BuildDrawList();
    // A parent comes before its children and siblings follow in order, so "a1" stays between "a"
    // and "b". "t" was made first but its canvas sorts above the base.
    EXPECT_EQ(DrawnNames(ui->DrawList()), (std::vector<std::string>{"a", "a1", "b", "t", "o"}));

    a.GetTransform().SetAsLastSibling();
    ui->BuildDrawList();
    // Moving "a" takes its child along.
    EXPECT_EQ(DrawnNames(ui->DrawList()), (std::vector<std::string>{"b", "a", "a1", "t", "o"}));
    // Hits are listed front to back, the reverse of drawing, so the last name drawn is the first
    // one hit.
    EXPECT_EQ(ui->RaycastAll(Screen({0, 0})).front()->GetGameObject().Name(), "o");
}

TEST_F(UiFixture, CanvasGroupOpacityMultipliesDownTheHierarchy) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement("panel", canvas, {0, 0}, {100, 100});
    Image& inner = MakeImage("inner", panel, {0, 0}, {50, 50});
    Image& deepest = MakeImage("deepest", inner.GetGameObject(), {0, 0}, {10, 10});
    inner.SetColor({1, 0, 0, 0.8f});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);

    EXPECT_FLOAT_EQ(inner.DrawColor().a, 0.8f * 0.5f * 0.5f);
    // Just the two groups count, 0.5 * 0.5. The 0.8 is the inner image's own colour and does not
    // reach its child.
    EXPECT_FLOAT_EQ(deepest.DrawColor().a, 0.25f);

    auto& isolated = deepest.GetGameObject().AddComponent<CanvasGroup>();
    isolated.SetIgnoreParentGroups(true);
    // Ignoring the parents cuts off both groups above, not merely the nearest, and the new group's
    // own alpha is 1.
    EXPECT_FLOAT_EQ(deepest.DrawColor().a, 1.0f);

    ui->BuildDrawList();
    const UIDrawCommand* cmd = CommandOf(ui->DrawList(), inner);
    ASSERT_NE(cmd, nullptr);
    EXPECT_FLOAT_EQ(cmd->mesh.vertices[0].color.a, 0.2f) << "what is drawn carries it";
}

TEST_F(UiFixture, CanvasRendererAlphaAndTintBelongToTheElementAlone) {
    GameObject& canvas = MakeCanvas();
    Image& parent = MakeImage("parent", canvas, {0, 0}, {100, 100});
    Image& child = MakeImage("child", parent.GetGameObject(), {0, 0}, {10, 10});
    auto& renderer = parent.GetGameObject().AddComponent<CanvasRenderer>();
    renderer.SetAlpha(0.5f);
    renderer.SetColor({1, 0.5f, 1, 1});
    EXPECT_FLOAT_EQ(parent.DrawColor().a, 0.5f);
    EXPECT_FLOAT_EQ(parent.DrawColor().g, 0.5f);
    // Opacity tweens set every element of a subtree themselves; inheriting would square it.
    EXPECT_FLOAT_EQ(child.DrawColor().a, 1.0f);
    // Alpha is held to at most 1.
    renderer.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(renderer.GetAlpha(), 1.0f);
}

TEST_F(UiFixture, ShadowAndOutlineDrawCopiesUnderTheImage) {
    GameObject& canvas = MakeCanvas();
    Image& image = MakeImage("i", canvas, {0, 0}, {100, 100});
    image.SetColor({1, 1, 1, 0.5f});
    auto& shadow = image.GetGameObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({4, -6});
    shadow.SetEffectColor({0, 0, 0, 1});
    ui->BuildDrawList();
    const UIDrawCommand* cmd = CommandOf(ui->DrawList(), image);
    ASSERT_NE(cmd, nullptr);
    // Four vertices for the shadow copy and four for the image. The copy must come first in the
    // mesh, as later triangles are drawn over it.
    ASSERT_EQ(cmd->mesh.vertices.size(), 8u);
    // The image's lower-left corner (-50, -50) moved by the distance (4, -6) is (-46, -56).
    EXPECT_EQ(cmd->mesh.vertices[0].position, Screen({-50 + 4, -50 - 6})) << "shadow first";
    // The effect's alpha of 1 is multiplied by the image's 0.5; otherwise a fading image would
    // leave a solid shadow behind.
    EXPECT_EQ(cmd->mesh.vertices[0].color, (Color{0, 0, 0, 0.5f})) << "fades with the image";
    EXPECT_EQ(cmd->mesh.vertices[4].position, Screen({-50, -50}));

    // A disabled effect adds no copy, so the counts below belong to the outline alone: 5 quads of
    // 4 vertices and 6 indices.
    shadow.SetEnabled(false);
    image.GetGameObject().AddComponent<Outline>().SetEffectDistance({2, 2});
    ui->BuildDrawList();
    cmd = CommandOf(ui->DrawList(), image);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->mesh.vertices.size(), 20u) << "four outline copies, then the image";
    EXPECT_EQ(cmd->mesh.indices.size(), 30u);
}

// A label is recorded as text with a style and not as quads, so its effects go into the style
// instead of copying vertices.
TEST_F(UiFixture, EffectsOnALabelBecomeItsOutlineAndShadow) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("label", canvas, {0, 0}, {300, 80});
    Text& text = o.AddComponent<Text>();
    text.SetText("<color=#FF0000>hi</color> there");
    auto& outline = o.AddComponent<Outline>();
    outline.SetEffectDistance({3, -2});
    outline.SetEffectColor({0, 0, 1, 1});
    TextStyle style = text.Style();
    EXPECT_FLOAT_EQ(style.outlineWidth, 3.0f);
    EXPECT_EQ(style.outlineColor, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(style.maxWidth, 300.0f) << "wraps at the rectangle";

    ui->BuildDrawList();
    const UIDrawCommand* cmd = CommandOf(ui->DrawList(), text);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, UIDrawCommand::Kind::Text);
    // The markup is passed on untouched, for whoever draws the text to interpret.
    EXPECT_EQ(cmd->text, "<color=#FF0000>hi</color> there");
    // The command's transform takes the label's own origin to its place on the screen, here the
    // canvas centre.
    EXPECT_EQ(cmd->toScreen.Apply({0, 0}), Screen({0, 0}));
}

TEST_F(UiFixture, TextEstimateWithoutARendererWrapsAndSkipsTags) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("label", canvas, {0, 0}, {110, 80});
    Text& text = o.AddComponent<Text>();
    text.SetFontSize(20);  // 11 units a character: 10 characters a line
    text.SetText("<b>0123456789abcde</b>");
    // Fifteen characters count, the tags none. The preferred width is that of the unwrapped line,
    // so 165 may exceed the rectangle's 110.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 15 * 11.0f);
    // At 10 characters a line, 15 need two lines, each 24 high for a font size of 20.
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 2 * 24.0f);
}

}  // namespace
}  // namespace engine::ui::test
