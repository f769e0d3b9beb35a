#include "app/scene/BottomEdgeScene.h"

#include "app/scene/FieldLayout.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "gameplay/BombsCollector.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/CatchPopup.h"
#include "gameplay/NearGameOverArea.h"
#include "gameplay/TagsManager.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;

BubblesCollector& BuildCollector(engine::Scene& scene, SceneAssets& assets,
                                 const FieldLayout& layout) {
    GameArt& art = assets.Art();
    // From rail to rail.
    const float width = layout.OuterWidth();
    GameObject& collectorObject = scene.CreateObject("Collector");
    collectorObject.GetTransform().SetPosition({0, layout.CollectorY(), 0});
    auto& collectorBody = collectorObject.AddComponent<engine::Rigidbody2D>();
    collectorBody.SetBodyType(engine::BodyType::Static);
    // The trigger reaches up to the field's lower edge: a bubble is caught as it leaves the
    // field and flies into the booster from there, never falling over it or off the screen.
    const float top = layout.CatchY() - layout.CollectorY();
    auto& trigger = collectorObject.AddComponent<engine::BoxCollider2D>(
        engine::Vec2{width * layout.collectorWidth, top + layout.collectorHeight});
    trigger.SetOffset({0.0f, (top - layout.collectorHeight) * 0.5f});
    trigger.SetIsTrigger(true);
    auto& collector = collectorObject.AddComponent<BubblesCollector>();
    collectorObject.AddComponent<BombsCollector>();

    // The bar in the rails' colour closes the frame at the bottom; a glow rises from it and
    // flares at each catch. Both are tinted, so that a theme repaints them with the rails.
    const Color rail(0.55f, 0.65f, 1.0f, 0.9f);
    GameObject& glow = Child(scene, collectorObject.GetTransform(), "Glow",
                             {0, layout.collectorGlowHeight * 0.5f, 0});
    auto& glowSprite =
        AddSprite(glow,
                  art.Generator().LinearGradient(8, 64, Color::White().WithAlpha(0.55f),
                                                 Color::White().WithAlpha(0.0f)),
                  {width, layout.collectorGlowHeight}, rail.WithAlpha(0.45f), Order::WALLS);
    glowSprite.SetBlend(engine::BlendMode::Additive);
    GameObject& bar = Child(scene, collectorObject.GetTransform(), "Bar");
    AddSprite(bar, art.Generator().RoundedRect(512, 32, 16.0f), {width, layout.collectorBarHeight},
              rail, Order::WALLS + 1);

    // The "+N" of a run of catches, in front of the booster like the bubbles it counts.
    GameObject& label = Child(scene, collectorObject.GetTransform(), "CatchCount",
                              {0, layout.catchLabelAboveBar, 0});
    // Over the caught bubbles' numbers too, which are raised in front of all as they fall.
    auto& text = AddLabel(label, "+1", layout.catchLabelFontSize, Color(1.0f, 0.86f, 0.4f),
                          Order::TEXTS + 2 * Bubble::IN_FRONT_OF_ALL);
    text.SetShadow(Color(0, 0, 0, 0.6f), {0.0f, -0.04f});
    text.SetSortingLayer(TagsManager::SORTING_LAYER_FALLING);
    auto& popup = collectorObject.AddComponent<CatchPopup>();
    popup.label = &text;
    popup.flash = &glowSprite;
    popup.labelY = layout.CollectorY() + layout.catchLabelAboveBar;
    popup.rise = layout.catchLabelRise;
    // The label's centre stays far enough in for "+99" to keep the safe margin.
    const float halfView = layout.ReferenceOrthoSize() * 1080.0f / 1920.0f;
    const float inset = halfView * 2.0f * 48.0f / 1080.0f + layout.catchLabelFontSize;
    popup.minX = -halfView + inset;
    popup.maxX = halfView - inset;
    return collector;
}

void BuildDangerZone(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout) {
    GameArt& art = assets.Art();
    const float fieldWidth = layout.OuterWidth();
    GameObject& danger = scene.CreateObject("DangerZone");
    danger.GetTransform().SetPosition({0, layout.DangerY(), 0});
    GameObject& dangerLine = Child(scene, danger.GetTransform(), "Line");
    AddSprite(dangerLine, art.Disc(32), {fieldWidth, layout.dangerLineHeight},
              Color(1.0f, 0.3f, 0.35f, 0.9f), Order::DANGER + 1);
    GameObject& dangerBg = Child(scene, danger.GetTransform(), "Background",
                                 {0, -layout.pitchY * layout.dangerBandBelowLine, 0});
    AddSprite(dangerBg, art.DangerBand(), {fieldWidth, layout.pitchY * layout.dangerBandHeight},
              Color::White(), Order::DANGER);
    auto& nearGameOver = danger.AddComponent<NearGameOverArea>();
    nearGameOver.lineAnimator = &assets.AddAnimator(dangerLine, "danger_line");
    nearGameOver.bgAnimator = &assets.AddAnimator(dangerBg, "danger_bg");
}

}  // namespace

BubblesCollector& BuildBottomEdge(engine::Scene& scene, SceneAssets& assets,
                                  const FieldLayout& layout) {
    BubblesCollector& collector = BuildCollector(scene, assets, layout);
    BuildDangerZone(scene, assets, layout);
    return collector;
}

}  // namespace hexfall
