/*
 * Draws through a Renderer and judges the outcome by pixels read back with CaptureFrame, or by its
 * counters for textures, culled draws and cached text. The fixture opens a headless window and
 * begins a frame, so a test can draw at once; a test that needs a clean background again must call
 * BeginFrame itself. Drawing counts y upward while captured images count rows downward, and Row
 * converts between the two. Later tests open their own windows for letterboxing, resizing, extreme
 * values and held-back frames, where the result of Present tells whether a frame was shown.
 */
#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

const Rgba8 kBackground{20, 24, 40, 255};
const Rgba8 kRed{230, 40, 40, 255};
const Rgba8 kWhite{255, 255, 255, 255};

// The process id keeps test processes running side by side from writing over each other's files;
// within one process the name has to differ.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("hexfall_render_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

/// A headless 540×960 target whose view is screen pixels (bottom-left origin).
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Create(HeadlessWindow(540, 960), &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window without checking it. It must come before renderer(), which dereferences the
        // pointer.
        ASSERT_TRUE(window) << error;
        renderer().BeginFrame(kBackground.ToColor());
    }
    Renderer& renderer() { return window->GetRenderer(); }
    /// Top-left image row of a bottom-left screen y.
    static int Row(float screenY) { return 960 - 1 - static_cast<int>(screenY); }

    std::unique_ptr<Window> window;
    PictureGenerator pictures;
};

TEST_F(RendererTest, FillsRectanglesInScreenPixelsWithYUp) {
    renderer().FillRect({100, 200, 50, 40}, kRed.ToColor());
    Image frame = renderer().CaptureFrame();
    ASSERT_EQ(frame.Width(), 540);
    ASSERT_EQ(frame.Height(), 960);
    // Row(220) is 960 − 1 − 220 = 739. The rectangle spans y 200 to 240, which is rows 720 to 759.
    EXPECT_EQ(frame.At(125, Row(220)), kRed);
    EXPECT_EQ(frame.At(125, Row(250)), kBackground);  // above the rect
    EXPECT_EQ(frame.At(95, Row(220)), kBackground);
    // With tolerance 0 the count must be exactly 2000, so an edge that is blended or off by one
    // pixel fails.
    EXPECT_EQ(test::CountNear(frame, 0, 0, 540, 960, kRed, 0), 50 * 40);
}

TEST_F(RendererTest, CanvasViewSpansTheReferenceResolution) {
    // The canvas is twice the screen in each direction, so a point is halved: the rectangle's
    // corner (540, 960) lands on pixel (270, 480). The probes at x = 260 and 280, and at rows 500
    // and 460, sit on either side of those edges.
    renderer().SetView(renderer().CanvasMap());
    renderer().FillRect({0, 0, 540, 960}, kRed.ToColor());  // the lower-left quarter
    Image frame = renderer().CaptureFrame();
    EXPECT_EQ(frame.At(10, 950), kRed);
    EXPECT_EQ(frame.At(260, 500), kRed);
    EXPECT_EQ(frame.At(280, 500), kBackground);
    EXPECT_EQ(frame.At(10, 460), kBackground);
}

TEST_F(RendererTest, AlphaBlendsAndTintsPictures) {
    // Radius 0 gives a plain opaque white rectangle, so the colour and transparency seen on screen
    // come from the tint alone.
    Picture square = pictures.RoundedRect(32, 32, 0.0f);
    SpriteDraw d;
    d.position = {100, 100};
    d.size = {40, 40};
    d.color = Color(1.0f, 0.0f, 0.0f, 0.5f);
    renderer().DrawPicture(square, d);
    Image frame = renderer().CaptureFrame();
    Rgba8 mixed = frame.At(100, Row(100));
    // Half red over the background gives (255 + 20) / 2 = 137 in red, while green falls to 12 and
    // blue to 20.
    EXPECT_NEAR(mixed.r, (255 + kBackground.r) / 2, 3);
    EXPECT_NEAR(mixed.g, kBackground.g / 2, 3);
    EXPECT_NEAR(mixed.b, kBackground.b / 2, 3);
}

