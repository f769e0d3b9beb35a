/*
 * Builds the whole game scene in code: services, camera, field, launcher, danger zone, booster,
 * screens, bot and bootstrapper. BuildGameScene reads the JSON tuning through SceneAssets, creates
 * objects and components from top to bottom and joins them by address, so a part must exist before
 * the line that points to it. The helpers before it set up collision layers, copy tuning into the
 * grid and make a wall. Positions are worked out from rows, columns and pitches, so walls,
 * launcher, collector and danger line follow the field's size. The Bootstrapper comes late because
 * it takes the addresses of parts from the earlier sections.
 */
#include "app/GameScene.h"

#include "app/Bot.h"
#include "app/BotPilot.h"
#include "app/DebugConsoleScene.h"
#include "app/GameApp.h"
#include "app/RunReport.h"
#include "app/SceneAssets.h"
#include "app/SceneKit.h"
#include "app/ScreensScene.h"
#include "app/SkinsScene.h"
#include "app/Templates.h"
#include "app/WatchedBotInput.h"
#include "debug/AverageFpsCounter.h"
#include "debug/AverageFpsLogger.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/BombsCollector.h"
#include "gameplay/Bootstrapper.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/NearGameOverArea.h"
#include "gameplay/Profile.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Trajectory.h"
#include "gameplay/Wall.h"
#include "screens/UIManager.h"
#include "services/ads/AdsManager.h"
#include "services/social/SocialManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

const Color kWhite = Color::White();

