/*
 * Builds a still-life of a bubble game and saves it as a PNG, exercising sprites, text, lines,
 * trails, particles and overlays together. RenderDemoToPng creates a seeded host, adds the render
 * system, has BuildRenderDemo fill the scene, runs some frames so moving parts develop, then saves
 * a screenshot. The small helpers create layered sprites and bubbles, and AddHud registers a
 * callback that draws the screen overlay. Sorting orders decide what covers what, and the order of
 * random draws decides the field's layout.
 */
#include "tests/engine/render/RenderDemo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

namespace {

const Color kBackTop = Color::FromBytes(0x1B, 0x1E, 0x3C);
const Color kBackBottom = Color::FromBytes(0x30, 0x22, 0x52);
// Ball colours are picked by index, both at random for the field and by fixed number for the
// launcher, trails and HUD, so reordering them recolours the scene.
const Color kBalls[4] = {Color::FromBytes(0xFF, 0x5A, 0x6E), Color::FromBytes(0xFF, 0xC1, 0x45),
                         Color::FromBytes(0x2E, 0xC4, 0xB6), Color::FromBytes(0x8E, 0x7D, 0xFF)};
const Color kText = Color::FromBytes(0xF4, 0xF1, 0xFF);
const Color kPanel = Color::FromBytes(0x12, 0x14, 0x2B, 200);

/// Moves its object in a straight line, bouncing off the side walls.
class DemoMover : public Component {
public:
    DemoMover(Vec2 velocity, float wall) : velocity(velocity), wall(wall) {}
    void Update() override {
        Vec3 p = GetTransform().Position();
        p.x += velocity.x * Clock().DeltaTime();
        p.y += velocity.y * Clock().DeltaTime();
        // The object is put back on the wall before its speed flips. Left outside, it could flip
        // again on the next frame and stick there. With a wall of 4.2, x = -4.23 becomes -4.2 and
        // a speed of -2.4 becomes 2.4.
        if (std::fabs(p.x) > wall) {
            p.x = std::copysign(wall, p.x);
            velocity.x = -velocity.x;
        }
        GetTransform().SetPosition(p);
    }

private:
    Vec2 velocity;
    float wall;
};

// Creates an object with one sprite on it. The position is local when a parent is given and in
// world space otherwise. The returned reference lets callers set what the parameters leave out,
// such as the sorting layer or blend.
SpriteRenderer& AddSprite(Scene& scene, const char* name, Vec3 at, const Picture& picture,
                          Color color, Vec2 size, int order, Transform* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    if (parent) {
        o.GetTransform().SetLocalPosition(at);
    } else {
        o.GetTransform().SetPosition(at);
    }
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.SetColor(color);
    sprite.SetSize(size);
    sprite.SetSortingOrder(order);
    return sprite;
}

// Scales the colour channels and keeps alpha. Nothing is clamped, so k should stay between 0 and
// 1.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Stacks a bubble from child objects with orders 0 to 4: shadow, body, rim, shine, number. The
// children use local offsets, so moving the parent carries the whole bubble.
void AddBubble(Scene& scene, PictureGenerator& pictures, Vec2 at, Color color, int number) {
    GameObject& bubble = scene.CreateObject("Bubble");
    bubble.SetTag("Bubble");
    bubble.GetTransform().SetPosition(at);
    Transform* t = &bubble.GetTransform();
    AddSprite(scene, "shadow", {0.0f, -0.05f, 0}, pictures.Disc(128), Color(0, 0, 0, 0.28f),
              {0.98f, 0.98f}, 0, t);
    AddSprite(scene, "body", {0, 0, 0}, pictures.Disc(128), color, {0.94f, 0.94f}, 1, t);
    // The rim has the body's diameter, so its band covers the body's edge: 9 of 128 pixels at a
    // size of 0.94 is about 0.07 units.
    AddSprite(scene, "rim", {0, 0, 0}, pictures.Ring(128, 9.0f), Darker(color, 0.72f),
              {0.94f, 0.94f}, 2, t);
    AddSprite(scene, "shine", {-0.17f, 0.2f, 0}, pictures.Glow(64), Color(1, 1, 1, 0.35f),
              {0.42f, 0.3f}, 3, t);
    GameObject& label = scene.CreateObject("number", t);
    auto& text = label.AddComponent<WorldText>();
    text.SetText(std::to_string(number));
    // Two digits get a smaller font so they stay within the bubble.
    text.SetFontSize(number >= 10 ? 0.36f : 0.42f);
    text.SetStyle(FontStyle::Bold);
    text.SetColor(kText);
    text.FontMaterial().SetColor(Material::kOutlineColor, Darker(color, 0.45f));
    text.FontMaterial().SetFloat(Material::kOutlineWidth, 0.06f);
    text.SetSortingOrder(4);
}

// Registers the overlay once; the drawing happens later, when the renderer runs the callback.
// Positions suit a 1080 by 1920 layout with y pointing up, so 1800 is near the top and 70 near the
// bottom.
void AddHud(RenderSystem& system) {
    PictureGenerator& pictures = system.Pictures();
    // The callback runs after this function has returned, so it may refer only to things that
    // outlive it. The generator comes from the system; a captured reference to a local would
    // dangle.
    system.AddOverlay(0, [&pictures](Renderer& r) {
        // Top band: wave counter in the middle, best score, pause button.
        r.DrawPicture(pictures.RoundedRect(256, 64, 30.0f),
                      {.position = {540, 1800}, .size = {1000, 200}, .color = kPanel});
        TextStyle small;
        small.fontSize = 34;
        small.color = kText.WithAlpha(0.7f);
        r.DrawText("WAVE", {540, 1850}, small);
        TextStyle big;
        big.fontSize = 96;
        big.fontStyle = FontStyle::Bold;
        big.color = kText;
        big.shadowColor = Color(0, 0, 0, 0.45f);
        big.shadowOffset = {0, -6};
        r.DrawText("12", {540, 1772}, big);
        TextStyle best;
        best.fontSize = 40;
        best.horizontalAlign = HorizontalAlign::Left;
        best.color = kText;
        // The tag colours only the number, and its value repeats kBalls[1], so change the two
        // together.
        r.DrawText("Best <color=#FFC145>40</color>", {90, 1800}, best);

        Vec2 pause{940, 1800};
        r.DrawPicture(
            pictures.Disc(128),
            {.position = pause, .size = {130, 130}, .color = Color::FromBytes(0x8E, 0x7D, 0xFF)});
        r.DrawPicture(pictures.Icon(IconKind::Pause, 64),
                      {.position = pause, .size = {62, 62}, .color = kText});

        // Bottom: booster bar filling up, and the ball count.
        RectF track{190, 70, 700, 56};
        r.DrawPicture(
            pictures.RoundedRect(256, 32, 16.0f),
            {.position = track.Center(), .size = {track.width, track.height}, .color = kPanel});
        float fill = 0.72f;
        // The pivot is at the left middle, so the bar grows to the right from a fixed start. Its
        // inner width is (700 - 16) * 0.72 = 492.48, running from x = 198 to about 690.
        r.DrawPicture(pictures.LinearGradient(64, 8, kBalls[1], kBalls[0], 0.0f),
                      {.position = {track.x + 8, track.Center().y},
                       .size = {(track.width - 16) * fill, track.height - 16},
                       .pivot = {0.0f, 0.5f}});
        r.DrawPicture(
            pictures.Icon(IconKind::Star, 64),
            {.position = {track.x - 50, track.Center().y}, .size = {72, 72}, .color = kBalls[1]});
        TextStyle count;
        count.fontSize = 44;
        count.fontStyle = FontStyle::Bold;
        count.color = kText;
        count.horizontalAlign = HorizontalAlign::Left;
        r.DrawText("x7", {track.Right() + 30, track.Center().y}, count);
    });
}

}  // namespace