TEST_F(RendererTest, RotatedPicturesLandOnTheirPivot) {
    Picture bar = pictures.RoundedRect(64, 16, 0.0f);
    for (bool smooth : {true, false}) {
        // Starts each pass from a clean background; otherwise the bar of the first pass would
        // satisfy the checks of the second.
        renderer().BeginFrame(kBackground.ToColor());
        renderer().SetSmoothRotation(smooth);
        SpriteDraw d;
        d.position = {270, 480};
        d.size = {200, 20};
        d.pivot = {0.0f, 0.5f};  // the left end stays at the position
        d.rotation = 90.0f + 30.0f;
        d.color = kRed.ToColor();
        renderer().DrawPicture(bar, d);
        Image frame = renderer().CaptureFrame();
        // Half way along the bar: 100 px from the pivot at 120° counter-clockwise.
        float x = 270 + 100 * std::cos(120 * kDegToRad), y = 480 + 100 * std::sin(120 * kDegToRad);
        // The cosine of 120° is −0.5 and the sine 0.87, so the probe is near (220, 567), on the
        // middle line of the 20-pixel bar. The opposite point is near (320, 393), where a bar
        // turned the wrong way or about its centre would show.
        EXPECT_LE(test::ColorDistance(frame.At(static_cast<int>(x), Row(y)), kRed), 30) << smooth;
        // The mirrored spot on the other side of the pivot stays empty.
        EXPECT_EQ(frame.At(static_cast<int>(540 - x), Row(960 - y)), kBackground) << smooth;
    }
}

TEST_F(RendererTest, SmallDrawsOfLargePicturesUseReducedCopies) {
    Picture big = pictures.Disc(512);
    SpriteDraw d;
    d.position = {50, 50};
    d.size = {16, 16};
    d.color = kRed.ToColor();
    renderer().DrawPicture(big, d);
    Image frame = renderer().CaptureFrame();
    EXPECT_LE(test::ColorDistance(frame.At(50, Row(50)), kRed), 8);
    // Shrinking 512 to 16 pixels is a factor of 32. Whatever smaller copies that takes, the
    // picture counts as one texture.
    EXPECT_EQ(renderer().TextureCount(), 1u);
}

TEST_F(RendererTest, DrawsOutsideTheScreenAreCulled) {
    Picture disc = pictures.Disc(32);
    SpriteDraw d;
    // A picture 40 wide at x = −500 ends left of −460 at the latest, whichever of its points is
    // the pivot.
    d.position = {-500, 100};
    d.size = {40, 40};
    renderer().DrawPicture(disc, d);
    EXPECT_EQ(renderer().Stats().culled, 1);
    EXPECT_EQ(renderer().TextureCount(), 0u);  // never even uploaded
}

TEST_F(RendererTest, ClipRectsNestAndRestore) {
    renderer().PushClipRect({0, 0, 100, 100});
    renderer().PushClipRect({50, 50, 200, 200});  // only 50..100 of it remains
    // The fill covers the screen, so the red that remains is the shape of the combined clip: 50 ×
    // 50 pixels.
    renderer().FillRect({0, 0, 540, 960}, kRed.ToColor());
    renderer().PopClipRect();
    renderer().PopClipRect();
    // This spot lies outside both clips, so it appears only if the two pops brought back the
    // unclipped state.
    renderer().FillRect({300, 300, 10, 10}, kWhite.ToColor());
    Image frame = renderer().CaptureFrame();
    EXPECT_EQ(test::CountNear(frame, 0, 0, 540, 960, kRed, 0), 50 * 50);
    EXPECT_EQ(frame.At(75, Row(75)), kRed);
    EXPECT_EQ(frame.At(25, Row(25)), kBackground);
    EXPECT_EQ(frame.At(305, Row(305)), kWhite);
}

TEST_F(RendererTest, TrianglesWithBadIndicesDrawNothing) {
    std::vector<Vertex> v = {{{0, 0}, Color::White(), {}},
                             {{100, 0}, Color::White(), {}},
                             {{0, 100}, Color::White(), {}}};
    // Index 7 points past the three vertices. It must be caught before the vertices are read, not
    // after.
    std::vector<std::uint32_t> bad = {0, 1, 7};
    renderer().DrawTriangles(nullptr, v, bad);
    std::vector<std::uint32_t> good = {0, 1, 2};
    Image before = renderer().CaptureFrame();
    EXPECT_EQ(test::CountNear(before, 0, 0, 540, 960, kWhite, 0), 0);
    // Capturing does not end the frame, so drawing goes on in it and the second capture shows the
    // result.
    renderer().DrawTriangles(nullptr, v, good);
    Image after = renderer().CaptureFrame();
    // The triangle's area is 100 × 100 / 2 = 5000 pixels; the margin leaves room for its slanted
    // edge.
    EXPECT_GT(test::CountNear(after, 0, 0, 540, 960, kWhite, 0), 4000);
}

TEST_F(RendererTest, PolylineShowsItsGradient) {
    std::vector<Vec2> points = {{50, 400}, {490, 400}};
    StrokeStyle style;
    style.startWidth = style.endWidth = 12.0f;
    style.startColor = Color(1, 0, 0, 1);
    style.endColor = Color(0, 0, 1, 1);
    renderer().DrawPolyline(points, style);
    Image frame = renderer().CaptureFrame();
    Rgba8 start = frame.At(55, Row(400)), end = frame.At(485, Row(400));
    EXPECT_GT(start.r, 220);
    EXPECT_LT(start.b, 40);
    EXPECT_GT(end.b, 220);
    EXPECT_LT(end.r, 40);
    // The edge is soft: a row at the rim is partly covered.
    Rgba8 rim = frame.At(270, Row(406));
    // Red and blue add up to 60 in the background and to about 255 on a fully covered part of the
    // line. A sum between 80 and 200 therefore means partial cover. The line is 12 wide around y =
    // 400, which puts its rim at 406.
    EXPECT_GT(rim.r + rim.b, kBackground.r + kBackground.b + 20);
    EXPECT_LT(rim.r + rim.b, 200);
}