// Accepts [r, g, b] or [r, g, b, a] and gives the fallback for anything else: [1, 0.5] is too
// short, and ["x", 0, 0] throws inside get and is caught. Without a fourth number alpha is 1, and
// numbers after the fourth are ignored. Null is not an array, so a missing colour can be passed
// straight in.
Color ToColor(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    try {
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                j.size() > 3 ? j[3].get<float>() : 1.0f};
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

// Runs before anything else in the scene, so the layers exist when MakeWall asks for the enviro
// one. Without a physics system it does nothing.
void DefineLayers(engine::Scene& scene) {
    auto* physics = scene.GetSystem<engine::PhysicsSystem>();
    if (!physics) return;
    int enviro = physics->DefineLayer(TagsManager::LAYER_ENVIRO);
    int bubble = physics->DefineLayer(TagsManager::LAYER_BUBBLE);
    int destroyed = physics->DefineLayer(TagsManager::LAYER_DESTROYED_BUBBLE);
    // Falling bubbles bounce off the walls and fall through each other.
    physics->SetLayerCollision(destroyed, destroyed, false);
    // Of the six possible pairs, two are left as they were: enviro with bubble and enviro with
    // destroyed bubble. Those are the pairs that let walls stop both kinds.
    physics->SetLayerCollision(bubble, bubble, false);
    physics->SetLayerCollision(bubble, destroyed, false);
    physics->SetLayerCollision(enviro, enviro, false);
}

// The four numbers the layout in BuildGameScene is worked out from. They are read once and also
// handed to ApplyFieldTuning, so the grid's own size and the walls, panel and launcher around it
// cannot drift apart.
struct FieldTuning {
    int rows = 12;
    int columns = 8;
    float pitchX = 0.8f;
    float pitchY = 0.7f;
};

FieldTuning ReadFieldSize(const nlohmann::json& f) {
    FieldTuning ft;
    ft.rows = TuningValue(f, "rows", ft.rows);
    ft.columns = TuningValue(f, "columns", ft.columns);
    ft.pitchX = TuningValue(f, "bubbleSizeX", ft.pitchX);
    ft.pitchY = TuningValue(f, "bubbleSizeY", ft.pitchY);
    return ft;
}

// Single values use the grid's present value as the fallback, so a key left out of the tuning
// keeps the component's default. The three lists work differently: each is replaced as a whole and
// is never left empty.
void ApplyFieldTuning(BubbleGrid& grid, const FieldTuning& size, const nlohmann::json& f,
                      const nlohmann::json& palette) {
    grid.rows = size.rows;
    grid.columns = size.columns;
    grid.bubbleSizeX = size.pitchX;
    grid.bubbleSizeY = size.pitchY;
    grid.maxGenerationRows = TuningValue(f, "maxGenerationRows", grid.maxGenerationRows);
    grid.newLineEndOfTurnCount =
        TuningValue(f, "newLineEndOfTurnCount", grid.newLineEndOfTurnCount);
    grid.checkDetachTime = TuningValue(f, "checkDetachTime", grid.checkDetachTime);
    grid.endOfTurnTime = TuningValue(f, "endOfTurnTime", grid.endOfTurnTime);
    grid.reviveDestroyRows = TuningValue(f, "reviveDestroyRows", grid.reviveDestroyRows);
    grid.baseWeight = TuningValue(f, "baseWeight", grid.baseWeight);
    grid.bottomNeighborWeight = TuningValue(f, "bottomNeighborWeight", grid.bottomNeighborWeight);
    // Cleared first, so the tuning's list replaces the component's own entries instead of
    // following them. Entries keep the order of the file; they are neither sorted nor checked for
    // duplicates here.
    grid.colorSteps.clear();
    if (f.contains("colorSteps") && f["colorSteps"].is_array()) {
        for (const auto& s : f["colorSteps"])
            grid.colorSteps.push_back(
                {TuningValue(s, "lineIndex", 1), TuningValue(s, "colorsCount", 1)});
    }
    if (grid.colorSteps.empty()) grid.colorSteps = {{1, 2}};
    grid.groupingProbas.clear();
    if (f.contains("groupingProbas") && f["groupingProbas"].is_array()) {
        for (const auto& g : f["groupingProbas"])
            grid.groupingProbas.push_back(
                {TuningValue(g, "waveIndex", 1), TuningValue(g, "proba", 0.0f)});
    }
    // The same rule as for the colour steps: one entry for wave 1 with a probability of 0.
    if (grid.groupingProbas.empty()) grid.groupingProbas = {{1, 0.0f}};
    grid.bubbleColors.clear();
    if (palette.contains("bubbleColors") && palette["bubbleColors"].is_array()) {
        // An unreadable colour becomes white instead of being dropped, so the ones after it keep
        // their index. With red, a bad entry and blue, the list is red, white, blue, and blue is
        // still number 2.
        for (const auto& c : palette["bubbleColors"])
            grid.bubbleColors.push_back(ToColor(c, kWhite));
    }
    if (grid.bubbleColors.empty())
        grid.bubbleColors = {
            {1.0f, 0.36f, 0.45f}, {0.27f, 0.66f, 1.0f}, {1.0f, 0.8f, 0.24f}, {0.33f, 0.88f, 0.62f}};
}

// The x given is the field's edge, not the middle of the collider, and the normal must be a unit
// vector pointing into the field, because the collider is pushed the opposite way. The height is
// the field's own; collider and rail scale it up themselves.
GameObject& MakeWall(engine::Scene& scene, SceneAssets& assets, const char* name, float x,
                     float height, Vec3 normal) {
    GameObject& wall = scene.CreateObject(name);
    wall.SetTag(TagsManager::TAG_WALL);
    wall.SetLayer(TagsManager::GetLayer(TagsManager::LAYER_ENVIRO));
    wall.GetTransform().SetPosition({x, 0, 0});
    // Thickness only grows the box outwards. In height, a default field of 8.4 gives a box of
    // 25.2, from -12.6 to 12.6 around y = 0. That reaches past the collector at -7.47, so a
    // falling ball stays between the walls until it gets there.
    const float thickness = 0.5f;
    auto& body = wall.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(engine::BodyType::Static);
    // The collider's inner face sits on the field's edge.
    auto& box = wall.AddComponent<engine::BoxCollider2D>(Vec2{thickness, height * 3.0f});
    // Moves the box outwards by half its thickness. The left wall at x = -3.2 with normal (1, 0,
    // 0) gets an offset of -0.25, so the box spans -3.7 to -3.2 and takes no room from the field.
    box.SetOffset({-normal.x * thickness * 0.5f, 0.0f});
    // The rail is drawn on that face, over the bubbles and balls: what bounces off it touches it,
    // and no outer bubble paints over it.
    GameObject& bar = Child(scene, wall.GetTransform(), "Bar");
    AddSprite(bar, assets.Art().WallBar(), {0.12f, height * 1.4f}, Color(0.55f, 0.65f, 1.0f, 0.8f),
              Order::BALLS + 10);
    wall.AddComponent<Wall>().normal = normal;
    return wall;
}

}  // namespace

