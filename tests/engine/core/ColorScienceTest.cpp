// Colour science against published figures: WCAG contrast, Sharma's CIEDE2000 test pairs, and
// the deficiency simulation's fixed points and its red-green confusion.

#include "engine/core/ColorScience.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorScienceTest, ContrastRatiosOfKnownPairs) {
    struct Case {
        Color a, b;
        float ratio;
    };
    for (const Case& c : {Case{Color::Black(), Color::White(), 21.0f},
                          Case{Color::White(), Color::White(), 1.0f},
                          Case{Color::FromBytes(0x77, 0x77, 0x77), Color::White(), 4.48f},
                          Case{Color::FromBytes(0x00, 0x00, 0xFF), Color::Black(), 2.44f}})
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f);
    EXPECT_EQ(Over(Color(1, 1, 1, 0.5f), Color::Black()).r, 0.5f);
}

TEST(ColorScienceTest, DeltaE2000MatchesSharmasTestData) {
    struct Case {
        Lab x, y;
        float dE;
    };
    for (const Case& c : {Case{{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
                          Case{{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669f},
                          Case{{50.0f, 2.49f, -0.001f}, {50.0f, -2.49f, 0.0009f}, 7.1792f},
                          Case{{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
                          Case{{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f},
                               1.2644f}}) {
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.dE, 0.001f);
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.dE, 0.001f) << "symmetric";
    }
    const Lab white = ToLab(Color::White());
    EXPECT_NEAR(white.l, 100.0f, 0.01f);
    EXPECT_NEAR(white.a, 0.0f, 0.01f);
}

TEST(ColorScienceTest, DeficienciesKeepGreysAndConfuseWhatTheyShould) {
    for (ColorDeficiency d : COLOR_DEFICIENCIES) {
        for (float v : {0.0f, 0.5f, 1.0f}) {
            const Color grey = SimulateDeficiency(Color(v, v, v), d);
            EXPECT_NEAR(grey.r, v, 0.002f) << ColorDeficiencyName(d);
            EXPECT_NEAR(grey.b, v, 0.002f) << ColorDeficiencyName(d);
        }
    }
    // A red and a green of the same lightness fall together for the red-green deficiencies.
    const Color red = Color::FromBytes(0xC0, 0x60, 0x30), green = Color::FromBytes(0x70, 0x80, 0x30);
    EXPECT_GT(DeltaE2000(red, green), 15.0f);
    for (ColorDeficiency d : {ColorDeficiency::PROTAN, ColorDeficiency::DEUTAN})
        EXPECT_LT(DeltaE2000(SimulateDeficiency(red, d), SimulateDeficiency(green, d)), 8.0f)
            << ColorDeficiencyName(d);
}

}  // namespace
}  // namespace engine
