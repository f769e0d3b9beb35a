/*
 * Builds the launcher with its barrel, base, ball count, effects and aiming guide, then adds the
 * Launcher component and points it at those parts. What moves on its own gets a transform of its
 * own, so the barrel can turn while the base stays still. The vignette is the exception to the
 * launcher's tree: it hangs on the camera. Numbers come from the layout for placing and from the
 * launcher tuning for behaviour.
 */
#include "app/scene/LauncherScene.h"

#include "app/scene/FieldLayout.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "gameplay/Launcher.h"
#include "gameplay/Trajectory.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

const Color kWhite = Color::White();

// Layout offsets are flat; this puts them at the parent's own depth.
Vec3 At(engine::Vec2 offset) {
    return {offset.x, offset.y, 0};
}

// Makes the aiming line with the ghost bubble as its child, under the launcher. The ball radius is
// passed in rather than tuned here, so that it matches the ball's picture.
void BuildGuide(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout,
                GameObject& launcherObject, float ballRadius) {
    GameObject& trajectoryObject = Child(scene, launcherObject.GetTransform(), "Trajectory");
    auto& line = trajectoryObject.AddComponent<engine::LineRenderer>();
    line.SetWidth(layout.guideWidth);
    // The line is drawn just below the dots, and the ghost just above them.
    line.SetSortingOrder(Order::DOTS - 1);
    GameObject& ghost = Child(scene, trajectoryObject.GetTransform(), "Ghost");
    // The layout gives the ghost's size in column pitches: 0.8 x 0.95 = 0.76 world units, slightly
    // smaller than a cell.
    const float ghostSize = layout.pitchX * layout.ghostSize;
    AddSprite(ghost, assets.Art().Ring(128, 7.0f), {ghostSize, ghostSize}, kWhite.WithAlpha(0.8f),
              Order::DOTS + 1);
    auto& trajectory = trajectoryObject.AddComponent<Trajectory>();
    trajectory.bubbleHelper = &ghost.GetTransform();
    // A tuning without a "trajectory" block yields an empty object, so the fallbacks below apply.
    const nlohmann::json traj =
        assets.Tuning("launcher").value("trajectory", nlohmann::json::object());
    // Half a column pitch by default, 0.4 for a pitch of 0.8.
    trajectory.bubbleRadius = TuningValue(traj, "bubbleRadius", layout.pitchX * 0.5f);
    trajectory.maxDisplayedRays = TuningValue(traj, "maxDisplayedRays", 3);
    trajectory.distanceBetweenDots = TuningValue(traj, "distanceBetweenDots", 0.32f);
    trajectory.ballRadius = ballRadius;
}

// Overwrites the launcher's aiming and timing values where the tuning has them. The component's
// own defaults are the fallbacks, so this needs a launcher that already exists.
void ApplyLauncherTuning(Launcher& launcher, const nlohmann::json& tuning) {
    launcher.launchBallsInterval =
        TuningValue(tuning, "launchBallsInterval", launcher.launchBallsInterval);
    launcher.maxLaunchTime = TuningValue(tuning, "maxLaunchTime", launcher.maxLaunchTime);
    launcher.maxAngle = TuningValue(tuning, "maxAngle", launcher.maxAngle);
    launcher.minCenterDistance =
        TuningValue(tuning, "minCenterDistance", launcher.minCenterDistance);
    launcher.minLauncherDistance =
        TuningValue(tuning, "minLauncherDistance", launcher.minLauncherDistance);
}

}  // namespace

