/*
 * Builds the two objects at the bottom of the field: a static trigger box that carries the bubble
 * and bomb collectors, and the danger zone, a line and a band whose animators are handed to the
 * near-game-over component. Positions and sizes come from the layout. Only the bubbles collector
 * is returned to the caller.
 */
#include "app/BottomEdgeScene.h"

#include "app/FieldLayout.h"
#include "app/SceneAssets.h"
#include "app/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/BombsCollector.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/NearGameOverArea.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;

BubblesCollector& BuildCollector(engine::Scene& scene, const FieldLayout& layout) {
    GameObject& collectorObject = scene.CreateObject("Collector");
    collectorObject.GetTransform().SetPosition({0, layout.CollectorY(), 0});
    auto& collectorBody = collectorObject.AddComponent<engine::Rigidbody2D>();
    collectorBody.SetBodyType(engine::BodyType::Static);
    // As a trigger, the box reports overlaps without pushing bodies back. Its width is a share of
    // the field's: a field 6 wide with a collectorWidth of 1.5 would give 9.
    collectorObject
        .AddComponent<engine::BoxCollider2D>(
            engine::Vec2{layout.FieldWidth() * layout.collectorWidth, layout.collectorHeight})
        .SetIsTrigger(true);
    // Both collectors sit on the one object, so they share its body and its trigger.
    auto& collector = collectorObject.AddComponent<BubblesCollector>();
    collectorObject.AddComponent<BombsCollector>();
    return collector;
}

void BuildDangerZone(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout) {
    GameArt& art = assets.Art();
    const float fieldWidth = layout.FieldWidth();
    GameObject& danger = scene.CreateObject("DangerZone");
    danger.GetTransform().SetPosition({0, layout.DangerY(), 0});
    GameObject& dangerLine = Child(scene, danger.GetTransform(), "Line");
    // One order above the band, which keeps the line apart from it where the two overlap.
    AddSprite(dangerLine, art.Disc(32), {fieldWidth, layout.dangerLineHeight},
              Color(1.0f, 0.3f, 0.35f, 0.9f), Order::DANGER + 1);
    // The offset is counted in row pitches: a pitchY of 0.5 and a dangerBandBelowLine of 2 would
    // place the band 1 below.
    GameObject& dangerBg = Child(scene, danger.GetTransform(), "Background",
                                 {0, -layout.pitchY * layout.dangerBandBelowLine, 0});
    AddSprite(dangerBg, art.DangerBand(), {fieldWidth, layout.pitchY * layout.dangerBandHeight},
              Color::White(), Order::DANGER);
    // The component sits on the parent and points at animators added to its two children, so these
    // must exist before it is wired.
    auto& nearGameOver = danger.AddComponent<NearGameOverArea>();
    nearGameOver.lineAnimator = &assets.AddAnimator(dangerLine, "danger_line");
    nearGameOver.bgAnimator = &assets.AddAnimator(dangerBg, "danger_bg");
}

}  // namespace

BubblesCollector& BuildBottomEdge(engine::Scene& scene, SceneAssets& assets,
                                  const FieldLayout& layout) {
    BubblesCollector& collector = BuildCollector(scene, layout);
    BuildDangerZone(scene, assets, layout);
    return collector;
}

}  // namespace hexfall