TEST_F(RendererTest, LabelGlyphsAppearInsideTheirBox) {
    TextStyle style;
    style.fontSize = 48;
    style.color = Color::White();
    TextMetrics m = renderer().MeasureText("Wave 12", style);
    // The ranges are wide because the exact width depends on the font in use.
    EXPECT_GT(m.width, 100.0f);
    EXPECT_LT(m.width, 300.0f);
    EXPECT_GT(m.height, 40.0f);
    renderer().DrawText("Wave 12", {270, 480}, style);
    Image frame = renderer().CaptureFrame();
    int left = static_cast<int>(270 - m.width / 2), right = static_cast<int>(270 + m.width / 2);
    int top = Row(480 + m.height / 2), bottom = Row(480 - m.height / 2);
    // CountNear leaves out its end column and row, hence the + 1 on both.
    int inside = test::CountNear(frame, left, top, right + 1, bottom + 1, kWhite, 40);
    int all = test::CountNear(frame, 0, 0, 540, 960, kWhite, 40);
    EXPECT_GT(inside, 150);
    // Equal counts mean no glyph pixel lies outside the measured box, so measuring and drawing
    // agree on size and on centring by default.
    EXPECT_EQ(inside, all);
}

TEST_F(RendererTest, RichTextColoursOnlyItsSpan) {
    TextStyle style;
    style.fontSize = 60;
    style.horizontalAlign = HorizontalAlign::Left;
    renderer().DrawText("HHHH<color=#FF0000>HHHH</color>", {20, 480}, style);
    // The tags take no room, so the same eight letters without them have the same width. As the
    // letters are identical, the colour changes at exactly half of it.
    TextMetrics all = renderer().MeasureText("HHHHHHHH", style);
    int split = 20 + static_cast<int>(all.width / 2);
    Image frame = renderer().CaptureFrame();
    Rgba8 red{255, 0, 0, 255};
    EXPECT_GT(test::CountNear(frame, 0, 0, split, 960, kWhite, 30), 300);
    // Four pixels on either side of the split are left out, so rounding and soft edges where the
    // spans meet do not count.
    EXPECT_EQ(test::CountNear(frame, 0, 0, split - 4, 960, red, 30), 0);
    EXPECT_GT(test::CountNear(frame, split, 0, 540, 960, red, 30), 300);
    EXPECT_EQ(test::CountNear(frame, split + 4, 0, 540, 960, kWhite, 30), 0);
}

TEST_F(RendererTest, TextAlignmentPlacesTheBoxAroundTheAnchor) {
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        int xFrom, xTo, yFrom, yTo;  // screen quadrant the glyphs must lie in
    };
    // The alignment names the side of the text box that touches the anchor: Left with Bottom makes
    // the text grow to the right and upward from it.
    for (Case c : {Case{HorizontalAlign::Left, VerticalAlign::Bottom, 270, 540, 480, 960},
                   Case{HorizontalAlign::Right, VerticalAlign::Top, 0, 270, 0, 480},
                   Case{HorizontalAlign::Right, VerticalAlign::Bottom, 0, 270, 480, 960}}) {
        renderer().BeginFrame(kBackground.ToColor());
        TextStyle style;
        style.fontSize = 40;
        style.horizontalAlign = c.h;
        style.verticalAlign = c.v;
        renderer().DrawText("Score", {270, 480}, style);
        Image frame = renderer().CaptureFrame();
        int all = test::CountNear(frame, 0, 0, 540, 960, kWhite, 40);
        // The upper y gives the first row and the lower y the last, so they swap places here.
        // Row(960) is −1, which CountNear clamps to 0, and Row(480) + 1 is 480, the row where
        // counting stops.
        int inQuadrant =
            test::CountNear(frame, c.xFrom, Row(c.yTo), c.xTo, Row(c.yFrom) + 1, kWhite, 40);
        EXPECT_GT(all, 100);
        EXPECT_EQ(inQuadrant, all);
    }
}

TEST_F(RendererTest, WrappingBreaksLongLinesAtSpaces) {
    TextStyle style;
    style.fontSize = 30;
    TextMetrics one = renderer().MeasureText("one two three four five", style);
    // Two lines of 0.45 hold about 0.9 of the text, so a third is needed.
    style.maxWidth = one.width * 0.45f;
    TextMetrics wrapped = renderer().MeasureText("one two three four five", style);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, style.maxWidth + 1.0f);
    // The empty line between the two breaks counts as well: a, b, nothing, c.
    EXPECT_EQ(renderer().MeasureText("a\nb\n\nc", TextStyle{}).lineCount, 4);
}

