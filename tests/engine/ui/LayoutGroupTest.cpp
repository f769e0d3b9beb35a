/*
 * Checks where horizontal and vertical layout groups put their children and how large they make
 * them. A table of cases feeds one parameterised test, which builds a container with a group, adds
 * the children, runs a frame and compares world corners with expected rectangles. A separate test
 * covers inactive and ignored children and a group nested in another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui::test {
namespace {

// What one child brings to the layout. Its sizeDelta counts on an axis the group does not control;
// min and preferred go to its LayoutElement, where -1 stands for no request.
struct ChildSpec {
    Vec2 sizeDelta;
    Vec2 min{-1, -1};
    Vec2 preferred{-1, -1};
};

/// Rectangle measured from the container's top-left corner: x right, y down.
struct TopLeftRect {
    float left, top, width, height;
};

// One row of the table. The expected list runs parallel to children and needs an entry for each of
// them, because the test indexes both with the same counter.
struct LayoutCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    Padding padding;
    float spacing;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    Vec2 container;
    std::vector<ChildSpec> children;
    std::vector<TopLeftRect> expected;
};

// Padding reads left, right, top, bottom. In the centred row the content is 50 + 10 + 70 = 130
// wide, so it starts at (400 - 130) / 2 = 135, while each child is centred vertically by its own
// height: (300 - 20) / 2 = 140. Expansion shares spare room equally: 400 - 120 = 280 gives each
// child 140 on top of its preferred 50 or 70. The squeezed row has 100 for minimums of 50 and
// preferred widths of 170, so each child gets 50/120 of the way up: 20 + 60 * 50/120 = 45 and 30 +
// 60 * 50/120 = 55.
const std::vector<LayoutCase> kLayoutCases = {
    {"row_upper_left_padded",
     false,
     TextAnchor::UpperLeft,
     {5, 0, 5, 0},
     10,
     false,
     false,
     false,
     false,
     {400, 300},
     {{{50, 20}}, {{70, 30}}},
     {{5, 5, 50, 20}, {65, 5, 70, 30}}},
    {"row_centred_block",
     false,
     TextAnchor::MiddleCenter,
     {},
     10,
     false,
     false,
     false,
     false,
     {400, 300},
     {{{50, 20}}, {{70, 30}}},
     {{135, 140, 50, 20}, {195, 135, 70, 30}}},
    {"row_expands_preferred_widths",
     false,
     TextAnchor::UpperLeft,
     {},
     0,
     true,
     true,
     true,
     false,
     {400, 300},
     {{{0, 0}, {-1, -1}, {50, 20}}, {{0, 0}, {-1, -1}, {70, 30}}},
     {{0, 0, 190, 20}, {190, 0, 210, 30}}},
    {"column_expands_both",
     true,
     TextAnchor::UpperLeft,
     {},
     0,
     true,
     true,
     true,
     true,
     {400, 300},
     {{{0, 0}, {-1, -1}, {50, 20}}, {{0, 0}, {-1, -1}, {70, 30}}},
     {{0, 0, 400, 145}, {0, 145, 400, 155}}},
    {"column_lower_right",
     true,
     TextAnchor::LowerRight,
     {0, 10, 0, 10},
     5,
     false,
     false,
     false,
     false,
     {400, 300},
     {{{50, 20}}, {{70, 30}}},
     {{340, 235, 50, 20}, {320, 260, 70, 30}}},
    {"row_squeezed_toward_minimum",
     false,
     TextAnchor::UpperLeft,
     {},
     0,
     true,
     false,
     false,
     false,
     {100, 300},
     {{{0, 10}, {20, -1}, {80, -1}}, {{0, 10}, {30, -1}, {90, -1}}},
     {{0, 0, 45, 10}, {45, 0, 55, 10}}},
};

class LayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, PlacesChildren) {
    const LayoutCase& c = GetParam();
    GameObject& canvas = MakeCanvas();
    GameObject& box = MakeElement("box", canvas, {0, 0}, c.container);
    // Held through the base class, so the settings below are written once for both directions.
    LayoutGroup* group = nullptr;
    if (c.vertical) {
        group = &box.AddComponent<VerticalLayoutGroup>();
    } else {
        group = &box.AddComponent<HorizontalLayoutGroup>();
    }
    group->SetChildAlignment(c.alignment);
    group->SetPadding(c.padding);
    group->SetSpacing(c.spacing);
    group->SetChildControlWidth(c.controlWidth);
    group->SetChildControlHeight(c.controlHeight);
    group->SetChildForceExpandWidth(c.expandWidth);
    group->SetChildForceExpandHeight(c.expandHeight);
    std::vector<RectTransform*> rects;
    for (std::size_t i = 0; i < c.children.size(); ++i) {
        const ChildSpec& wanted = c.children[i];
        GameObject& child = MakeElement("child" + std::to_string(i), box, {0, 0}, wanted.sizeDelta);
        // Values go in even when they are -1, so a case can leave one axis open and set the other,
        // as the squeezed row does with its widths.
        auto& e = child.AddComponent<LayoutElement>();
        e.SetMinWidth(wanted.min.x);
        e.SetMinHeight(wanted.min.y);
        e.SetPreferredWidth(wanted.preferred.x);
        e.SetPreferredHeight(wanted.preferred.y);
        rects.push_back(child.GetComponent<RectTransform>());
    }
    host.RunFrame();

    // The box is centred on a 1080×1920 screen, so a 400 wide one starts at x 340. World y grows
    // upwards while the expected top grows downwards, hence the swapped subtraction for the
    // vertical offset.
    float containerLeft = 540.0f - c.container.x * 0.5f;
    float containerTop = 960.0f + c.container.y * 0.5f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        auto corners = rects[i]->WorldCorners();  // bottom-left, top-left, top-right, ...
        EXPECT_NEAR(corners[1].x - containerLeft, c.expected[i].left, 1e-3f);
        EXPECT_NEAR(containerTop - corners[1].y, c.expected[i].top, 1e-3f);
        EXPECT_NEAR(corners[2].x - corners[1].x, c.expected[i].width, 1e-3f);
        EXPECT_NEAR(corners[1].y - corners[0].y, c.expected[i].height, 1e-3f);
    }
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, which the name
// field of each case has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, LayoutSkipsInactiveAndIgnoredChildrenAndSizesNestedGroups) {
    GameObject& canvas = MakeCanvas();
    GameObject& row = MakeElement("row", canvas, {0, 0}, {400, 100});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    // With expansion on, the row's spare width would be shared out and the column would no longer
    // measure exactly what it asked for.
    h.SetChildForceExpandWidth(false);
    h.SetChildForceExpandHeight(false);
    h.SetChildControlWidth(true);
    MakeElement("a", row, {0, 0}, {50, 10}).AddComponent<LayoutElement>().SetPreferredWidth(50);
    GameObject& hidden = MakeElement("hidden", row, {0, 0}, {10, 10});
    // If the hidden child counted, its 999 would overfill the 400 wide row and squeeze or push
    // away the others.
    hidden.AddComponent<LayoutElement>().SetPreferredWidth(999);
    hidden.SetActive(false);
    GameObject& ignored = MakeElement("ignored", row, {0, 0}, {10, 10});
    ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    // A nested column asks for the sum of its children.
    GameObject& column = MakeElement("column", row, {0, 0}, {0, 0});
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.SetPadding({3, 4, 0, 0});
    v.SetChildForceExpandWidth(false);  // else it would ask for the row's spare room too
    MakeElement("c1", column, {0, 0}, {30, 10});
    MakeElement("c2", column, {0, 0}, {60, 10});
    host.RunFrame();

    // Across a column the widest child decides: 60 plus the paddings 3 and 4 gives 67. The
    // children have no LayoutElement, so their own sizes are what counts.
    EXPECT_FLOAT_EQ(v.PreferredSize(0), 67.0f);
    auto corners = column.GetComponent<RectTransform>()->WorldCorners();
    // The row's left edge is at 540 - 200 = 340, and a takes the first 50 units.
    EXPECT_NEAR(corners[1].x - 340.0f, 50.0f, 1e-3f) << "placed right after a";
    EXPECT_NEAR(corners[2].x - corners[1].x, 67.0f, 1e-3f);
    // The row controls widths, yet an ignored child keeps the size it was given.
    EXPECT_EQ(ignored.GetComponent<RectTransform>()->SizeDelta(), Vec2(10, 10));
}

}  // namespace
}  // namespace engine::ui::test