// Returns the component on the launcher's root object. `camera` is needed only as the parent of
// the vignette.
Launcher& BuildLauncher(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout,
                        GameObject& camera, float ballRadius) {
    GameArt& art = assets.Art();
    GameObject& launcherObject = scene.CreateObject("Launcher");
    // By default the bottom row is at 0.35 - 4.2 + 0.7 = -3.15, and 1.6 rows of 0.7 below it puts
    // the launcher at -4.27.
    launcherObject.GetTransform().SetPosition({0, layout.LauncherY(), 0});
    engine::Transform& root = launcherObject.GetTransform();
    GameObject& body = Child(scene, root, "Body");
    // An empty pivot at the launcher's origin. The barrel's picture is a child set 0.32 above it,
    // so turning the pivot swings the barrel around its foot instead of spinning it about its
    // middle.
    GameObject& barrelPivot = Child(scene, body.GetTransform(), "Barrel");
    AddSprite(Child(scene, barrelPivot.GetTransform(), "BarrelSprite", At(layout.barrelOffset)),
              art.LauncherBarrel(), layout.barrelSize, Color(0.78f, 0.84f, 1.0f), Order::LAUNCHER);
    // Drawn one step above the barrel, so it covers the barrel's foot at any angle; the next
    // colour goes one step higher still, on top of the base.
    auto& baseSprite = AddSprite(Child(scene, body.GetTransform(), "Base", At(layout.baseOffset)),
                                 art.LauncherBase(), layout.baseSize, Color(0.36f, 0.42f, 0.75f),
                                 Order::LAUNCHER + 1);
    GameObject& spawn = Child(scene, root, "BallSpawn");
    GameObject& centre = Child(scene, root, "AimCentre");
    GameObject& nextColor =
        Child(scene, body.GetTransform(), "NextColor", At(layout.nextColorOffset));
    auto& nextSprite =
        AddSprite(nextColor, art.Sphere(64), {layout.nextColorSize, layout.nextColorSize}, kWhite,
                  Order::LAUNCHER + 2);
    // An empty marker for where the waiting balls gather. It hangs on the root rather than on the
    // body, as do the count and the effects, so moving the body alone leaves them in place.
    GameObject& pending = Child(scene, root, "PendingBalls", At(layout.pendingBallsOffset));
    GameObject& countObject = Child(scene, root, "BallsCount", At(layout.ballsCountOffset));
    auto& countText = AddLabel(countObject, "x1", layout.ballsCountFontSize, kWhite, Order::TEXTS);
    // The offset marks the text's left edge, so a count going from "x9" to "x10" grows away from
    // the base.
    countText.SetHorizontalAlignment(engine::HorizontalAlign::Left);
    GameObject& plusOne = Child(scene, root, "PlusOne", At(layout.pendingBallsOffset));
    auto& plusOneText =
        AddLabel(plusOne, "+1", layout.plusOneFontSize, Color(0.55f, 1.0f, 0.7f), Order::TEXTS + 1);
    plusOneText.SetShadow(Color(0, 0, 0, 0.6f), {0.0f, -0.035f});
    GameObject& readyFx = Child(scene, root, "ReadyGlow");
    // The glow is drawn behind the barrel and the burst below in front of every launcher picture.
    auto& readyGlow = AddGlow(readyFx, art, layout.readyGlowSize, Order::LAUNCHER - 1);
    GameObject& burstFx = Child(scene, root, "ReadyBurst");
    auto& readyBurst = AddBurst(burstFx, art, 26, 4.0f, 0.35f, Order::LAUNCHER + 3);
    // Behind the field: the armed look warms the backdrop and never tints the bubbles the player
    // is choosing between.
    GameObject& vignette =
        Child(scene, camera.GetTransform(), "Vignette", {0, 0, layout.vignetteZ});
    // Clear in the middle and warm towards the edge, where it reaches an opacity of 0.45.
    AddSprite(vignette,
              art.Generator().RadialGradient(256, Color(1, 0.6f, 0.2f, 0.0f),
                                             Color(1, 0.55f, 0.15f, 0.45f)),
              layout.screenView, kWhite, Order::DANGER + 1);

    BuildGuide(scene, assets, layout, launcherObject, ballRadius);

    // This animator is added to the launcher's own object and not stored in a field here, unlike
    // the vignette's below.
    assets.AddAnimator(launcherObject, "launcher");
    auto& launcher = launcherObject.AddComponent<Launcher>();
    // The graphics field refers to the base's picture, not the barrel's.
    launcher.launcherGraphics = &baseSprite;
    ApplyLauncherTuning(launcher, assets.Tuning("launcher"));
    launcher.nextColorGraphics = &nextSprite;
    // The barrel's pivot, not the whole body: turning this transform leaves the base and the next
    // colour upright.
    launcher.graphicsContainer = &barrelPivot.GetTransform();
    launcher.launcherReadyParticleSystem = &readyGlow;
    launcher.launcherBurstParticleSystem = &readyBurst;
    launcher.vignettingAnimator = &assets.AddAnimator(vignette, "vignette");
    launcher.ballsCountText = &countText;
    launcher.ballsCountMaxWidth = layout.ballsCountMaxWidth;
    launcher.pendingBombsTransform = &pending.GetTransform();
    launcher.plusOneText = &plusOneText;
    // The spawn and the aim centre are separate transforms outside the barrel's pivot, so they do
    // not swing with it.
    launcher.bubbleStartTransform = &spawn.GetTransform();
    launcher.centerTransform = &centre.GetTransform();
    return launcher;
}

}  // namespace hexfall