// Fills the scene in one pass. The render system must have been added beforehand; without it the
// function returns and leaves the scene empty.
void BuildRenderDemo(Scene& scene) {
    RenderSystem* system = scene.GetSystem<RenderSystem>();
    if (!system) return;
    PictureGenerator& pictures = system->Pictures();
    Random& rng = scene.Rng();

    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Camera>();
    // Half the view height is 8 units, so the view is 16 tall and, at 540 by 960, 9 wide. The
    // background sprite matches this exactly; a wider picture would show the camera's clear colour
    // at the sides.
    camera.SetOrthographicSize(8.0f);
    camera.SetBackgroundColor(kBackTop);

    auto& back = AddSprite(scene, "Background", {0, 0, 0},
                           pictures.LinearGradient(64, 256, kBackBottom, kBackTop, 90.0f),
                           Color::White(), {9.0f, 16.0f}, 0);
    // The lower layer keeps the backdrop behind everything in the default layer, whatever its
    // order. Otherwise its order 0 would tie with the bubbles' shadows.
    back.SetSortingLayer(-1);
    // Soft light behind the field.
    auto& halo = AddSprite(scene, "Halo", {0, 3.5f, 0}, pictures.Glow(256),
                           Color(0.55f, 0.45f, 1, 0.18f), {11.0f, 9.0f}, 1);
    halo.SetSortingLayer(-1);

    // The field: hexagonally packed rows under the ceiling, a few holes. The aimed-at cell is
    // always filled; the bursting one is always empty.
    const int columns = 8;
    // Odd rows shift by half a cell, and rows are 0.866 apart, which is sqrt(3) / 2, so
    // neighbouring centres are 1 unit apart in every direction. For example, cell(5, 6) is (3.0,
    // 1.07).
    auto cell = [](int row, int column) {
        return Vec2{-3.5f + static_cast<float>(column) + (row % 2 == 1 ? 0.5f : 0.0f),
                    5.4f - static_cast<float>(row) * 0.866f};
    };
    const int targetRow = 5, targetColumn = 6, burstRow = 4, burstColumn = 1;
    for (int row = 0; row < 7; ++row) {
        for (int c = 0; c < columns; ++c) {
            // Shifted rows hold one bubble fewer, running from -3 to 3, so they stay centred and
            // do not reach past the side wall.
            if (row % 2 == 1 && c == columns - 1) continue;
            // The first four rows take no random number here because of the short circuit. Adding,
            // removing or reordering draws changes every later hole, colour and number for the
            // same seed.
            bool hole = row >= 4 && rng.Value() < 0.35f;
            if (row == targetRow && c == targetColumn) hole = false;
            // Comes after the forced fill, so a reserved hole would win. Row 6, column 3 is kept
            // free for the multiplier bubble placed below.
            if ((row == burstRow && c == burstColumn) || (row == 7 - 1 && c == 3)) hole = true;
            if (hole) continue;
            // kBalls has four entries, so this relies on Range leaving out its upper bound.
            Color color = kBalls[rng.Range(0, 4)];
            // Numbers rise by 3 per row, so the lowest row starts at 1 + 18 = 19.
            AddBubble(scene, pictures, cell(row, c), color, rng.Range(1, 6) + row * 3);
        }
    }
    // A multiplier bubble.
    {
        GameObject& m = scene.CreateObject("Multiplier");
        m.GetTransform().SetPosition(cell(6, 3));
        AddSprite(scene, "ring", {0, 0, 0}, pictures.Ring(128, 12.0f), kText, {0.9f, 0.9f}, 2,
                  &m.GetTransform());
        GameObject& label = scene.CreateObject("x2", &m.GetTransform());
        auto& text = label.AddComponent<WorldText>();
        text.SetText("+1");
        text.SetFontSize(0.38f);
        text.SetStyle(FontStyle::Bold);
        text.SetColor(kText);
        text.SetSortingOrder(4);
    }

    // Danger line above the launcher.
    GameObject& danger = scene.CreateObject("Danger");
    auto& line = danger.AddComponent<LineRenderer>();
    line.SetPositions({{-4.5f, -4.3f, 0}, {4.5f, -4.3f, 0}});
    line.SetWidth(0.05f);
    line.SetStartColor(kBalls[0].WithAlpha(0.6f));
    line.SetEndColor(kBalls[0].WithAlpha(0.15f));

    // Launcher with its "ready" glow and the aiming dots of a shot bouncing off the right wall.
    Vec2 launcher{0.0f, -6.4f};
    GameObject& glowObject = scene.CreateObject("ReadyGlow");
    glowObject.GetTransform().SetPosition(launcher);
    auto& glow = glowObject.AddComponent<ParticleSystem>();
    glow.Settings().shape = ParticleShape::Circle;
    // Particles are born just inside the launcher's 0.625 radius and drift outward. The base is
    // drawn above them at order 6, so only the part that spills over its edge shows.
    glow.Settings().radius = 0.55f;
    glow.Settings().emitFromEdge = true;
    glow.Settings().startSpeed = {0.1f, 0.4f};
    glow.Settings().startSize = {0.25f, 0.6f};
    glow.Settings().startLifetime = {0.6f, 1.2f};
    // At 40 per second, 24 frames (0.4 s) give about 16 particles, and none has yet reached the
    // shortest lifetime of 0.6 s.
    glow.Settings().emissionRate = 40.0f;
    glow.Settings().endTint = Color(1, 1, 1, 0);
    glow.Settings().blend = BlendMode::Additive;
    glow.SetStartColor(kBalls[1].WithAlpha(0.6f));
    glow.SetSortingOrder(5);
    AddSprite(scene, "LauncherBase", {launcher.x, launcher.y, 0}, pictures.Disc(128),
              Color::FromBytes(0x12, 0x14, 0x2B), {1.25f, 1.25f}, 6);
    AddSprite(scene, "LauncherRing", {launcher.x, launcher.y, 0}, pictures.Ring(128, 8.0f),
              kBalls[1], {1.25f, 1.25f}, 7);
    AddSprite(scene, "NextBall", {launcher.x, launcher.y, 0}, pictures.Disc(128), kBalls[2],
              {0.62f, 0.62f}, 8);

    // Aim at the mirror image of the target across the right wall: the dots bounce off it.
    const float wall = 4.25f;
    Vec2 target = cell(targetRow, targetColumn);
    // A straight line to the mirror image crosses the wall where the bounced shot would hit it.
    // The target at x = 3 mirrors to 8.5 - 3 = 5.5, so the wall is met at 4.25 / 5.5 = 0.773 of
    // the way, near y = -0.63.
    Vec2 mirrored{2.0f * wall - target.x, target.y};
    float toWall = (wall - launcher.x) / (mirrored.x - launcher.x);
    Vec2 wallHit = Vec2::Lerp(launcher, mirrored, toWall);
    std::vector<Vec2> path = {launcher, wallHit, target};
    // Distance to the next dot, measured from the start of the current leg; the first dot keeps
    // clear of the launcher's centre.
    float along = 0.45f;
    for (std::size_t s = 0; s + 1 < path.size(); ++s) {
        Vec2 a = path[s], b = path[s + 1];
        float length = Vec2::Distance(a, b);
        for (; along < length; along += 0.42f) {
            Vec2 p = Vec2::Lerp(a, b, along / length);
            AddSprite(scene, "GuideDot", {p.x, p.y, 0}, pictures.Disc(32), kText.WithAlpha(0.85f),
                      {0.16f, 0.16f}, 5);
        }
        // Carries the remainder into the next leg so the spacing stays even around the corner. The
        // first leg is about 7.168 long and the count ends at 7.17, so the second leg starts just
        // past the bounce. Resetting to zero would break the rhythm.
        along -= length;
    }
    AddSprite(scene, "TargetRing", {target.x, target.y, 0}, pictures.Ring(128, 10.0f),
              kText.WithAlpha(0.9f), {1.04f, 1.04f}, 9);
    auto& arrow = AddSprite(scene, "Aim", {launcher.x, launcher.y + 0.2f, 0},
                            pictures.Icon(IconKind::Arrow, 64), kText, {0.9f, 0.9f}, 9);
    Vec2 aim = (wallHit - launcher).Normalized();
    // The angle is taken from +x, so the arrow picture must point right when unrotated. Here the
    // aim is about 54 degrees.
    arrow.GetTransform().SetEulerAngles({0, 0, std::atan2(aim.y, aim.x) * kRadToDeg});
    // Replaces the starting position with one 0.95 units along the aim, so the arrow's centre lies
    // outside the launcher's 0.625 radius.
    arrow.GetTransform().SetPosition({launcher.x + aim.x * 0.95f, launcher.y + aim.y * 0.95f, 0});

    // A volley in flight with trails.
    for (int i = 0; i < 3; ++i) {
        GameObject& ball = scene.CreateObject("Ball");
        // Each ball trails the one before by the same step, down and to the left, so the three
        // form a loose line.
        ball.GetTransform().SetPosition({-1.2f - 0.65f * i, -2.2f - 0.95f * i, 0});
        auto& trail = ball.AddComponent<TrailRenderer>();
        // At a speed of about 4.24 units per second this gives a ribbon some 1.5 units long. It
        // needs 0.35 s, or 21 frames, to reach full length.
        trail.SetTime(0.35f);
        trail.SetStartWidth(0.34f);
        trail.SetEndWidth(0.02f);
        trail.SetStartColor(kBalls[2].WithAlpha(0.7f));
        trail.SetEndColor(kBalls[2].WithAlpha(0.0f));
        trail.SetSortingOrder(5);
        ball.AddComponent<DemoMover>(Vec2{-2.4f, 3.5f}, 4.2f);
        // The sprite is a child of the moving object, so it follows without code of its own, and
        // order 6 puts it over the trail's end.
        AddSprite(scene, "ball", {0, 0, 0}, pictures.Disc(64), kBalls[2], {0.42f, 0.42f}, 6,
                  &ball.GetTransform());
    }

    // A bubble bursting.
    GameObject& burstObject = scene.CreateObject("Burst");
    burstObject.GetTransform().SetPosition(cell(burstRow, burstColumn));
    auto& burst = burstObject.AddComponent<ParticleSystem>();
    burst.Settings().looping = false;
    // The single burst is the only source, so all 46 particles start together at time zero.
    burst.Settings().emissionRate = 0.0f;
    burst.Settings().shape = ParticleShape::Circle;
    burst.Settings().radius = 0.2f;
    burst.Settings().startSpeed = {1.5f, 4.0f};
    burst.Settings().startSize = {0.08f, 0.22f};
    // Nothing dies before 0.5 s, so the burst is complete for the first 30 frames; a longer run
    // would show it thinning out.
    burst.Settings().startLifetime = {0.5f, 0.9f};
    burst.Settings().damping = 2.0f;
    burst.Settings().gravityModifier = 0.2f;
    burst.Settings().randomColor = true;
    burst.Settings().startColor2 = kText;
    burst.Settings().bursts = {{0.0f, 46, 1, 0.0f}};
    burst.Settings().endSize = 0.3f;
    burst.SetStartColor(kBalls[0]);
    burst.SetSprite(pictures.Disc(32));
    burst.SetSortingOrder(10);
    // Shares the burst's object and so its position. Order 9 keeps the glow beneath the particles
    // at order 10, and it does not fade with them.
    auto& flash = burstObject.AddComponent<SpriteRenderer>();
    flash.SetSprite(pictures.Glow(128));
    flash.SetColor(kBalls[0].WithAlpha(0.5f));
    flash.SetBlend(BlendMode::Additive);
    flash.SetSize({1.8f, 1.8f});
    flash.SetSortingOrder(9);

    AddHud(*system);
}

// Renders without a visible window and returns whether the file was saved. The error text is
// written only on failure and only if a pointer was given; on success it is left as it was.
bool RenderDemoToPng(const std::string& path, int width, int height, int frames,
                     std::string* error) {
    HostSettings settings;
    // A fixed seed keeps the holes, colours and numbers the same from run to run.
    settings.seed = 12;
    Host host(settings);
    Scene& scene = host.GetScene();
    // Must come before BuildRenderDemo, which looks this system up in the scene.
    auto& system = scene.AddSystem<RenderSystem>(scene, HeadlessWindow(width, height));
    BuildRenderDemo(scene);
    // At least one frame runs even for zero or negative counts, so components get an update before
    // the screenshot.
    host.RunFrames(std::max(frames, 1));
    std::string reason;
    bool ok = system.GetRenderer().SaveScreenshot(path, &reason);
    if (!ok && error) *error = reason;
    return ok;
}

}  // namespace engine