TEST_F(RendererTest, OutlineAndShadowDrawAroundTheGlyphs) {
    TextStyle style;
    style.fontSize = 60;
    style.color = Color::White();
    style.outlineWidth = 4;
    style.outlineColor = Color(0, 1, 0, 1);
    style.shadowColor = Color(0, 0, 1, 1);
    style.shadowOffset = {10, -10};
    renderer().DrawText("O", {270, 480}, style);
    Image frame = renderer().CaptureFrame();
    // White, green and blue differ by 255 in some channel, so with a tolerance of 30 each count
    // sees one layer alone. The shadow's bound is the lowest because the layers above hide part of
    // it.
    EXPECT_GT(test::CountNear(frame, 0, 0, 540, 960, {0, 255, 0, 255}, 30), 100);
    EXPECT_GT(test::CountNear(frame, 0, 0, 540, 960, {0, 0, 255, 255}, 30), 50);
    EXPECT_GT(test::CountNear(frame, 0, 0, 540, 960, kWhite, 30), 100);
}

TEST_F(RendererTest, UnchangedLabelsAreRasterisedOnce) {
    TextStyle style;
    renderer().DrawText("same", {270, 480}, style);
    std::size_t runs = renderer().CachedTextRuns();
    for (int i = 0; i < 5; ++i) {
        renderer().BeginFrame(kBackground.ToColor());
        renderer().DrawText("same", {100.0f + i, 480}, style);
    }
    // The five draws differ in position alone, which must not be part of what identifies a cached
    // run.
    EXPECT_EQ(renderer().CachedTextRuns(), runs);
    renderer().DrawText("other", {270, 480}, style);
    EXPECT_EQ(renderer().CachedTextRuns(), runs + 1);
}

TEST_F(RendererTest, MissingFontFallsBackInsteadOfFailing) {
    // The sink is attached before the fonts are set, so the warnings are caught whether they come
    // from setting the file or from the first draw that needs it.
    auto log = std::make_shared<MemorySink>();
    ScopedLogSink attached(log);
    renderer().SetFontFile(FontStyle::Regular, "/nonexistent/NoSuchFont.ttf");
    renderer().SetFontFile(FontStyle::Bold, "/nonexistent/NoSuchFont-Bold.ttf");
    TextStyle style;
    style.fontSize = 40;
    renderer().DrawText("still here", {270, 480}, style);
    style.fontStyle = FontStyle::Bold;
    renderer().DrawText("bold too", {270, 300}, style);
    Image frame = renderer().CaptureFrame();
    // Each label is looked for in a band of 80 rows around its own y, so one visible label cannot
    // stand in for the other.
    EXPECT_GT(test::CountNear(frame, 0, Row(520), 540, Row(440), kWhite, 40), 100);
    EXPECT_GT(test::CountNear(frame, 0, Row(340), 540, Row(260), kWhite, 40), 100);
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, "/nonexistent/NoSuchFont.ttf"));
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, "/nonexistent/NoSuchFont-Bold.ttf"));
}

TEST_F(RendererTest, UploadLetsALazyPictureGoAndItsLaterDrawsStayTheSame) {
    int draws = 0;
    Picture lazy(16, 16, [&] {
        ++draws;
        return Image(16, 16, kRed);
    });
    SpriteDraw d;
    d.position = {100, 100};
    d.size = {16, 16};
    renderer().DrawPicture(lazy, d);
    // Sends the queued draw, and with it the upload, so that the picture's pixels may be let go
    // before the next read.
    renderer().Flush();
    EXPECT_EQ(draws, 1);
    // The texture has the pixels: reading them again draws them anew, as they were.
    EXPECT_EQ(lazy.GetImage().At(3, 3), kRed);
    // The second drawing shows that the pixels really were dropped after the upload.
    EXPECT_EQ(draws, 2);
    renderer().DrawPicture(lazy, d);
    Image frame = renderer().CaptureFrame();
    EXPECT_EQ(frame.At(100, Row(100)), kRed);
    EXPECT_EQ(draws, 2) << "drawn from the texture, not the pixels";
}

TEST_F(RendererTest, PicturesFreedWhenTheLastHandleGoes) {
    {
        Picture temporary(Image(8, 8, Rgba8{255, 255, 255, 255}), "temporary");
        SpriteDraw d;
        d.position = {100, 100};
        d.size = {8, 8};
        renderer().DrawPicture(temporary, d);
        EXPECT_EQ(renderer().TextureCount(), 1u);
    }
    // Textures are released as frames go by, not when the handle dies, so the test begins plenty
    // of frames before it looks.
    for (int i = 0; i < 240; ++i) renderer().BeginFrame(kBackground.ToColor());
    EXPECT_EQ(renderer().TextureCount(), 0u);
}

