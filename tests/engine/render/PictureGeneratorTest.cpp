/*
 * Checks the shapes, gradients and icons a PictureGenerator makes by probing the alpha and colour
 * of chosen pixels, and by comparing covered area with geometry. It also pins down the laziness
 * underneath: a request returns a Picture that knows its size, its pixels are drawn when first
 * read, and equal requests share a cache entry. The last tests cover the Image arithmetic, namely
 * rounding to bytes and halving. Image rows count down from the top, so row 0 is the upper edge.
 */
#include "engine/render/PictureGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PixelProbe.h"

namespace engine {
namespace {

int Alpha(const Picture& p, int x, int y) {
    return p.GetImage().At(x, y).a;
}

// Averages alpha as a fraction from 0 to 1, so a half-covered rim pixel counts as half a pixel.
// The image must have pixels, or the division is 0 / 0.
double Coverage(const Image& image) {
    double sum = 0.0;
    for (Rgba8 p : image.Pixels()) sum += p.a / 255.0;
    return sum / static_cast<double>(image.Width() * image.Height());
}

TEST(PictureGenerator, DiscIsSolidInsideClearOutsideAndSoftOnTheRim) {
    PictureGenerator gen;
    Picture disc = gen.Disc(64);
    ASSERT_EQ(disc.Width(), 64);
    EXPECT_EQ(Alpha(disc, 32, 32), 255);
    EXPECT_EQ(Alpha(disc, 0, 0), 0);
    EXPECT_EQ(Alpha(disc, 63, 63), 0);
    // Along the rim some pixels are partly covered: that is the anti-aliasing.
    int partial = 0;
    for (Rgba8 p : disc.GetImage().Pixels())
        if (p.a > 10 && p.a < 245) ++partial;
    // The rim is about 3.14 × 64 = 201 pixels long, so 60 is a loose lower bound that a hard-edged
    // disc would still miss.
    EXPECT_GT(partial, 60);
    // A disc as wide as its square covers π/4 of it, about 0.785.
    EXPECT_NEAR(Coverage(disc.GetImage()), 3.14159 / 4.0, 0.01);
    // Shapes are white so that a sprite's colour tints them.
    EXPECT_EQ(disc.GetImage().At(32, 32), (Rgba8{255, 255, 255, 255}));
}

TEST(PictureGenerator, RingIsHollowWithItsBandOnTheRim) {
    PictureGenerator gen;
    // The outer radius is 50 and the band 10, so it covers distances 40 to 50 from the centre. Row
    // 5 is about 45 away and row 15 about 35.
    Picture ring = gen.Ring(100, 10.0f);
    EXPECT_EQ(Alpha(ring, 50, 50), 0);
    EXPECT_EQ(Alpha(ring, 50, 5), 255);  // inside the band at the top
    EXPECT_EQ(Alpha(ring, 50, 15), 0);   // just inside the band
}

TEST(PictureGenerator, RoundedRectBorderAndCorners) {
    PictureGenerator gen;
    Picture filled = gen.RoundedRect(80, 40, 12.0f);
    EXPECT_EQ(Alpha(filled, 40, 20), 255);
    EXPECT_EQ(Alpha(filled, 0, 0), 0);     // the corner is cut
    EXPECT_EQ(Alpha(filled, 40, 0), 255);  // the edge is straight
    // The fourth argument turns the filled shape into a frame of that thickness: row 1 lies in the
    // 4-pixel border, the middle is empty.
    Picture framed = gen.RoundedRect(80, 40, 12.0f, 4.0f);
    EXPECT_EQ(Alpha(framed, 40, 20), 0);
    EXPECT_EQ(Alpha(framed, 40, 1), 255);
}

TEST(PictureGenerator, HexagonOrientation) {
    PictureGenerator gen;
    Picture pointy = gen.Hexagon(100, true);
    Picture flat = gen.Hexagon(100, false);
    // A pointy-top hexagon reaches the top edge at the middle but not at the side's middle.
    EXPECT_GT(Alpha(pointy, 50, 1), 128);
    // With corners 50 pixels from the centre, the flat sides are 50 × 0.866 = 43.3 away, so they
    // stop near x = 6.7 and column 1 is clear.
    EXPECT_EQ(Alpha(pointy, 1, 50), 0);
    EXPECT_GT(Alpha(flat, 1, 50), 128);
    EXPECT_EQ(Alpha(flat, 50, 1), 0);
}

TEST(PictureGenerator, GradientsRunBetweenTheirColours) {
    PictureGenerator gen;
    Color bottom = Color::FromBytes(200, 20, 20), top = Color::FromBytes(20, 20, 200);
    // At 90 degrees the gradient runs upward, so the first colour belongs to the last row and the
    // second to row 0.
    Picture up = gen.LinearGradient(8, 128, bottom, top, 90.0f);
    EXPECT_LE(test::ColorDistance(up.GetImage().At(4, 127), Rgba8::FromColor(bottom)), 4);
    EXPECT_LE(test::ColorDistance(up.GetImage().At(4, 0), Rgba8::FromColor(top)), 4);
    Rgba8 mid = up.GetImage().At(4, 64);
    // Half way between 200 and 20 is 110. One row changes the value by about 180 / 128 = 1.4, so
    // the tolerance allows a few rows of offset.
    EXPECT_NEAR(mid.r, 110, 6);
    EXPECT_NEAR(mid.b, 110, 6);

    Picture radial = gen.RadialGradient(64, Color::White(), Color::Black());
    EXPECT_GT(radial.GetImage().At(32, 32).r, 240);
    EXPECT_LT(radial.GetImage().At(0, 32).r, 10);
}

TEST(PictureGenerator, GlowFadesFromTheCentreToNothing) {
    PictureGenerator gen;
    Picture glow = gen.Glow(64);
    // Starts above the highest alpha, 255, so the first sample passes; after that equal neighbours
    // are allowed but a rise is not.
    int last = 256;
    for (int x = 32; x < 64; x += 4) {
        int a = Alpha(glow, x, 32);
        EXPECT_LE(a, last) << x;
        last = a;
    }
    EXPECT_GT(Alpha(glow, 32, 32), 240);
    EXPECT_EQ(Alpha(glow, 63, 32), 0);
}

TEST(PictureGenerator, SameRequestSamePicture) {
    PictureGenerator gen;
    EXPECT_EQ(gen.Disc(32), gen.Disc(32));
    EXPECT_FALSE(gen.Disc(32) == gen.Disc(33));
    EXPECT_FALSE(gen.Icon(IconKind::Play, 32) == gen.Icon(IconKind::Pause, 32));
    // Six requests were made, but three of them were Disc(32), which leaves four different ones.
    EXPECT_EQ(gen.CachedCount(), 4u);
    gen.ClearCache();
    EXPECT_EQ(gen.CachedCount(), 0u);
}

TEST(PictureGenerator, OutOfRangeSizesAreClamped) {
    PictureGenerator gen;
    EXPECT_EQ(gen.Disc(0).Width(), 1);
    EXPECT_EQ(gen.Disc(-5).Width(), 1);
    EXPECT_EQ(gen.RoundedRect(10, 10, 1e9f).Width(), 10);
    // A negative band width must still give a usable picture; what it looks like is left open.
    EXPECT_FALSE(gen.Ring(10, -1.0f).Empty());
}

class IconShapes : public ::testing::TestWithParam<IconKind> {};

TEST_P(IconShapes, DrawnInsideItsSquareWithSoftEdges) {
    PictureGenerator gen;
    Picture icon = gen.Icon(GetParam(), 96);
    const Image& image = icon.GetImage();
    double coverage = Coverage(image);
    // The two bounds catch an icon that came out blank or nearly so, and one that fills its
    // square.
    EXPECT_GT(coverage, 0.08) << IconName(GetParam());
    EXPECT_LT(coverage, 0.75) << IconName(GetParam());
    // The outermost ring of pixels stays clear: nothing is cut by the picture's edge.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(image.At(i, 0).a, 0);
        EXPECT_EQ(image.At(i, 95).a, 0);
        EXPECT_EQ(image.At(0, i).a, 0);
        EXPECT_EQ(image.At(95, i).a, 0);
    }
    int partial = 0;
    for (Rgba8 p : image.Pixels())
        if (p.a > 10 && p.a < 245) ++partial;
    EXPECT_GT(partial, 20) << IconName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, IconShapes,
                         ::testing::Values(IconKind::Play, IconKind::Pause, IconKind::Star,
                                           IconKind::Check, IconKind::Cross, IconKind::Arrow,
                                           IconKind::Speaker, IconKind::SoundOn, IconKind::SoundOff,
                                           IconKind::Music, IconKind::Gear, IconKind::Trophy,
                                           IconKind::Lock, IconKind::Home, IconKind::Retry,
                                           IconKind::Heart, IconKind::Plus, IconKind::Leaderboard,
                                           IconKind::Menu, IconKind::Grid, IconKind::Video,
                                           IconKind::Palette, IconKind::TimesTwo),
                         [](const auto& info) { return std::string(IconName(info.param)); });

TEST(PictureGenerator, IconsDifferFromEachOther) {
    // A copy-paste slip in the icon table would draw two kinds the same.
    PictureGenerator gen;
    std::vector<IconKind> kinds = {IconKind::SoundOn, IconKind::SoundOff, IconKind::Speaker,
                                   IconKind::Play,    IconKind::Video,    IconKind::Cross,
                                   IconKind::Plus,    IconKind::TimesTwo};
    // Starting j at i + 1 compares each pair once: 8 × 7 / 2 = 28 pairs.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            const Image& a = gen.Icon(kinds[i], 48).GetImage();
            const Image& b = gen.Icon(kinds[j], 48).GetImage();
            int differ = 0;
            // Both icons are 48 pixels square, so index k is the same spot in both. Requiring a
            // gap above 128 keeps slight edge differences from counting.
            for (std::size_t k = 0; k < a.Pixels().size(); ++k)
                if (std::abs(a.Pixels()[k].a - b.Pixels()[k].a) > 128) ++differ;
            EXPECT_GT(differ, 40) << IconName(kinds[i]) << " vs " << IconName(kinds[j]);
        }
    }
}

