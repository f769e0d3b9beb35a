// Where the game's window opens: inside the display's usable area, title bar included, at the
// asked shape, scaled down only when it would not fit.

#include <gtest/gtest.h>

#include "engine/render/Window.h"

namespace engine {
namespace {

struct FitCase {
    const char* name;
    WindowPlacement usable;
    WindowPlacement expected;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensInsideTheUsableArea) {
    const FitCase& c = GetParam();
    const WindowPlacement p = FitWindow(540, 960, c.usable, 40);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_NEAR(static_cast<double>(p.width) / p.height, 540.0 / 960.0, 0.01) << "the shape kept";
    EXPECT_GE(p.y - 40, c.usable.y) << "the title bar inside the usable area";
    EXPECT_LE(p.y + p.height, c.usable.y + c.usable.height);
    EXPECT_GE(p.x, c.usable.x);
    EXPECT_LE(p.x + p.width, c.usable.x + c.usable.width);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        // 1600x900 with a 27-pixel top panel: scaled to the 833 pixels left under the title bar.
        FitCase{"Laptop", {0, 27, 1600, 873}, {566, 67, 468, 833}},
        // Room enough: the asked size, centred under its title bar.
        FitCase{"Tall", {0, 0, 1920, 1200}, {690, 140, 540, 960}},
        // A second display to the right, with its own origin.
        FitCase{"SecondDisplay", {1920, 0, 1080, 1920}, {2190, 500, 540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
