#include "engine/input/ViewMapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

TEST(WindowToGameView, MapsThroughDensityAndLetterbox) {
    // A 600×960 window on a screen of double density, content 1080×1920 centred with 60-pixel
    // bars left and right.
    Letterbox box{{600, 960}, {1200, 1920}, {60, 0}, {1080, 1920}};
    struct Case {
        Vec2 window, view;
    };
    const std::vector<Case> cases = {
        {{30, 960}, {0, 0}},       // bottom-left corner of the content
        {{570, 0}, {1080, 1920}},  // top-right corner
        {{300, 480}, {540, 960}},  // centre
        {{0, 480}, {-60, 960}},    // on the left bar: outside the content
    };
    for (const Case& c : cases) {
        Vec2 v = WindowToGameView(c.window, box);
        EXPECT_FLOAT_EQ(v.x, c.view.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(v.y, c.view.y) << c.window.x << "," << c.window.y;
    }
    EXPECT_EQ(WindowToGameView({5, 5}, Letterbox{}), Vec2(0, 0));
}

}  // namespace
}  // namespace engine::test