TEST(RendererLetterbox, ContentKeepsNineBySixteenWithBars) {
    auto window = Window::Create(HeadlessWindow(1000, 1000));
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    // Nine sixteenths of 1000 is 562.5, which becomes 563 whole pixels.
    EXPECT_EQ(r.ScreenSize().x, 563.0f);
    EXPECT_EQ(r.ScreenSize().y, 1000.0f);
    r.BeginFrame(Color(1, 1, 1, 1), Color(0, 0, 0, 1));
    // Larger than the window itself, so the bars would turn red if drawing were not limited to the
    // content.
    r.FillRect({0, 0, 2000, 2000}, Color(1, 0, 0, 1));  // clipped to the content
    r.Flush();
    RectF content = r.ContentRect();
    // The bars share the remaining 437 pixels, which puts the content's left edge at 218 or 219.
    EXPECT_NEAR(content.x, (1000 - 563) / 2, 1);
    Image frame = r.CaptureFrame();
    EXPECT_EQ(frame.Width(), 563);
    EXPECT_EQ(frame.At(0, 0), (Rgba8{255, 0, 0, 255}));
    // The plain capture returns the content alone; passing true adds the bars around it.
    Image whole = r.CaptureFrame(true);
    ASSERT_EQ(whole.Width(), 1000);
    EXPECT_EQ(whole.At(100, 500), (Rgba8{0, 0, 0, 255}));  // bar
    EXPECT_EQ(whole.At(900, 500), (Rgba8{0, 0, 0, 255}));  // bar
    EXPECT_EQ(whole.At(500, 500), (Rgba8{255, 0, 0, 255}));

    // Without letterboxing the content is the whole output.
    auto full = Window::Create(WindowSettings{
        .width = 300, .height = 200, .backend = RenderBackend::Headless, .contentAspect = 0.0f});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetRenderer().ScreenSize().x, 300.0f);
    EXPECT_EQ(full->GetRenderer().ScreenSize().y, 200.0f);
}

TEST_F(RendererTest, ScreenshotWritesAReadablePng) {
    // Red fills one half only, so a file with its columns mirrored would fail the two probes
    // below.
    renderer().FillRect({0, 0, 270, 960}, kRed.ToColor());
    std::string path = TempPath("shot.png");
    std::string error;
    ASSERT_TRUE(renderer().SaveScreenshot(path, &error)) << error;
    std::optional<Image> loaded = LoadImageFile(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width(), 540);
    EXPECT_EQ(loaded->Height(), 960);
    EXPECT_EQ(loaded->At(100, 500), kRed);
    EXPECT_EQ(loaded->At(400, 500), kBackground);
    std::filesystem::remove(path);

    EXPECT_FALSE(renderer().SaveScreenshot("/nonexistent-dir/x/shot.png", &error));
    // The message has to name the path, so that a failed save can be traced from the log.
    EXPECT_NE(error.find("/nonexistent-dir/x/shot.png"), std::string::npos);
}

TEST(ImageFile, BrokenOrMissingFilesGiveAMessage) {
    std::string error;
    EXPECT_FALSE(LoadImageFile("/nonexistent/picture.png", &error));
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);

    std::string garbage = TempPath("garbage.png");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream out(garbage, std::ios::binary);
        // The first eight bytes are the genuine PNG signature. The file is thus recognised as a
        // PNG and fails later, in decoding.
        out << "\x89PNG\r\n\x1a\n this is not really a png";
    }
    // Cleared so that the message of the previous failure cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(LoadImageFile(garbage, &error));
    EXPECT_FALSE(error.empty());
    // LoadPicture is called without an error string here and reports the failure by returning an
    // empty picture.
    EXPECT_TRUE(LoadPicture(garbage).Empty());
    std::filesystem::remove(garbage);

    EXPECT_FALSE(SavePng(Image(), TempPath("empty.png"), &error));
}

TEST(ImageFile, PngRoundTripKeepsAlpha) {
    Image image(3, 2);
    // A low alpha exposes a save that multiplies colour by alpha: 10 × 40 / 255 rounds to 2, and
    // dividing again gives 13 instead of 10.
    image.Set(0, 0, {10, 20, 30, 40});
    image.Set(2, 1, {250, 128, 0, 255});
    std::string path = TempPath("alpha.png");
    ASSERT_TRUE(SavePng(image, path));
    std::optional<Image> back = LoadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pixels(), image.Pixels());
    Picture picture = LoadPicture(path);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Name(), path);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// With SDL's dummy video driver (as the tests run) a window exists without a display; its