TEST(Picture, DrawnOnFirstReadOnlyWithItsSizeKnownBefore) {
    int draws = 0;
    Picture lazy(3, 2, [&] {
        ++draws;
        return Image(3, 2, Rgba8{1, 2, 3, 4});
    });
    EXPECT_EQ(lazy.Width(), 3);
    EXPECT_EQ(lazy.Height(), 2);
    EXPECT_FALSE(lazy.Empty());
    EXPECT_FALSE(lazy.Drawn());
    EXPECT_EQ(draws, 0);
    // The counter is shared by all pictures in the process, so the test compares with its value
    // beforehand instead of with zero.
    const std::uint64_t before = Picture::DrawnCount();
    Picture copy = lazy;  // a handle to the same picture: drawn once for both
    EXPECT_EQ(copy.GetImage().At(2, 1), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(lazy.GetImage().At(0, 0), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(lazy.Drawn());
    EXPECT_EQ(Picture::DrawnCount(), before + 1);
    // A drawing of the wrong size is refused whole: users laid it out at the size it promised.
    Picture wrong(4, 4, [] { return Image(2, 2, Rgba8{9, 9, 9, 9}); });
    // The promised 4 × 4 size holds, and the pixels are default ones, with nothing kept of the 2 ×
    // 2 drawing.
    EXPECT_EQ(wrong.GetImage().Width(), 4);
    EXPECT_EQ(wrong.GetImage().At(0, 0), Rgba8{});
}

TEST(Picture, DroppedPixelsAreDrawnAgainTheSameOnlyForADrawnPicture) {
    // The drawing function captures this counter by reference and may run again after a drop, so
    // the counter has to outlive the picture.
    int draws = 0;
    Picture lazy(2, 2, [&] {
        ++draws;
        return Image(2, 2, Rgba8{5, 6, 7, 8});
    });
    EXPECT_EQ(lazy.GetImage().At(1, 1), (Rgba8{5, 6, 7, 8}));
    const std::uint64_t before = Picture::DrawnCount();
    lazy.DropPixels();
    // Dropping does not turn the picture back into an undrawn one, and does not redraw by itself;
    // the next read does.
    EXPECT_TRUE(lazy.Drawn());
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(lazy.GetImage().At(0, 0), (Rgba8{5, 6, 7, 8}));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(Picture::DrawnCount(), before) << "counted once, as a picture made";
    // A picture given its pixels has nothing to draw them again with: it keeps them.
    Picture given(Image(2, 2, Rgba8{1, 1, 1, 1}));
    given.DropPixels();
    EXPECT_EQ(given.GetImage().At(1, 0), (Rgba8{1, 1, 1, 1}));
}

TEST(PictureGenerator, DrawsNothingUntilAPictureIsRead) {
    PictureGenerator gen;
    const std::uint64_t before = Picture::DrawnCount();
    Picture disc = gen.Disc(32);
    Picture icon = gen.Icon(IconKind::Star, 40);
    Picture gradient = gen.LinearGradient(4, 64, Color::White(), Color::Black());
    EXPECT_EQ(Picture::DrawnCount(), before);
    EXPECT_EQ(icon.Width(), 40);
    EXPECT_EQ(gradient.Height(), 64);
    EXPECT_EQ(disc.GetImage().At(16, 16).a, 255);
    // Asking for sizes drew nothing, so the disc is the one picture counted.
    EXPECT_EQ(Picture::DrawnCount(), before + 1);
}

TEST(Image, UnitToByteRoundsLikeLround) {
    // Every float step near the half-way points, where an added 0.5 would round up wrongly.
    for (int level = 0; level < 256; ++level) {
        // Level 127 gives 127.5 / 255 = 0.5, which lround takes up to 128, while the floats just
        // below must stay at 127.
        float v = (static_cast<float>(level) + 0.5f) / 255.0f;
        for (int step = 0; step < 64; ++step) {
            v = std::nextafter(v, 0.0f);
        }
        // The loop above stepped 64 floats down, so 128 steps up cover both sides of the half-way
        // point. The target 2.0 lies above the tested values, which keeps the direction upward.
        for (int step = 0; step < 128; ++step, v = std::nextafter(v, 2.0f)) {
            // Level 255 starts at 255.5 / 255, just over 1, so the expected value needs the same
            // clamp.
            const long expected = std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            ASSERT_EQ(UnitToByte(v), expected) << v;
        }
    }
    EXPECT_EQ(UnitToByte(-3.0f), 0);
    EXPECT_EQ(UnitToByte(7.0f), 255);
}

TEST(Image, DownsampleKeepsEdgesFromDarkening) {
    Image image(2, 2, Rgba8{255, 255, 255, 0});
    image.Set(0, 0, {255, 0, 0, 255});
    Image half = image.Downsampled();
    ASSERT_EQ(half.Width(), 1);
    // The transparent white neighbours must not pull red toward pink or black.
    EXPECT_EQ(half.At(0, 0), (Rgba8{255, 0, 0, 64}));
    // Odd sizes round up: 5 becomes 3 and 3 becomes 2, so the last row and column are not lost.
    EXPECT_EQ(Image(5, 3).Downsampled().Width(), 3);
    EXPECT_EQ(Image(5, 3).Downsampled().Height(), 2);
}

}  // namespace
}  // namespace engine
