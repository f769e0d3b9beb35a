/*
 * Puts the whole game scene together by calling the other scene builders in order and handing the
 * parts of one to the next. The layers, assets, layout and templates come first, since the
 * builders after them draw on these. Services and camera follow, then the field, launcher,
 * collector and booster, then the screens and what hangs on them. Links to parts that did not
 * exist yet when their holder was built are filled in afterwards, and the bootstrapper receives
 * pointers to the finished parts.
 */
#include "app/scene/GameScene.h"

#include "app/scene/BoosterScene.h"
#include "app/scene/BottomEdgeScene.h"
#include "app/scene/CameraScene.h"
#include "app/scene/DailyScene.h"
#include "app/scene/DebugConsoleScene.h"
#include "app/scene/FieldLayout.h"
#include "app/scene/FieldScene.h"
#include "app/scene/AppContext.h"
#include "app/scene/LauncherScene.h"
#include "app/report/RunReport.h"
#include "app/scene/RunScene.h"
#include "app/scene/SettingsScene.h"
#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scene/ScreensScene.h"
#include "app/scene/ServicesScene.h"
#include "app/scene/SkinsScene.h"
#include "app/scenekit/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "app/scene/Bootstrapper.h"
#include "gameplay/GameManager.h"

namespace hexfall {

void BuildGameScene(engine::Scene& scene, AppContext& context) {
    DefineFieldLayers(scene);

    // Shared resources first: templates made later by the pool still find them.
    SceneAssets& assets = scene.CreateObject("Resources").AddComponent<SceneAssets>();
    // Read once and passed to every builder that places parts, so they all work from the same
    // numbers.
    const FieldLayout layout = ReadFieldLayout(assets.Tuning("field"));
    const TemplateSizes sizes = TunedTemplateSizes(assets, layout.pitchX);
    RegisterTemplates(scene, assets, sizes);

    const ServicesParts services = BuildServices(scene, assets, context);
    const CameraParts camera = BuildCamera(scene, assets, layout);
    const FieldParts field = BuildField(scene, assets, layout);
    // The game manager was made with the services, before the walls, so its animators can be set
    // only now.
    services.gameManager->wallLeftAniamtor = field.leftWallAnimator;
    services.gameManager->wallRightAniamtor = field.rightWallAnimator;
    // The ball radius comes from the same sizes the templates were registered with, so the aiming
    // guide and the balls fired agree.
    Launcher& launcher =
        BuildLauncher(scene, assets, layout, *camera.camera, sizes.BallPictureDiameter() * 0.5f);
    BubblesCollector& collector = BuildBottomEdge(scene, assets, layout);
    MultiplierBooster& booster = BuildBooster(scene, assets, layout);
    services.gameManager->booster = &booster;
    // Must come before BuildDaily, which searches the scene for the home screen and skips its
    // button and tag if there is none.
    UIManager& uiManager = BuildScreens(scene, assets, context.platform, layout.Frame());
    RunReport& report =
        BuildRun(scene, context, {services.gameManager, field.grid, &launcher, &booster});
    BuildDaily(scene, assets, context, *services.gameManager, services.social);
    const SkinsSceneParts skins = BuildSkinsScene(scene, assets);
    // The report is built before the skins scene, which creates the achievements, so this link is
    // made late.
    report.achievements = skins.achievements;
    BuildSettings(scene, assets, context,
                  {services.sound, camera.shaker, &booster, skins.selection});

    // Added after the parts it points to, so no pointer here waits for something still to be
    // built.
    auto& bootstrapper = scene.CreateObject("Bootstrapper").AddComponent<Bootstrapper>();
    bootstrapper.bubblesCollector = &collector;
    bootstrapper.gameManager = services.gameManager;
    bootstrapper.grid = field.grid;
    bootstrapper.profile = services.profile;
    bootstrapper.launcher = &launcher;
    bootstrapper.screenShake = camera.shaker;
    bootstrapper.uiManager = &uiManager;
    bootstrapper.cameraScaleManager = camera.scale;
    bootstrapper.adsManager = services.ads;
    bootstrapper.skinsUI = skins.panel;
    bootstrapper.skinSelection = skins.selection;
    bootstrapper.achievementsManager = skins.achievements;
    bootstrapper.socialManager = services.social;
    bootstrapper.gameBalance = services.gameBalance;
    bootstrapper.soundManager = services.sound;
    bootstrapper.avgFpsLogger = services.fps;

    BuildDebugConsole(scene, assets, context, &booster);
}

}  // namespace hexfall