// renderer is the software one drawing to the window surface.
TEST(WindowTest, WindowedRendererLetterboxesAfterAResize) {
    WindowSettings settings;
    settings.backend = RenderBackend::Hardware;
    settings.fitDisplay = false;  // the dummy display is smaller than the window
    std::string error;
    std::unique_ptr<Window> window = Window::Create(settings, &error);
    // A machine without a usable video driver skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no video driver here: " << error;
    EXPECT_FALSE(window->IsHeadless());
    EXPECT_NE(window->Id(), 0u);
    Renderer& r = window->GetRenderer();
    r.BeginFrame(Color(1, 0, 0, 1));
    EXPECT_EQ(r.ScreenSize().x, 540.0f);
    EXPECT_EQ(r.ScreenSize().y, 960.0f);
    ASSERT_TRUE(window->Resize(960, 960));
    // A new frame is begun after the resize, before the sizes are read, so the renderer can take
    // up the new output.
    r.BeginFrame(Color(1, 0, 0, 1));
    EXPECT_EQ(r.ScreenSize().y, 960.0f);
    EXPECT_EQ(r.ScreenSize().x, 540.0f);
    // At height 960 the content is 540 wide, which leaves (960 − 540) / 2 = 210 for each bar.
    EXPECT_EQ(r.ContentRect().x, 210.0f);
    // A click on the content's top-left corner is the screen's top-left; the bars are outside.
    Vec2 corner = window->WindowToScreen({210.0f, 0.0f});
    EXPECT_FLOAT_EQ(corner.x, 0.0f);
    // Window y counts down and screen y counts up, so the top edge, 0, becomes 960.
    EXPECT_FLOAT_EQ(corner.y, 960.0f);
    Vec2 middle = window->WindowToScreen({480.0f, 480.0f});
    EXPECT_FLOAT_EQ(middle.x, 270.0f);
    EXPECT_FLOAT_EQ(middle.y, 480.0f);
    // A point in the left bar gives 100 − 210 = −110. It is not clamped, so a caller can tell that
    // the click missed the content.
    EXPECT_LT(window->WindowToScreen({100.0f, 480.0f}).x, 0.0f);
    r.Present();

    std::unique_ptr<Window> headless = Window::Create(HeadlessWindow(90, 160));
    ASSERT_TRUE(headless);
    // A headless target has a fixed size: Resize reports false and leaves it as it was.
    EXPECT_FALSE(headless->Resize(100, 100));
    EXPECT_EQ(headless->Width(), 90);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Garbage reaching the renderer (a runaway tween, a division by zero upstream) must draw
// something sensible or nothing, never crash or allocate without bound.
TEST(RendererRobustness, ExtremeValuesAreSurvived) {
    auto window = Window::Create(HeadlessWindow(270, 480));
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    PictureGenerator pictures;
    Picture disc = pictures.Disc(64);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    r.BeginFrame(Color::Black());
    // The sprites cover a NaN position, infinite, huge, zero and negative sizes, a NaN rotation,
    // and texture coordinates outside 0 to 1.
    for (SpriteDraw d :
         {SpriteDraw{.position = {nan, 10}}, SpriteDraw{.position = {10, 10}, .size = {inf, inf}},
          SpriteDraw{.position = {10, 10}, .size = {1e7f, 1e7f}, .rotation = 33},
          SpriteDraw{.position = {10, 10}, .size = {0, 0}},
          SpriteDraw{.position = {100, 100}, .size = {-40, -40}, .rotation = nan},
          SpriteDraw{.position = {100, 100}, .size = {40, 40}, .uv = {2, 2, -5, 9}}})
        r.DrawPicture(disc, d);
    TextStyle huge;
    huge.fontSize = 1e9f;
    r.DrawText("big", {100, 100}, huge);
    r.DrawText("nowhere", {nan, nan}, TextStyle{});
    r.DrawText(std::string(20000, 'W'), {0, 100}, TextStyle{});  // wider than any texture
    // The byte FF cannot occur in UTF-8, and C3 announces a second byte that is not there, so the
    // decoder meets bad input both at the start and at the very end.
    r.DrawText("\xff\xfe broken utf-8 \xc3", {100, 200}, TextStyle{});
    std::vector<Vec2> line = {{0, 0}, {1e8f, 1e8f}, {nan, 3}};
    r.DrawPolyline(line, StrokeStyle{.startWidth = 1e6f, .endWidth = inf});
    std::vector<Vertex> v = {
        {{nan, 0}, Color::White(), {}}, {{1, 0}, Color::White(), {}}, {{0, 1}, Color::White(), {}}};
    std::vector<std::uint32_t> i = {0, 1, 2};
    r.DrawTriangles(&disc, v, i);
    r.PushClipRect({nan, nan, inf, -inf});
    r.FillRect({0, 0, 10, 10}, Color::White());
    r.PopClipRect();
    r.PopClipRect();  // one pop too many is ignored
    Image frame = r.CaptureFrame();
    // What the picture shows is left open; reaching this line with a frame of the right size is
    // the pass.
    EXPECT_EQ(frame.Width(), 270);
    r.Present();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RendererRobustness, HugeSpritesAreClippedNotDropped) {
    auto window = Window::Create(HeadlessWindow(270, 480));
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    PictureGenerator pictures;
    // Left half red, right half blue, so the texture mapping survives the clipping too.
    Image split(256, 4, Rgba8{255, 0, 0, 255});
    // Columns 128 to 255 turn blue, so the seam lies exactly at the picture's centre.
    for (int y = 0; y < 4; ++y)
        for (int x = 128; x < 256; ++x) split.Set(x, y, {0, 0, 255, 255});
    Picture halves(split, "halves");
    for (bool smooth : {true, false}) {
        r.SetSmoothRotation(smooth);
        r.BeginFrame(Color::Black());
        SpriteDraw d;
        d.position = {135, 240};
        d.size = {9000, 9000};  // 35 pixels a texel, far beyond the screen on every side
        // A slight turn makes the smooth setting matter, yet tilts the seam by only about 2 pixels
        // over half the screen's height.
        d.rotation = 0.5f;
        r.DrawPicture(halves, d);
        Image frame = r.CaptureFrame();
        // The screen shows the middle of the picture: its left texel on the left, its right
        // texel on the right, nothing left black.
        Rgba8 left = frame.At(20, 240), right = frame.At(250, 240);
        // Both probes are 115 pixels from the seam, a little over 3 texels, so blending between
        // the two colours does not reach them.
        EXPECT_GT(left.r, 150) << smooth;
        EXPECT_LT(left.b, 100) << smooth;
        EXPECT_GT(right.b, 150) << smooth;
        EXPECT_LT(right.r, 100) << smooth;
        // Two opposite corners must be covered too; black there would mean that clipping cut away
        // part of the visible area.
        EXPECT_NE(frame.At(0, 0), (Rgba8{0, 0, 0, 255})) << smooth;
        EXPECT_NE(frame.At(269, 479), (Rgba8{0, 0, 0, 255})) << smooth;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A frame the same as the one on screen is held back; anything that changes the picture is
// shown. Each case draws a first frame, then a second that differs in one way (or not at all).
struct HeldBackCase {
    // Becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    bool shown;  // whether the second frame reaches the screen
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in as arguments.
    void (*second)(Renderer&, PictureGenerator&);
};

// Called twice with the same generator it gives the same frame, since the discs come from that
// generator's cache. It mixes a fill, an upright and a turned picture, and text, so that a case
// can vary one of them.
void DrawScene(Renderer& r, PictureGenerator& pictures) {
    r.FillRect({10, 10, 100, 60}, Color(0.9f, 0.2f, 0.2f, 1.0f));
    r.DrawPicture(pictures.Disc(32), SpriteDraw{.position = {200, 300}, .size = {64, 64}});
    r.DrawPicture(pictures.Disc(32),
                  SpriteDraw{.position = {300, 300}, .size = {64, 64}, .rotation = 30});
    r.DrawText("WAVE 4", {270, 800}, TextStyle{});
}

// Several cases spell out the scene again with one value changed. They must follow any change to
// DrawScene, or they would differ in more than the point they test and pass for the wrong reason.
const HeldBackCase kHeldBackCases[] = {
    {"TheSameFrame", false, [](Renderer& r, PictureGenerator& p) { DrawScene(r, p); }},
    {"AColourChanged", true,
     [](Renderer& r, PictureGenerator& p) {
         DrawScene(r, p);
         // Painted over the red rectangle in the same place, so this frame also has one draw more.
         r.FillRect({10, 10, 100, 60}, Color(0.2f, 0.9f, 0.2f, 1.0f));
     }},
    {"APictureMovedAPixel", true,
     [](Renderer& r, PictureGenerator& p) {
         r.FillRect({10, 10, 100, 60}, Color(0.9f, 0.2f, 0.2f, 1.0f));
         r.DrawPicture(p.Disc(32), SpriteDraw{.position = {201, 300}, .size = {64, 64}});
         r.DrawPicture(p.Disc(32),
                       SpriteDraw{.position = {300, 300}, .size = {64, 64}, .rotation = 30});
         r.DrawText("WAVE 4", {270, 800}, TextStyle{});
     }},
    {"AnotherText", true,
     [](Renderer& r, PictureGenerator& p) {
         r.FillRect({10, 10, 100, 60}, Color(0.9f, 0.2f, 0.2f, 1.0f));
         r.DrawPicture(p.Disc(32), SpriteDraw{.position = {200, 300}, .size = {64, 64}});
         r.DrawPicture(p.Disc(32),
                       SpriteDraw{.position = {300, 300}, .size = {64, 64}, .rotation = 30});
         r.DrawText("WAVE 5", {270, 800}, TextStyle{});
     }},
    {"ATurnedPicture", true,
     [](Renderer& r, PictureGenerator& p) {
         r.FillRect({10, 10, 100, 60}, Color(0.9f, 0.2f, 0.2f, 1.0f));
         r.DrawPicture(p.Disc(32), SpriteDraw{.position = {200, 300}, .size = {64, 64}});
         r.DrawPicture(p.Disc(32),
                       SpriteDraw{.position = {300, 300}, .size = {64, 64}, .rotation = 31});
         r.DrawText("WAVE 4", {270, 800}, TextStyle{});
     }},
    {"AClip", true,
     [](Renderer& r, PictureGenerator& p) {
         // The draws are identical and just the clip to the left half differs, so the comparison
         // has to take clipping into account.
         r.PushClipRect({0, 0, 270, 960});
         DrawScene(r, p);
         r.PopClipRect();
     }},
    // Same pixels, but a picture of its own: uploaded anew, so the frame is sent.
    {"ANewPictureOfTheSameLook", true,
     [](Renderer& r, PictureGenerator& p) {
         DrawScene(r, p);
         // Static, because the test runs this function for two frames and expects the second to be
         // held back. A local generator would make a new picture on each call.
         static PictureGenerator other;
         r.DrawPicture(other.Disc(32), SpriteDraw{.position = {200, 300}, .size = {64, 64}});
     }},
};

class HeldBackFrames : public ::testing::TestWithParam<HeldBackCase> {};

TEST_P(HeldBackFrames, OnlyAChangedFrameIsShown) {
    auto window = Window::Create(HeadlessWindow(540, 960));
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    r.SetHoldBackUnchangedFrames(true);
    PictureGenerator pictures;
    r.BeginFrame(Color::Black());
    DrawScene(r, pictures);
    // There is no earlier frame to compare with yet.
    ASSERT_TRUE(r.Present()) << "the first frame is always shown";
    r.BeginFrame(Color::Black());
    GetParam().second(r, pictures);
    EXPECT_EQ(r.Present(), GetParam().shown);
    // The frame shown last is what the next one is compared with.
    r.BeginFrame(Color::Black());
    GetParam().second(r, pictures);
    EXPECT_FALSE(r.Present()) << "the same frame again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldBackFrames, ::testing::ValuesIn(kHeldBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeldBackFramesTest, AHeldBackFrameDrawsWhatItWouldHaveDrawn) {
    auto window = Window::Create(HeadlessWindow(540, 960));
    ASSERT_TRUE(window);
    Renderer& r = window->GetRenderer();
    PictureGenerator pictures;
    r.BeginFrame(Color::Black());
    DrawScene(r, pictures);
    // Taken with holding back still off, this is the reference for the comparisons below.
    Image direct = r.CaptureFrame();
    r.Present();

    r.BeginFrame(Color::White());  // the target holds something else now
    // Replaces the target's contents, so a later capture cannot match the reference merely because
    // the old pixels are still there.
    r.Present();
    r.SetHoldBackUnchangedFrames(true);
    // A frame that differs reaches the target when it is shown: read back after the present.
    r.BeginFrame(Color::Black(), Color::White());
    DrawScene(r, pictures);
    ASSERT_TRUE(r.Present());
    // The window has the content's own shape, so there are no bars and their white does not show
    // up in the capture.
    EXPECT_TRUE(r.CaptureFrame().Pixels() == direct.Pixels());
    for (int frame = 0; frame < 2; ++frame) {
        r.BeginFrame(Color::Black());
        DrawScene(r, pictures);
        // A capture needs the frame in the target: it is sent, and then shown, same or not.
        Image held = r.CaptureFrame();
        EXPECT_TRUE(held.Pixels() == direct.Pixels()) << "frame " << frame;
        // In the second pass the frame equals the one before it, yet Present returns true because
        // the capture has already sent it.
        EXPECT_TRUE(r.Present());
    }
    r.BeginFrame(Color::Black());
    DrawScene(r, pictures);
    EXPECT_FALSE(r.Present()) << "the same as the frame shown";
    r.BeginFrame(Color::Black(), Color::White());
    DrawScene(r, pictures);
    // The bar colour counts as part of the frame, although bars take up no room in this window.
    EXPECT_TRUE(r.Present()) << "other bars";
    EXPECT_TRUE(r.CaptureFrame().Pixels() == direct.Pixels());
    // Off again: every frame is shown.
    r.SetHoldBackUnchangedFrames(false);
    r.BeginFrame(Color::Black(), Color::White());
    DrawScene(r, pictures);
    // This repeats the frame just shown, which would be held back if the setting were still on.
    EXPECT_TRUE(r.Present());
}

}  // namespace
}  // namespace engine