// The order of the first steps is fixed: layers, then SceneAssets, then templates, then the pool
// that names those templates. Components keep the addresses of the context's platform and host, so
// both must outlive the scene's use of them.
void BuildGameScene(engine::Scene& scene, AppContext& context) {
    DefineLayers(scene);

    // Shared resources first: templates made later by the pool still find them.
    GameObject& resources = scene.CreateObject("Resources");
    SceneAssets& assets = resources.AddComponent<SceneAssets>();
    const nlohmann::json& field = assets.Tuning("field");
    const nlohmann::json& palette = assets.Tuning("palette");
    const nlohmann::json& balance = assets.Tuning("balance");
    const nlohmann::json& launcherTuning = assets.Tuning("launcher");
    const nlohmann::json& pools = assets.Tuning("pools");
    const nlohmann::json& boosterTuning = assets.Tuning("booster");
    GameArt& art = assets.Art();

    const FieldTuning ft = ReadFieldSize(field);
    // With the default tuning the field is 8 x 0.8 = 6.4 wide and 12 x 0.7 = 8.4 high; the worked
    // numbers further down use this size.
    const float fieldWidth = ft.columns * ft.pitchX;
    const float fieldHeight = ft.rows * ft.pitchY;
    // The grid's object sits so that row 0 is near the top and the last row above the launcher.
    const float gridCentreY = 0.35f;
    // One pitch is added because twelve rows are only eleven pitches apart from first to last.
    // With row 0 at 0.35 + 4.2 = 4.55, the last row is at 4.55 - 7.7 = -3.15.
    const float bottomRowY = gridCentreY - fieldHeight * 0.5f + ft.pitchY;
    // By default -3.15 - 0.7 x 1.6 = -4.27. The distance is in rows, so a larger pitch also moves
    // the launcher further from the bottom row.
    const float launcherY = bottomRowY - ft.pitchY * 1.6f;

    RegisterTemplates(scene, assets, ft.pitchX);

    // Services.
    GameObject& services = scene.CreateObject("Services");
    auto& gameManager = services.AddComponent<GameManager>();
    // By now this is the recording or replaying clock that Run put into the platform. Reading the
    // system's time directly would bypass it, and a replay could then differ from its recording.
    gameManager.systemClock = context.platform.clock;
    gameManager.startBallsCount = TuningValue(balance, "startBallsCount", 1);
    gameManager.isDebugBuild = ConsoleEnabled(context.options);
    auto& gameBalance = services.AddComponent<GameBalance>();
    gameBalance.startValue = TuningValue(balance, "startValue", gameBalance.startValue);
    gameBalance.minValue = TuningValue(balance, "minValue", gameBalance.minValue);
    gameBalance.retryFactor = TuningValue(balance, "retryFactor", gameBalance.retryFactor);
    gameBalance.degressiveFactor =
        TuningValue(balance, "degressiveFactor", gameBalance.degressiveFactor);
    gameBalance.firstDegressiveLevel =
        TuningValue(balance, "firstDegressiveLevel", gameBalance.firstDegressiveLevel);
    // The type is spelled out because a braced list gives the compiler nothing to deduce it from.
    // Here the fallback is a list of its own, not the component's default as in the lines above.
    gameBalance.valueMultiplier =
        TuningValue<std::vector<float>>(balance, "valueMultiplier", {1.0f, 1.2f, 1.4f, 1.6f});
    auto& profile = services.AddComponent<Profile>();
    profile.platform = &context.platform;
    GameObject& soundObject = Child(scene, services.GetTransform(), "Sound");
    auto& sound = soundObject.AddComponent<SoundManager>();
    services.AddComponent<AverageFpsCounter>();
    auto& fps = services.AddComponent<AverageFpsLogger>();
    auto& ads = services.AddComponent<AdsManager>();
    ads.platform = &context.platform;
    // The second half matters for a replay shown in a window, where headless alone would leave
    // lockstep off.
    ads.lockstep = context.options.headless || !context.options.replayPath.empty();
    auto& social = services.AddComponent<SocialManager>();
    social.platform = &context.platform;
    social.assets = &assets.Files();
    auto& pool = services.AddComponent<Vellum::ObjectPool>();
    using Pool = Vellum::ObjectPool::PoolDescriptor;
    // The bomb template is listed twice, with separate counts: once plain and once with the
    // MULTIPLIER_BUBBLE argument that tells the second set apart. The numbers are fallbacks for
    // keys the pools tuning leaves out.
    pool.objectTemplates = {
        Pool::Of<Bubble>(TemplateNames::BUBBLE, TuningValue(pools, "Bubble", 96)),
        Pool::Of<MultiplierBubble>(TemplateNames::MULTIPLIER_BUBBLE,
                                   TuningValue(pools, "MultiplierBubble", 16)),
        Pool::Of<Bomb>(TemplateNames::BOMB, TuningValue(pools, "Bomb", 64)),
        Pool::Of<Bomb>(TemplateNames::BOMB, TuningValue(pools, "BombMultiplier", 12),
                       MultiplierBubble::MULTIPLIER_BUBBLE),
        Pool::Of<DecreaseText>(TemplateNames::DECREASE_TEXT,
                               TuningValue(pools, "DecreaseText", 48)),
        Pool::Of<LauncherDot>(TemplateNames::LAUNCHER_DOT, TuningValue(pools, "LauncherDot", 48)),
    };
    services.AddComponent<Vellum::Tweens::TweenManager>();

    // Camera: a rig at the origin so that the shake's offsets are around (0, 0).
    GameObject& rig = scene.CreateObject("CameraRig");
    GameObject& cameraObject = Child(scene, rig.GetTransform(), "Main Camera", {0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Without a "background" key, value gives null, which ToColor turns into the dark blue
    // fallback. The palette itself has to be a JSON object, as value throws on other types.
    camera.SetBackgroundColor(
        ToColor(palette.value("background", nlohmann::json()), Color(0.055f, 0.063f, 0.15f)));
    auto& cameraScale = cameraObject.AddComponent<CameraScaleManager>();
    auto& shaker = cameraObject.AddComponent<CameraScreenShaker>();
    // A child of the camera, so it moves along when the camera does and keeps covering the view.
    // Its local z of 10 cancels the camera's -10, which puts it at world z = 0.
    GameObject& backdrop = Child(scene, cameraObject.GetTransform(), "Backdrop", {0, 0, 10});
    AddSprite(backdrop, art.Backdrop(), {7.2f, 12.8f}, kWhite, Order::BACKDROP);

    // The field.
    GameObject& gridObject = scene.CreateObject("Grid");
    gridObject.GetTransform().SetPosition({0, gridCentreY, 0});
    auto& grid = gridObject.AddComponent<BubbleGrid>();
    ApplyFieldTuning(grid, ft, field, palette);
    grid.bubbleTemplate = TemplateNames::BUBBLE;
    grid.multiplierBubbleTemplate = TemplateNames::MULTIPLIER_BUBBLE;
    // A faint panel behind the field, so the play area reads at a glance.
    GameObject& panel = scene.CreateObject("FieldPanel");
    // Half a pitch up, because the rows are not centred on the grid object: they run from 4.55
    // down to -3.15, and the middle of that is 0.7, not 0.35. The extra 1.2 pitches of height
    // leave a margin beyond the outer rows.
    panel.GetTransform().SetPosition({0, gridCentreY + ft.pitchY * 0.5f, 0});
    AddSprite(panel, art.Generator().RoundedRect(256, 512, 28.0f),
              {fieldWidth - 0.1f, fieldHeight + ft.pitchY * 1.2f}, Color(0.55f, 0.6f, 1.0f, 0.05f),
              Order::BACKDROP + 1);
    GameObject& container = Child(scene, gridObject.GetTransform(), "Bubbles");
    grid.bubblesContainer = &container.GetTransform();
    // The walls stand at x = -3.2 and 3.2 by default, each with its normal pointing at the other.
    // With the normals exchanged, MakeWall would place both colliders inside the field.
    GameObject& left =
        MakeWall(scene, assets, "WallLeft", -fieldWidth * 0.5f, fieldHeight, {1, 0, 0});
    GameObject& right =
        MakeWall(scene, assets, "WallRight", fieldWidth * 0.5f, fieldHeight, {-1, 0, 0});
    grid.leftWall = &left.GetTransform();
    grid.rightWall = &right.GetTransform();
    gameManager.wallLeftAniamtor = &assets.AddAnimator(left, "wall");
    gameManager.wallRightAniamtor = &assets.AddAnimator(right, "wall");

    // The launcher.
    GameObject& launcherObject = scene.CreateObject("Launcher");
    launcherObject.GetTransform().SetPosition({0, launcherY, 0});
    GameObject& body = Child(scene, launcherObject.GetTransform(), "Body");
    // This empty pivot is what the launcher gets as graphicsContainer. The barrel's sprite sits
    // 0.32 above it, so turning the pivot swings the barrel around the launcher's centre, while
    // the base and the next colour, which hang from the body, stay upright.
    GameObject& barrelPivot = Child(scene, body.GetTransform(), "Barrel");
    AddSprite(Child(scene, barrelPivot.GetTransform(), "BarrelSprite", {0, 0.32f, 0}),
              art.LauncherBarrel(), {0.34f, 0.76f}, Color(0.78f, 0.84f, 1.0f), Order::LAUNCHER);
    auto& baseSprite =
        AddSprite(Child(scene, body.GetTransform(), "Base", {0, -0.28f, 0}), art.LauncherBase(),
                  {1.25f, 0.47f}, Color(0.36f, 0.42f, 0.75f), Order::LAUNCHER + 1);
    // The spawn point and the aim centre are both created without an offset, at the launcher's own
    // position. They are separate objects so that either can be moved without the other.
    GameObject& spawn = Child(scene, launcherObject.GetTransform(), "BallSpawn");
    GameObject& centre = Child(scene, launcherObject.GetTransform(), "AimCentre");
    GameObject& nextColor = Child(scene, body.GetTransform(), "NextColor", {0, -0.28f, 0});
    auto& nextSprite =
        AddSprite(nextColor, art.Sphere(64), {0.3f, 0.3f}, kWhite, Order::LAUNCHER + 2);
    GameObject& pending =
        Child(scene, launcherObject.GetTransform(), "PendingBalls", {1.4f, -0.1f, 0});
    GameObject& countObject =
        Child(scene, launcherObject.GetTransform(), "BallsCount", {0.95f, -0.3f, 0});
    auto& countText = AddLabel(countObject, "x1", 0.36f, kWhite, Order::TEXTS);
    GameObject& plusOne = Child(scene, launcherObject.GetTransform(), "PlusOne", {0.95f, 0.1f, 0});
    auto& plusOneText = AddLabel(plusOne, "+1", 0.34f, Color(0.55f, 1.0f, 0.7f), Order::TEXTS);
    GameObject& readyFx = Child(scene, launcherObject.GetTransform(), "ReadyGlow");
    // One below the launcher's order, so the glow shows behind barrel and base. The burst below
    // uses three above, which puts it over the next colour's sphere at two above.
    auto& readyGlow = AddGlow(readyFx, art, 0.6f, Order::LAUNCHER - 1);
    GameObject& burstFx = Child(scene, launcherObject.GetTransform(), "ReadyBurst");
    auto& readyBurst = AddBurst(burstFx, art, 26, 4.0f, 0.35f, Order::LAUNCHER + 3);
    GameObject& vignette = Child(scene, cameraObject.GetTransform(), "Vignette", {0, 0, 9});
    auto& vignetteSprite = AddSprite(vignette,
                                     art.Generator().RadialGradient(256, Color(1, 0.6f, 0.2f, 0.0f),
                                                                    Color(1, 0.55f, 0.15f, 0.45f)),
                                     {7.2f, 12.8f}, kWhite, Order::DANGER + 1);
    // Behind the field: the armed look warms the backdrop and never tints the bubbles the player
    // is choosing between.
    (void)vignetteSprite;

    GameObject& trajectoryObject = Child(scene, launcherObject.GetTransform(), "Trajectory");
    auto& line = trajectoryObject.AddComponent<engine::LineRenderer>();
    line.SetWidth(0.05f);
    // The line is drawn just under the dots and the ghost ring just over them, so the order DOTS
    // itself stays free for the dots.
    line.SetSortingOrder(Order::DOTS - 1);
    GameObject& ghost = Child(scene, trajectoryObject.GetTransform(), "Ghost");
    // At the default pitch the ring is 0.8 x 0.95 = 0.76 across, a little smaller than a cell, so
    // it does not touch the bubbles on either side.
    AddSprite(ghost, art.Ring(128, 7.0f), {ft.pitchX * 0.95f, ft.pitchX * 0.95f},
              kWhite.WithAlpha(0.8f), Order::DOTS + 1);
    auto& trajectory = trajectoryObject.AddComponent<Trajectory>();
    trajectory.bubbleHelper = &ghost.GetTransform();
    // A missing "trajectory" block becomes an empty object, so the three reads below fall back: a
    // radius of 0.4 at the default pitch, 3 rays and dots 0.32 apart. The radius follows the pitch
    // only as long as the tuning does not set it.
    const nlohmann::json traj = launcherTuning.value("trajectory", nlohmann::json::object());
    trajectory.bubbleRadius = TuningValue(traj, "bubbleRadius", ft.pitchX * 0.5f);
    trajectory.maxDisplayedRays = TuningValue(traj, "maxDisplayedRays", 3);
    trajectory.distanceBetweenDots = TuningValue(traj, "distanceBetweenDots", 0.32f);

    assets.AddAnimator(launcherObject, "launcher");
    auto& launcher = launcherObject.AddComponent<Launcher>();
    launcher.launcherGraphics = &baseSprite;
    launcher.launchBallsInterval =
        TuningValue(launcherTuning, "launchBallsInterval", launcher.launchBallsInterval);
    launcher.maxLaunchTime = TuningValue(launcherTuning, "maxLaunchTime", launcher.maxLaunchTime);
    launcher.maxAngle = TuningValue(launcherTuning, "maxAngle", launcher.maxAngle);
    launcher.minCenterDistance =
        TuningValue(launcherTuning, "minCenterDistance", launcher.minCenterDistance);
    launcher.minLauncherDistance =
        TuningValue(launcherTuning, "minLauncherDistance", launcher.minLauncherDistance);
    launcher.nextColorGraphics = &nextSprite;
    launcher.graphicsContainer = &barrelPivot.GetTransform();
    launcher.launcherReadyParticleSystem = &readyGlow;
    launcher.launcherBurstParticleSystem = &readyBurst;
    // Unlike the launcher's other parts, the vignette hangs from the camera. Whoever removes or
    // rebuilds the camera's children must also renew this pointer.
    launcher.vignettingAnimator = &assets.AddAnimator(vignette, "vignette");
    launcher.ballsCountText = &countText;
    launcher.pendingBombsTransform = &pending.GetTransform();
    launcher.plusOneText = &plusOneText;
    launcher.bubbleStartTransform = &spawn.GetTransform();
    launcher.centerTransform = &centre.GetTransform();

    // The bottom edge: the collector below the screen and the danger zone above the launcher.
    GameObject& collectorObject = scene.CreateObject("Collector");
    // By default -4.27 - 3.2 = -7.47. The box is 1 high, so its top edge is at -6.97, below the
    // bottom of a 12.8 high view at -6.4.
    collectorObject.GetTransform().SetPosition({0, launcherY - 3.2f, 0});
    auto& collectorBody = collectorObject.AddComponent<engine::Rigidbody2D>();
    collectorBody.SetBodyType(engine::BodyType::Static);
    // A trigger reports what enters it without making it bounce. Three field widths are 19.2 by
    // default, from -9.6 to 9.6, so its ends lie far outside both walls.
    collectorObject.AddComponent<engine::BoxCollider2D>(Vec2{fieldWidth * 3.0f, 1.0f})
        .SetIsTrigger(true);
    auto& collector = collectorObject.AddComponent<BubblesCollector>();
    // Both collectors sit on the same object and so share its one trigger box; a change to the box
    // affects bubbles and bombs alike.
    collectorObject.AddComponent<BombsCollector>();

    GameObject& danger = scene.CreateObject("DangerZone");
    // One row above the bottom row, by default at -3.15 + 0.7 = -2.45. The line and the band are
    // children, so they move with this object.
    danger.GetTransform().SetPosition({0, bottomRowY + ft.pitchY * 1.0f, 0});
    GameObject& dangerLine = Child(scene, danger.GetTransform(), "Line");
    AddSprite(dangerLine, art.Disc(32), {fieldWidth, 0.05f}, Color(1.0f, 0.3f, 0.35f, 0.9f),
              Order::DANGER + 1);
    GameObject& dangerBg =
        Child(scene, danger.GetTransform(), "Background", {0, -ft.pitchY * 1.4f, 0});
    // The height is twice the centre's offset, which makes the band start exactly at the line:
    // centre at -2.45 - 0.98 = -3.43, height 1.96, so it runs from -2.45 to -4.41. Changing one
    // factor without the other opens a gap or crosses the line.
    AddSprite(dangerBg, art.DangerBand(), {fieldWidth, ft.pitchY * 2.8f}, kWhite, Order::DANGER);
    auto& nearGameOver = danger.AddComponent<NearGameOverArea>();
    nearGameOver.lineAnimator = &assets.AddAnimator(dangerLine, "danger_line");
    nearGameOver.bgAnimator = &assets.AddAnimator(dangerBg, "danger_bg");

    // The booster button, bottom left of the screen.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    GameObject& boosterObject = Child(scene, canvasObject.GetTransform(), "Booster");
    auto& boosterRect = boosterObject.AddComponent<engine::ui::RectTransform>();
    // With both anchors in the bottom left corner, the button keeps its size and its distance from
    // that corner whatever the canvas's shape.
    boosterRect.SetAnchors({0, 0}, {0, 0});
    boosterRect.SetSizeDelta({230, 230});
    boosterRect.SetAnchoredPosition({150, 170});
    auto& boosterBack = boosterObject.AddComponent<engine::ui::Image>();
    boosterBack.SetSprite(art.Disc(128));
    boosterBack.SetColor(Color(0.12f, 0.14f, 0.3f, 0.9f));
    auto& boosterButton = boosterObject.AddComponent<engine::ui::Button>();
    GameObject& halo = Child(scene, boosterObject.GetTransform(), "ReadyGlow");
    halo.AddComponent<engine::ui::RectTransform>().SetSizeDelta({330, 330});
    auto& haloImage = halo.AddComponent<engine::ui::Image>();
    haloImage.SetSprite(art.Glow(128));
    haloImage.SetColor(Color(1.0f, 0.8f, 0.3f, 0.9f));
    // The halo is wider than the button, 330 against 230. As a raycast target it would catch taps
    // in the band around the disc.
    haloImage.SetRaycastTarget(false);
    GameObject& gauge = Child(scene, boosterObject.GetTransform(), "Gauge");
    auto& gaugeRect = gauge.AddComponent<engine::ui::RectTransform>();
    gaugeRect.SetSizeDelta({220, 220});
    auto& gaugeImage = gauge.AddComponent<engine::ui::Image>();
    gaugeImage.SetSprite(art.Ring(128, 14.0f));
    gaugeImage.SetType(engine::ui::Image::Type::Filled);
    // A radial fill shows the ring as an arc that grows with the fill amount: a quarter of the
    // circle at 0.25, all of it at 1.
    gaugeImage.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    gaugeImage.SetColor(Color(1.0f, 0.78f, 0.25f));
    GameObject& icon = Child(scene, boosterObject.GetTransform(), "Icon");
    auto& iconRect = icon.AddComponent<engine::ui::RectTransform>();
    iconRect.SetSizeDelta({110, 110});
    auto& iconImage = icon.AddComponent<engine::ui::Image>();
    iconImage.SetSprite(art.Generator().Icon(engine::IconKind::TimesTwo, 128));
    iconImage.SetColor(Color(1.0f, 0.9f, 0.55f));
    GameObject& boosterFx = Child(scene, boosterObject.GetTransform(), "ReadyFx");
    auto& boosterReady = AddBurst(boosterFx, art, 20, 3.0f, 0.3f, Order::TEXTS);
    assets.AddAnimator(boosterObject, "booster");
    auto& booster = boosterObject.AddComponent<MultiplierBooster>();
    booster.bubblesScoreCount =
        TuningValue(boosterTuning, "bubblesScoreCount", booster.bubblesScoreCount);
    booster.absorbBubbleScore =
        TuningValue(boosterTuning, "absorbBubbleScore", booster.absorbBubbleScore);
    booster.absorbMultiplierBubbleScore = TuningValue(boosterTuning, "absorbMultiplierBubbleScore",
                                                      booster.absorbMultiplierBubbleScore);
    booster.destroyBubbleScore =
        TuningValue(boosterTuning, "destroyBubbleScore", booster.destroyBubbleScore);
    booster.destroyMultiplierBubbleScore = TuningValue(
        boosterTuning, "destroyMultiplierBubbleScore", booster.destroyMultiplierBubbleScore);
    // A list, here with a single gauge; the image has to be of the Filled type set above to show a
    // partial value.
    booster.progresses = {&gaugeImage};
    booster.button = &boosterButton;
    booster.multiplierIcon = &iconImage;
    booster.readyParticleSystem = &boosterReady;
    booster.readyGlow = &haloImage;

    // The screens around play.
    const FieldFrame frame{fieldWidth, fieldHeight, gridCentreY, ft.pitchY};
    // Kept for the bootstrapper, which needs the manager. The frame carries the same numbers that
    // placed the walls and the panel, so the screens fit the field that was really built.
    UIManager& uiManager = BuildScreens(scene, assets, context.platform, frame);

    // The run: its report, and the bot that plays it.
    GameObject& runObject = scene.CreateObject("Run");
    auto& report = runObject.AddComponent<RunReport>();
    report.gameManager = &gameManager;
    report.host = &context.host;
    report.gamesToPlay = context.options.games;
    // Headless runs print even without the bot, but only a bot run is told to quit when done. A
    // headless run led by a console script therefore prints its report and is not ended by it.
    report.print = context.options.headless || context.options.bot;
    report.printTurns = context.options.reportTurns;
    report.bubbleGrid = &grid;
    report.quitWhenDone = context.options.bot;
    if (context.options.bot) {
        auto* input = scene.GetSystem<engine::InputSystem>();
        // Two sources can take the bot's input: a scripted one directly, or the one inside
        // WatchedBotInput, which the next test picks. If the source is neither, or there is no
        // input system, no bot or pilot is added and the scene is built without them.
        auto* scripted =
            input ? dynamic_cast<engine::ScriptedInputSource*>(input->Source()) : nullptr;
        if (auto* watched = input ? dynamic_cast<WatchedBotInput*>(input->Source()) : nullptr)
            scripted = &watched->Bot();
        if (scripted) {
            auto& bot = runObject.AddComponent<Bot>();
            bot.SetInput(scripted);
            bot.SetLauncher(&launcher);
            bot.SetBubbleGrid(&grid);
            bot.SetBooster(&booster);
            bot.SetGameManager(&gameManager);
            auto& pilot = runObject.AddComponent<BotPilot>();
            pilot.bot = &bot;
            pilot.report = &report;
            pilot.revive = context.options.revive;
        }
    }

    // Built before the bootstrapper because the panel and the achievements manager it returns are
    // handed over below.
    const SkinsSceneParts skins = BuildSkinsScene(scene, assets);

    GameObject& boot = scene.CreateObject("Bootstrapper");
    // Wired by hand, and the compiler does not notice a line left out: that member would just keep
    // its default. A new part the bootstrapper needs has to be created above and assigned here.
    auto& bootstrapper = boot.AddComponent<Bootstrapper>();
    bootstrapper.bubblesCollector = &collector;
    bootstrapper.gameManager = &gameManager;
    bootstrapper.grid = &grid;
    bootstrapper.profile = &profile;
    bootstrapper.launcher = &launcher;
    bootstrapper.screenShake = &shaker;
    bootstrapper.uiManager = &uiManager;
    bootstrapper.cameraScaleManager = &cameraScale;
    bootstrapper.adsManager = &ads;
    bootstrapper.skinsUI = skins.panel;
    bootstrapper.achievementsManager = skins.achievements;
    bootstrapper.socialManager = &social;
    bootstrapper.gameBalance = &gameBalance;
    bootstrapper.soundManager = &sound;
    bootstrapper.avgFpsLogger = &fps;

    // Comes after the booster section because it takes the booster's address, and it gets the
    // context for the run's options and console input.
    BuildDebugConsole(scene, assets, context, &booster);
}

}  // namespace hexfall
