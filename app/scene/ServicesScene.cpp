/*
 * Puts the game's long-lived components on one scene object and fills in the fields they need from
 * the tuning JSON, the platform and the run's options. BuildServices does the work in order, with
 * two helpers for the balance numbers and the pool sizes. Each component is added first and
 * configured through its reference afterwards. The caller gets back plain pointers to the ones
 * other builders connect to.
 */
#include "app/scene/ServicesScene.h"

#include "app/scene/DebugConsoleScene.h"
#include "app/scene/AppContext.h"
#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "app/scenekit/Templates.h"
#include "debug/AverageFpsCounter.h"
#include "debug/AverageFpsLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/PayoffSounds.h"
#include "gameplay/Profile.h"
#include "services/ads/AdsManager.h"
#include "services/social/SocialManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

namespace {

// Mostly passes each field's current value as the fallback, so the defaults stay in GameBalance
// and the JSON needs to name only what it changes. The components must therefore exist, with their
// defaults set, before this runs.
void ApplyBalanceTuning(GameManager& gameManager, GameBalance& gameBalance,
                        const nlohmann::json& balance) {
    // This fallback is the literal 1, not the value startBallsCount already holds.
    gameManager.startBallsCount = TuningValue(balance, "startBallsCount", 1);
    gameBalance.startValue = TuningValue(balance, "startValue", gameBalance.startValue);
    gameBalance.minValue = TuningValue(balance, "minValue", gameBalance.minValue);
    gameBalance.retryFactor = TuningValue(balance, "retryFactor", gameBalance.retryFactor);
    gameBalance.degressiveFactor =
        TuningValue(balance, "degressiveFactor", gameBalance.degressiveFactor);
    gameBalance.firstDegressiveLevel =
        TuningValue(balance, "firstDegressiveLevel", gameBalance.firstDegressiveLevel);
    // The type is spelled out because a braced list gives the template nothing to deduce it from.
    gameBalance.valueMultiplier =
        TuningValue<std::vector<float>>(balance, "valueMultiplier", {1.0f, 1.2f, 1.4f, 1.6f});
}

void AddPools(engine::GameObject& services, const nlohmann::json& pools) {
    auto& pool = services.AddComponent<Vellum::ObjectPool>();
    FieldPools sizes;
    sizes.bubbles = TuningValue(pools, "Bubble", 96);
    sizes.multiplierBubbles = TuningValue(pools, "MultiplierBubble", 16);
    sizes.bombs = TuningValue(pools, "Bomb", 64);
    sizes.multiplierBombs = TuningValue(pools, "BombMultiplier", 12);
    sizes.decreaseTexts = TuningValue(pools, "DecreaseText", 48);
    sizes.launcherDots = TuningValue(pools, "LauncherDot", 48);
    pool.objectTemplates = FieldPoolDescriptors(sizes);
}

}  // namespace

ServicesParts BuildServices(engine::Scene& scene, SceneAssets& assets, AppContext& context) {
    ServicesParts parts;
    engine::GameObject& services = scene.CreateObject("Services");
    auto& gameManager = services.AddComponent<GameManager>();
    gameManager.systemClock = context.platform.clock;
    gameManager.isDebugBuild = ConsoleEnabled(context.options);
    auto& gameBalance = services.AddComponent<GameBalance>();
    ApplyBalanceTuning(gameManager, gameBalance, assets.Tuning("balance"));
    parts.gameManager = &gameManager;
    parts.gameBalance = &gameBalance;
    parts.profile = &services.AddComponent<Profile>();
    parts.profile->platform = &context.platform;
    // Sound gets its own child object, which SoundManager and PayoffSounds share.
    engine::GameObject& soundObject = Child(scene, services.GetTransform(), "Sound");
    parts.sound = &soundObject.AddComponent<SoundManager>();
    soundObject.AddComponent<PayoffSounds>();
    services.AddComponent<AverageFpsCounter>();
    parts.fps = &services.AddComponent<AverageFpsLogger>();
    parts.ads = &services.AddComponent<AdsManager>();
    parts.ads->platform = &context.platform;
    // Headless and fast are separate options: headless sets lockstep, while fast replaces the
    // network settings below.
    parts.ads->lockstep = context.options.headless;
    // Runs that draw nothing: the network answers at once (a variable set by hand still wins),
    // so the headless wait for its answers costs nothing.
    if (context.options.fast)
        parts.ads->networkSettings =
            R"({"ready_delay_ms": 0, "availability_delay_ms": 0, "display_delay_ms": 0,)"
            R"( "interstitial_duration_ms": 0, "rewarded_duration_ms": 0,)"
            R"( "more_games_delay_ms": 0})";
    parts.social = &services.AddComponent<SocialManager>();
    parts.social->platform = &context.platform;
    // Only the address is kept, so the asset files have to outlive this component, as the platform
    // must for those given it above.
    parts.social->assets = &assets.Files();
    AddPools(services, assets.Tuning("pools"));
    services.AddComponent<Vellum::Tweens::TweenManager>();
    return parts;
}

}  // namespace hexfall
