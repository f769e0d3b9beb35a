/*
 * Builds the booster button under a canvas it creates, and returns the gameplay component that
 * runs it. The button's own object carries the disc image, the button, the animator and that
 * component, while the halo, gauge, icon and sparks are children, so they move with it. The visual
 * parts are made first because the component is then handed pointers to them. Sizes and position
 * come from the field layout, scores from the "booster" tuning.
 */
#include "app/scene/BoosterScene.h"

#include "app/scene/FieldLayout.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/MultiplierBooster.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;

engine::Vec2 Square(float side) {
    return {side, side};
}

// The value a field already holds is passed as the fallback, so the defaults stay with
// MultiplierBooster and are not repeated here. This has to run on a freshly added component for
// those fallbacks to be its defaults.
void ApplyBoosterTuning(MultiplierBooster& booster, const nlohmann::json& tuning) {
    booster.bubblesScoreCount = TuningValue(tuning, "bubblesScoreCount", booster.bubblesScoreCount);
    booster.absorbBubbleScore = TuningValue(tuning, "absorbBubbleScore", booster.absorbBubbleScore);
    booster.absorbMultiplierBubbleScore =
        TuningValue(tuning, "absorbMultiplierBubbleScore", booster.absorbMultiplierBubbleScore);
    booster.destroyBubbleScore =
        TuningValue(tuning, "destroyBubbleScore", booster.destroyBubbleScore);
    booster.destroyMultiplierBubbleScore =
        TuningValue(tuning, "destroyMultiplierBubbleScore", booster.destroyMultiplierBubbleScore);
}

}  // namespace

MultiplierBooster& BuildBooster(engine::Scene& scene, SceneAssets& assets,
                                const FieldLayout& layout) {
    GameArt& art = assets.Art();
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    GameObject& boosterObject = Child(scene, canvasObject.GetTransform(), "Booster");
    auto& boosterRect = boosterObject.AddComponent<RectTransform>();
    // Both anchors sit on the bottom left corner, so the position below is an offset from that
    // corner and the size delta is the whole size: a boosterSize of 200 would give a 200 by 200
    // button whatever the size of the canvas.
    boosterRect.SetAnchors({0, 0}, {0, 0});
    boosterRect.SetSizeDelta(Square(layout.boosterSize));
    boosterRect.SetAnchoredPosition(layout.boosterPosition);
    auto& boosterBack = boosterObject.AddComponent<Image>();
    boosterBack.SetSprite(art.Disc(128));
    boosterBack.SetColor(Color(0.12f, 0.14f, 0.3f, 0.9f));
    auto& boosterButton = boosterObject.AddComponent<engine::ui::Button>();
    GameObject& halo = Child(scene, boosterObject.GetTransform(), "ReadyGlow");
    halo.AddComponent<RectTransform>().SetSizeDelta(Square(layout.boosterHaloSize));
    auto& haloImage = halo.AddComponent<Image>();
    haloImage.SetSprite(art.Glow(128));
    haloImage.SetColor(Color(1.0f, 0.8f, 0.3f, 0.9f));
    // The glow takes no pointer hits, so its area does not answer presses in place of the button.
    haloImage.SetRaycastTarget(false);
    GameObject& gauge = Child(scene, boosterObject.GetTransform(), "Gauge");
    gauge.AddComponent<RectTransform>().SetSizeDelta(Square(layout.boosterGaugeSize));
    auto& gaugeImage = gauge.AddComponent<Image>();
    gaugeImage.SetSprite(art.Ring(128, 14.0f));
    // Filled with Radial360 draws a part of the ring swept around its centre: a fill amount of
    // 0.25 shows a quarter of it.
    gaugeImage.SetType(Image::Type::Filled);
    gaugeImage.SetFillMethod(Image::FillMethod::Radial360);
    gaugeImage.SetColor(Color(1.0f, 0.78f, 0.25f));
    GameObject& icon = Child(scene, boosterObject.GetTransform(), "Icon");
    icon.AddComponent<RectTransform>().SetSizeDelta(Square(layout.boosterIconSize));
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.SetSprite(art.Generator().Icon(engine::IconKind::TimesTwo, 128));
    iconImage.SetColor(Color(1.0f, 0.9f, 0.55f));
    GameObject& boosterFx = Child(scene, boosterObject.GetTransform(), "ReadyFx");
    auto& boosterReady = AddBurst(boosterFx, art, 20, 3.0f, 0.3f, Order::TEXTS);
    assets.AddAnimator(boosterObject, "booster");
    auto& booster = boosterObject.AddComponent<MultiplierBooster>();
    ApplyBoosterTuning(booster, assets.Tuning("booster"));
    // A list, here with the one gauge. The pointers set from here on refer to components of this
    // object and its children, so a child must not be removed while the booster still uses it.
    booster.progresses = {&gaugeImage};
    booster.button = &boosterButton;
    boosterButton.SetPrompt({"B", "X"});
    booster.multiplierIcon = &iconImage;
    booster.readyParticleSystem = &boosterReady;
    booster.readyGlow = &haloImage;
    return booster;
}

}  // namespace hexfall
