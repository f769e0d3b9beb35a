/*
 * Draws small scenes headlessly and checks the pixels of the captured frames. Most tests place
 * objects through the fixture, run a frame and read colours back at world points, so the camera
 * mapping in the fixture decides which pixel is probed. Property changes show only in a frame
 * captured afterwards, which is why many tests capture a second image after a change. Flat areas
 * are compared exactly or within a small colour distance, while edges and glyphs get ranges or
 * pixel counts. The backdrop test at the end builds two worlds of its own and compares them with
 * each other.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PixelProbe.h"
#include "SceneFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

using test::kSky;
const Rgba8 kRed{220, 50, 50, 255};
const Rgba8 kBlue{40, 90, 230, 255};
const Rgba8 kWhite{255, 255, 255, 255};

class SceneRender : public test::SceneFixture {
protected:
    // Corner radius 0 keeps the sprite filled right into its corners, so probes near a corner are
    // valid. The returned reference belongs to the new object, and callers use it to override
    // size, order or transform before the first frame.
    SpriteRenderer& Square(const char* name, Vec3 position, Rgba8 color, float size = 2.0f) {
        GameObject& o = Make(name, position);
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.SetSprite(System().Pictures().RoundedRect(64, 64, 0.0f));
        sprite.SetColor(color.ToColor());
        sprite.SetSize({size, size});
        return sprite;
    }
};

TEST_F(SceneRender, ColouredSpriteWhereTheCameraPutsIt) {
    Square("red", {1.0f, 2.0f, 0.0f}, kRed);
    Image frame = Frame();
    EXPECT_LE(test::ColorDistance(At(frame, {1.0f, 2.0f}), kRed), 2);
    // The square spans x 0 to 2 and y 1 to 3. This probe sits 0.1 units inside the top right
    // corner, and the next two sit 0.2 units beyond the right and top edges. The mirrored point
    // (-1, -2) would turn red if both axes were flipped.
    EXPECT_LE(test::ColorDistance(At(frame, {1.9f, 2.9f}), kRed), 2);
    EXPECT_EQ(At(frame, {2.2f, 2.0f}), kSky);
    EXPECT_EQ(At(frame, {1.0f, 3.2f}), kSky);
    EXPECT_EQ(At(frame, {-1.0f, -2.0f}), kSky);
    // 2 × 2 world units at 96 pixels per unit.
    EXPECT_NEAR(test::CountNear(frame, 0, 0, 540, 960, kRed, 2), 192 * 192, 800);
}

TEST_F(SceneRender, TransformRotationAndScaleApply) {
    SpriteRenderer& bar = Square("bar", {0.0f, 0.0f, 0.0f}, kRed, 1.0f);
    bar.SetSize({4.0f, 0.5f});
    // Scale acts along the bar's own x axis before the turn: 4 × 0.5 becomes 2 × 0.5, then stands
    // upright, covering x ±0.25 and y ±1. Without the scale (0, 1.2) would be red, and without the
    // rotation (0.9, 0) would be.
    bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    bar.GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});  // 2 units long after scaling
    Image frame = Frame();
    EXPECT_LE(test::ColorDistance(At(frame, {0.0f, 0.9f}), kRed), 30);
    EXPECT_EQ(At(frame, {0.0f, 1.2f}), kSky);
    EXPECT_EQ(At(frame, {0.9f, 0.0f}), kSky);
}

TEST_F(SceneRender, ParentTransformCarriesChildren) {
    SpriteRenderer& child = Square("child", {0, 0, 0}, kBlue, 1.0f);
    GameObject& parent = Make("parent", {-2.0f, 1.0f, 0.0f});
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    // Parent (-2, 1) plus local (1, 0) puts the child's centre at (-1, 1). The origin, where the
    // child was created, must then show sky.
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Image frame = Frame();
    EXPECT_LE(test::ColorDistance(At(frame, {-1.0f, 1.0f}), kBlue), 2);
    EXPECT_EQ(At(frame, {0.0f, 0.0f}), kSky);
}

// One pairing of layers and orders for two overlapping squares, with A always created before B.
// The name becomes the test's suffix, so it must be unique and use only letters, digits and
// underscores.
struct SortCase {
    const char* name;
    int layerA, orderA, layerB, orderB;
    bool aOnTop;
};

// The fixture already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class SortingOrder : public SceneRender, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingOrder, OverlapShowsTheLaterDrawnColour) {
    const SortCase& c = GetParam();
    // A covers x -1.5 to 0.5 and B covers -0.5 to 1.5, so they share -0.5 to 0.5. The probes at
    // ±1.3 each touch one square only and show that both were drawn, whichever wins the overlap.
    SpriteRenderer& a = Square("A", {-0.5f, 0, 0}, kRed);
    SpriteRenderer& b = Square("B", {0.5f, 0, 0}, kBlue);
    a.SetSortingLayer(c.layerA);
    a.SetSortingOrder(c.orderA);
    b.SetSortingLayer(c.layerB);
    b.SetSortingOrder(c.orderB);
    Image frame = Frame();
    Rgba8 overlap = At(frame, {0.0f, 0.0f});
    EXPECT_LE(test::ColorDistance(overlap, c.aOnTop ? kRed : kBlue), 2) << overlap;
    EXPECT_LE(test::ColorDistance(At(frame, {-1.3f, 0.0f}), kRed), 2);
    EXPECT_LE(test::ColorDistance(At(frame, {1.3f, 0.0f}), kBlue), 2);
}

// Layer is compared first, then order, then registration, with the greater or later one on top. In
// layer_beats_order A wins with layer 1 against 0 although its order is -5 against 10; with
// everything equal B wins because it was registered second.
INSTANTIATE_TEST_SUITE_P(Cases, SortingOrder,
                         ::testing::Values(SortCase{"ties_keep_registration", 0, 0, 0, 0, false},
                                           SortCase{"higher_order_on_top", 0, 5, 0, 0, true},
                                           SortCase{"negative_order_behind", 0, 0, 0, -1, true},
                                           SortCase{"layer_beats_order", 1, -5, 0, 10, true},
                                           SortCase{"lower_layer_behind", -1, 9, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, ChangingTheOrderLaterResorts) {
    SpriteRenderer& a = Square("A", {-0.5f, 0, 0}, kRed);
    Square("B", {0.5f, 0, 0}, kBlue);
    Image before = Frame();
    EXPECT_LE(test::ColorDistance(At(before, {0, 0}), kBlue), 2);
    // The first frame has already been drawn with the tie going to B, so an order sorted once and
    // kept would still show blue here.
    a.SetSortingOrder(3);
    Image after = Frame();
    EXPECT_LE(test::ColorDistance(At(after, {0, 0}), kRed), 2);
}

TEST_F(SceneRender, DisabledOrInactiveRenderersAreNotDrawnAndKeepTheirPlace) {
    SpriteRenderer& a = Square("A", {-0.5f, 0, 0}, kRed);
    Square("B", {0.5f, 0, 0}, kBlue);
    a.SetEnabled(false);
    Image hidden = Frame();
    EXPECT_EQ(At(hidden, {-1.3f, 0.0f}), kSky);
    // A disabled renderer leaves the registered count, yet it must come back at its old position
    // in the tie order, not at the end. Otherwise A would cover B in the last check.
    EXPECT_EQ(System().RegisteredCount(), 1u);
    a.SetEnabled(true);
    a.GetGameObject().SetActive(false);
    EXPECT_EQ(At(Frame(), {-1.3f, 0.0f}), kSky);
    a.GetGameObject().SetActive(true);
    Image back = Frame();
    // Registered first originally, so still drawn first: B stays on top.
    EXPECT_LE(test::ColorDistance(At(back, {-1.3f, 0.0f}), kRed), 2);
    EXPECT_LE(test::ColorDistance(At(back, {0.0f, 0.0f}), kBlue), 2);
}

TEST_F(SceneRender, DestroyedRenderersLeaveTheList) {
    SpriteRenderer& a = Square("A", {0, 0, 0}, kRed);
    Frame();
    // The result is checked after another frame has run, and the reference to A is not used again
    // once its object is handed over for destruction.
    GetScene().Destroy(a.GetGameObject());
    Image frame = Frame();
    EXPECT_EQ(At(frame, {0, 0}), kSky);
    EXPECT_EQ(System().RegisteredCount(), 0u);
}

TEST_F(SceneRender, RenderersMadeBeforeTheSystemAreAdopted) {
    // A separate host is needed because the fixture's scene already has its render system. Here
    // the camera and sprite exist first, and the system must find both when it is added; the
    // sprite gets its picture last because pictures come from the system.
    Host other;
    Scene& scene = other.GetScene();
    GameObject& eye = scene.CreateObject("cam");
    eye.AddComponent<Camera>();
    GameObject& thing = scene.CreateObject("thing");
    auto& sprite = thing.AddComponent<SpriteRenderer>();
    auto& system = scene.AddSystem<RenderSystem>(scene, HeadlessWindow(90, 160));
    sprite.SetSprite(system.Pictures().Disc(16));
    EXPECT_EQ(system.RegisteredCount(), 1u);
    EXPECT_NE(system.MainCamera(), nullptr);
}

TEST_F(SceneRender, AntiAliasedDiscEdgeIsPartlyCovered) {
    GameObject& o = Make("disc", {0, 0, 0});
    auto& disc = o.AddComponent<SpriteRenderer>();
    disc.SetSprite(System().Pictures().Disc(256));
    disc.SetColor(kWhite.ToColor());
    disc.SetSize({4.0f, 4.0f});
    Image frame = Frame();
    // Walk outward along a diagonal across the rim (2 units = 192 px from the centre); on
    // the axes the rim falls on pixel boundaries, on the diagonal it cuts through pixels.
    auto [cx, cy] = Pixel({0, 0});
    int partial = 0;
    for (int r = 180; r < 205; ++r) {
        // The 0.7071 factor turns a distance along the diagonal into equal x and y steps.
        // Truncation makes neighbouring radii share a pixel, as 191 and 192 both give 135, so one
        // rim pixel can be counted twice and the upper limit allows for that.
        int d = static_cast<int>(static_cast<float>(r) * 0.70710678f);
        Rgba8 p = frame.At(cx + d, cy - d);
        if (p.r > kSky.r + 20 && p.r < 235) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 4);
    EXPECT_EQ(frame.At(cx, cy), kWhite);
    // A step of 142 on both axes is about 201 px from the centre, outside the 192 px rim; 130 is
    // about 184 px, inside it.
    EXPECT_EQ(frame.At(cx + 142, cy - 142), kSky);
    EXPECT_EQ(frame.At(cx + 130, cy - 130), kWhite);
}

TEST_F(SceneRender, WorldLabelGlyphsInsideTheirBox) {
    GameObject& o = Make("label", {0.0f, -2.0f, 0.0f});
    auto& label = o.AddComponent<WorldText>();
    label.SetText("128");
    label.SetFontSize(1.0f);
    label.SetColor(kWhite.ToColor());
    Image frame = Frame();
    TextMetrics m = label.Measure();
    EXPECT_GT(m.width, 1.0f);
    EXPECT_LT(m.width, 3.0f);
    // Image y grows downwards, so the world top of the box gives the smaller y0. The box is
    // centred on the label's object at y = -2.
    auto [x0, y0] = Pixel({-m.width / 2, -2.0f + m.height / 2});
    auto [x1, y1] = Pixel({m.width / 2, -2.0f - m.height / 2});
    int inside = test::CountNear(frame, x0, y0, x1 + 1, y1 + 1, kWhite, 40);
    EXPECT_GT(inside, 300);
    // Equal counts for the box and the whole frame mean no glyph pixel falls outside the measured
    // box.
    EXPECT_EQ(inside, test::CountNear(frame, 0, 0, 540, 960, kWhite, 40));
}

TEST_F(SceneRender, WorldLabelRichTagsAndOutlineMaterial) {
    GameObject& o = Make("label", {0.0f, 0.0f, 0.0f});
    auto& label = o.AddComponent<WorldText>();
    label.SetText("<color=#2860F0>77</color>");
    label.SetFontSize(1.5f);
    label.FontMaterial().SetColor(Material::kOutlineColor, Color(1, 1, 0, 1));
    label.FontMaterial().SetFloat(Material::kOutlineWidth, 0.08f);
    Image frame = Frame();
    // The tag colour 2860F0 is 40, 96, 240 in decimal, so the fill is counted by that and the
    // outline by yellow. The zero white count shows that no glyph part was left in plain white.
    EXPECT_GT(test::CountNear(frame, 0, 0, 540, 960, {40, 96, 240, 255}, 30), 200);
    EXPECT_GT(test::CountNear(frame, 0, 0, 540, 960, {255, 255, 0, 255}, 30), 200);
    EXPECT_EQ(test::CountNear(frame, 0, 0, 540, 960, kWhite, 30), 0);
}

TEST_F(SceneRender, MaterialColourNamedColorTintsTheMesh) {
    GameObject& a = Make("a", {-2, 0, 0});
    GameObject& b = Make("b", {2, 0, 0});
    auto& ra = a.AddComponent<MaterialRenderer>();
    auto& rb = b.AddComponent<MaterialRenderer>();
    auto shared = std::make_shared<Material>("shared");
    shared->SetColor("_Color", kBlue.ToColor());
    ra.SetSharedMaterial(shared);
    // Both renderers hold the same material object, so one colour set on it has to reach both
    // meshes.
    rb.SetSharedMaterial(shared);
    Image first = Frame();
    EXPECT_LE(test::ColorDistance(At(first, {-2, 0}), kBlue), 2);
    EXPECT_LE(test::ColorDistance(At(first, {2, 0}), kBlue), 2);
    // Asking for the renderer's own material copies it; the other keeps the shared one.
    ra.GetMaterial().SetColor("_Color", kRed.ToColor());
    EXPECT_EQ(shared->GetColor("_Color"), kBlue.ToColor());
    Image second = Frame();
    EXPECT_LE(test::ColorDistance(At(second, {-2, 0}), kRed), 2);
    EXPECT_LE(test::ColorDistance(At(second, {2, 0}), kBlue), 2);
    // Changing the shared material after it was assigned still reaches the right-hand renderer in
    // the next frame, without setting it again.
    shared->SetColor(Color(1, 1, 1, 1));
    EXPECT_LE(test::ColorDistance(At(Frame(), {2, 0}), kWhite), 2);
}

TEST_F(SceneRender, MaterialMeshWithAPictureAndBadMeshesRefused) {
    GameObject& o = Make("hex", {0, 0, 0});
    auto& r = o.AddComponent<MaterialRenderer>();
    r.GetMaterial().SetMainPicture(System().Pictures().Disc(64));
    r.GetMaterial().SetColor(kRed.ToColor());
    Mesh bad = Mesh::Quad({3, 3});
    // Three extra indices keep the list a whole number of triangles, 9 in total, so the
    // out-of-range index 99 is what makes the mesh bad. The count of 6 checked below is the two
    // triangles of the good quad.
    bad.indices.push_back(99);
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    r.SetMesh(Mesh::Quad({3, 3}));
    r.SetMesh(bad);  // refused: the quad stays
    EXPECT_EQ(r.GetMesh().indices.size(), 6u);
    Image frame = Frame();
    EXPECT_LE(test::ColorDistance(At(frame, {0, 0}), kRed), 2);
    // The point lies inside the 3 × 3 quad but about 2.05 units from its centre, beyond the disc's
    // radius of 1.5, so the picture's transparency must let the sky through.
    EXPECT_EQ(At(frame, {1.45f, 1.45f}), kSky);  // the disc's corner is clear
}

TEST_F(SceneRender, LineRendererRunsFromStartToEndColour) {
    GameObject& o = Make("line", {0, 1, 0});
    auto& line = o.AddComponent<LineRenderer>();
    // These points are first taken as world positions, so the line runs along y = 0 although its
    // object sits at y = 1. Switching to local space lifts it to y = 1 with the same points.
    line.SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line.SetWidth(0.3f);
    line.SetStartColor(Color(1, 0, 0, 1));
    line.SetEndColor(Color(0, 0, 1, 1));
    Image world = Frame();
    Rgba8 start = At(world, {-1.9f, 0}), end = At(world, {1.9f, 0});
    EXPECT_GT(start.r, 200);
    EXPECT_GT(end.b, 200);
    EXPECT_EQ(At(world, {0, 1}), kSky);
    // In local space the points follow the object.
    line.SetUseWorldSpace(false);
    Image local = Frame();
    EXPECT_EQ(At(local, {-1.9f, 0}), kSky);
    EXPECT_GT(At(local, {-1.9f, 1}).r, 200);
}

TEST_F(SceneRender, MainCameraIsTheTaggedOne) {
    GameObject& other = Make("second camera", {100, 100, -10});
    auto& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(GetScene()), camera);
    // With the tagged camera inactive the untagged one is picked instead, and reactivating the
    // tagged one must win the role back.
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(GetScene()), &second);
    camera->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(GetScene()), camera);
}

TEST_F(SceneRender, ShakingTheCameraMovesTheWorldOnScreen) {
    Square("red", {0, 0, 0}, kRed, 1.0f);
    // Taken before the camera moves, because Pixel asks the camera itself. The square's right edge
    // is at x = 318 here and at 294 after the move, so the probes at 290, 298 and 314 must show
    // red, sky and sky.
    auto [x0, y0] = Pixel({0.5f, 0.0f});
    camera->GetTransform().SetLocalPosition({0.25f, 0.0f, -10.0f});
    Image frame = Frame();
    // The right edge moved 0.25 units (24 px) to the left.
    EXPECT_EQ(frame.At(x0 - 28, y0), kRed);
    EXPECT_EQ(frame.At(x0 - 20, y0), kSky);
    EXPECT_EQ(frame.At(x0 - 4, y0), kSky);
    EXPECT_EQ(camera->Projection().background, kSky.ToColor());
}

TEST_F(SceneRender, ScreenshotAtTheRequestedFrame) {
    Square("red", {0, 0, 0}, kRed);
    // The process id keeps test processes running at the same time from sharing one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("hexfall_scene_shot_" + std::to_string(::getpid()) + ".png"))
                           .string();
    System().RequestScreenshot(path, 3);
    host.RunFrame();
    host.RunFrame();
    // Two of the three requested frames have run, so the request must still be pending and nothing
    // written.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(System().ScreenshotPending());
    host.RunFrame();
    EXPECT_FALSE(System().ScreenshotPending());
    EXPECT_TRUE(System().LastScreenshotOk());
    std::optional<Image> shot = LoadImageFile(path);
    // Stops the test here if loading failed, since the lines below dereference the image.
    ASSERT_TRUE(shot);
    EXPECT_LE(test::ColorDistance(shot->At(270, 480), kRed), 2);
    EXPECT_EQ(shot->At(10, 10), kSky);
    std::filesystem::remove(path);
}

TEST_F(SceneRender, OverlaysDrawOverTheWorldInTheirOrder) {
    Square("red", {0, 0, 0}, kRed, 4.0f);
    std::vector<int> calls;
    // The higher order is added first, so the expected call sequence 1, 5 can only come from
    // sorting by order. The list is captured by reference and must outlive the frames that run the
    // overlays.
    System().AddOverlay(5, [&](Renderer& r) {
        calls.push_back(5);
        // The canvas is 1080 × 1920 for a 540 × 960 image, so units halve: this covers x 220 to
        // 320 and y 430 to 530, around the image centre.
        r.FillRect({440, 860, 200, 200}, kWhite.ToColor());  // canvas units
    });
    int blue = System().AddOverlay(1, [&](Renderer& r) {
        calls.push_back(1);
        r.FillRect({0, 0, 1080, 1920}, kBlue.ToColor().WithAlpha(1.0f));
    });
    Image frame = Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 5}));
    EXPECT_EQ(frame.At(270, 480), kWhite);
    EXPECT_EQ(frame.At(10, 10), kBlue);
    System().RemoveOverlay(blue);
    Image later = Frame();
    // x = 200 is left of the white overlay, which is still registered, and within the red square's
    // 78 to 462, so red shows only if the blue overlay is gone.
    EXPECT_LE(test::ColorDistance(later.At(200, 480), kRed), 2);
}

TEST_F(SceneRender, NoCameraClearsToTheFallback) {
    Square("red", {0, 0, 0}, kRed);
    camera->SetEnabled(false);
    System().SetFallbackBackground(Color(0, 0, 0, 1));
    Image frame = Frame();
    // The red square covers the image centre, so black there means the world was not drawn at all
    // without a camera.
    EXPECT_EQ(frame.At(270, 480), (Rgba8{0, 0, 0, 255}));
}

TEST(SceneBackdrop, LeadingMarkedRenderersAreBakedAndLookTheSame) {
    // The same world twice, marked and unmarked: the marked frames must match pixel for pixel.
    auto build = [](test::TestScene& scene, bool mark) {
        struct Part {
            const char* name;
            Vec2 at;
            float size;
            Color color;
            int order;
            bool backdrop;
        };
        // The translucent panel over the gradient makes blending inside the baked part matter. The
        // late part overlaps the bubble at 0.7 alpha, so baking it along with the first two would
        // put it underneath and change pixels.
        const Part parts[] = {
            {"gradient", {0, 0}, 12.0f, Color(0.3f, 0.4f, 0.8f, 1.0f), -100, true},
            {"panel", {0.5f, 1.0f}, 4.0f, Color(1.0f, 1.0f, 1.0f, 0.2f), -99, true},
            {"bubble", {0, 0}, 1.0f, Color(1.0f, 0.3f, 0.3f, 1.0f), 0, false},
            // Marked, but behind the bubble in the order: drawn after it, as usual.
            {"late", {0.2f, 0.2f}, 1.0f, Color(0.2f, 1.0f, 0.3f, 0.7f), 10, true},
        };
        for (const Part& p : parts) {
            GameObject& o = scene.Make(p.name, {p.at.x, p.at.y, 0.0f});
            auto& sprite = o.AddComponent<SpriteRenderer>();
            sprite.SetSprite(scene.System().Pictures().RoundedRect(64, 64, 12.0f));
            sprite.SetColor(p.color);
            sprite.SetSize({p.size, p.size});
            sprite.SetSortingOrder(p.order);
            // The flag is the only difference between the two worlds; everything else must stay
            // identical for the pixel comparison to mean anything.
            sprite.SetBackdrop(mark && p.backdrop);
        }
    };
    test::TestScene marked, unmarked;
    build(marked, true);
    build(unmarked, false);
    for (int frame = 0; frame < 3; ++frame) {
        Image a = marked.Frame();
        Image b = unmarked.Frame();
        ASSERT_TRUE(a.Pixels() == b.Pixels()) << "frame " << frame;
    }
    Renderer& r = marked.System().GetRenderer();
    // The backdrop does not change, so one bake serves all three frames and is copied once in
    // each. The unmarked world must make no copies, which shows that the two took different paths
    // to the same pixels.
    EXPECT_EQ(r.BackdropBakes(), 1u);
    EXPECT_EQ(r.BackdropCopies(), 3u);
    EXPECT_EQ(unmarked.System().GetRenderer().BackdropCopies(), 0u);
}

}  // namespace
}  // namespace engine
