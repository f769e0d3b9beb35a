/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle on the screen,
 * and back. A table drives the placement test at two screen sizes; the other tests cover parent
 * resizing, moves made through the Transform, new elements, hit testing and SetSize. Most of them
 * set properties, call ForceUpdateCanvases so that the layout is applied without running a frame,
 * and then read positions in screen pixels with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine::ui::test {
namespace {

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    RectF expected;  // screen pixels
};

// The parent is 400×200, centred on a reference-sized canvas: it spans x 340..740, y 860..1060.
const std::vector<RectCase> kRectCases = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
    {"bottom_left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {350, 880, 100, 50}},
    {"top_right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {630, 990, 100, 50}},
    {"stretch_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {350, 880, 380, 160}},
    {"top_band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {340, 1030, 400, 30}},
    {"partial_stretch",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0, 0.5f},
     {10, 40},
     {5, 0},
     {445, 940, 210, 40}},
};

class RectTransformTable : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

// Axis-aligned box around the four world corners. Taking minima and maxima makes it independent of
// the order in which the corners come.
RectF Bounds(const RectTransform& rect) {
    auto c = rect.WorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (Vec2 p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ExpectRectNear(RectF actual, RectF expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_P(RectTransformTable, AnchorsPivotAndSizePlaceTheRectangle) {
    const RectCase& c = GetParam();
    GameObject& canvas = MakeCanvas();
    GameObject& parent = MakeElement("parent", canvas, {0, 0}, {400, 200});
    GameObject& child = scene.CreateObject("child", &parent.GetTransform());
    auto& rect = child.AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchoredPosition);
    ui->ForceUpdateCanvases();

    ExpectRectNear(Bounds(rect), c.expected);
    // Reading the value back shows that the layout pass did not rewrite it while placing the
    // element.
    EXPECT_NEAR(rect.AnchoredPosition().x, c.anchoredPosition.x, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition().y, c.anchoredPosition.y, 1e-4f);

    // Half the screen halves everything about the canvas centre.
    ui->SetScreenSize({540, 960});
    ui->ForceUpdateCanvases();
    RectF e = c.expected;
    ExpectRectNear(Bounds(rect), {e.x * 0.5f, e.y * 0.5f, e.width * 0.5f, e.height * 0.5f});
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformTable, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, AnchoredPositionHoldsWhenTheParentResizes) {
    GameObject& canvas = MakeCanvas();
    // Scaling by height alone keeps the scale at 1 when only the width changes below, so the
    // corner's shift comes from the parent's new size and nothing else.
    canvas.GetComponent<Canvas>()->SetMatchWidthOrHeight(1.0f);
    GameObject& panel = scene.CreateObject("panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>().StretchToParent();
    GameObject& corner = MakeElement("corner", panel, {0, 0}, {100, 100});
    auto& rect = *corner.GetComponent<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({-10, -20});
    ui->ForceUpdateCanvases();
    // With pivot (1, 1) the position is the element's own top-right corner: 1080 - 10 and 1920 -
    // 20.
    EXPECT_EQ(corner.GetTransform().Position().XY(), Vec2(1070, 1900));

    ui->SetScreenSize({720, 1920});  // narrower, same height: scale stays 1
    ui->ForceUpdateCanvases();
    EXPECT_EQ(corner.GetTransform().Position().XY(), Vec2(710, 1900));
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(-10, -20));
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject& canvas = MakeCanvas();
    GameObject& e = MakeElement("e", canvas, {100, 50}, {10, 10});
    // Settles the element at (640, 1010) first, so that the move below is a change made after a
    // finished layout.
    ui->ForceUpdateCanvases();
    auto& rect = *e.GetComponent<RectTransform>();
    // As a tween would: through the Transform, in world (screen) units.
    e.GetTransform().SetPosition({540 + 130, 960 + 40, 0});
    ui->ForceUpdateCanvases();
    // The second update has to take the new offset from the canvas centre as the anchored
    // position; placing from the old (100, 50) would send the element back to (640, 1010).
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(130, 40));
    EXPECT_EQ(e.GetTransform().Position().XY(), Vec2(670, 1000)) << "layout must not undo it";
}

TEST_F(UiFixture, NewElementsReadTheirLocalPositionAsAnchoredPosition) {
    GameObject& canvas = MakeCanvas();
    GameObject& e = scene.CreateObject("e", &canvas.GetTransform());
    auto& rect = e.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});  // bottom-left of the canvas
    rect.SetPivot({0, 0});
    ui->ForceUpdateCanvases();
    // No anchored position was set, so the fresh local position of zero is taken as a zero offset
    // from the anchor, the bottom-left corner, and not as the canvas centre at (540, 960).
    EXPECT_EQ(e.GetTransform().Position().XY(), Vec2(0, 0));
}

TEST_F(UiFixture, ContainsScreenPointFollowsRotationAndScale) {
    GameObject& canvas = MakeCanvas();
    GameObject& e = MakeElement("e", canvas, {0, 0}, {200, 20});
    e.GetTransform().SetLocalEulerAngles({0, 0, 90});
    e.GetTransform().SetLocalScale({2, 1, 1});
    ui->ForceUpdateCanvases();
    auto& rect = *e.GetComponent<RectTransform>();
    // Rotated a quarter turn and stretched: 400 tall, 20 wide around the centre.
    EXPECT_TRUE(rect.ContainsScreenPoint(Screen({0, 190})));
    EXPECT_TRUE(rect.ContainsScreenPoint(Screen({9, -190})));
    // Inside if only the scale were applied, since the box would then reach 200 units sideways;
    // the rotation leaves just 10.
    EXPECT_FALSE(rect.ContainsScreenPoint(Screen({150, 0})));
    EXPECT_FALSE(rect.ContainsScreenPoint(Screen({0, 210})));
    // No canvas update follows, so the hit test has to use the Transform as it is now.
    e.GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rect.ContainsScreenPoint(Screen({0, 0}))) << "a flattened element hits nothing";
}

TEST_F(UiFixture, SetSizeAccountsForStretchedAnchors) {
    GameObject& canvas = MakeCanvas();
    GameObject& parent = MakeElement("parent", canvas, {0, 0}, {400, 200});
    GameObject& child = scene.CreateObject("child", &parent.GetTransform());
    auto& rect = child.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0.5f, 1});
    rect.SetSize({150, 180});
    // The anchors span half of the parent's 400 and its full 200, so the delta is 150 - 200 = -50
    // and 180 - 200 = -20.
    EXPECT_EQ(rect.SizeDelta(), Vec2(-50, -20));
    EXPECT_EQ(rect.Size(), Vec2(150, 180));
}

}  // namespace
}  // namespace engine::ui::test
