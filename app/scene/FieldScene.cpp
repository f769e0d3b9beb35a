/*
 * Builds the play field from the layout and the tuning: the grid, the faint panel behind it and a
 * wall on either side. The grid is created and tuned first, then gets pointers to both walls'
 * transforms. The walls' animators are returned beside the grid for the caller to pass on.
 * Positions all come from the same layout, so grid, panel and walls stay aligned when a number
 * there changes.
 */
#include "app/scene/FieldScene.h"

#include "app/scene/FieldLayout.h"
#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Wall.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Copies the tuning into the grid. Rows, columns and pitches come from the layout, not from a
// second read of the tuning, so the grid cannot disagree with the walls and panel. For the single
// numbers the grid's present value is the fallback, and a missing key leaves it as it was.
void ApplyFieldTuning(BubbleGrid& grid, const FieldLayout& layout, const nlohmann::json& f,
                      const nlohmann::json& palette) {
    grid.rows = layout.rows;
    grid.columns = layout.columns;
    grid.bubbleSizeX = layout.pitchX;
    grid.bubbleSizeY = layout.pitchY;
    grid.maxGenerationRows = TuningValue(f, "maxGenerationRows", grid.maxGenerationRows);
    grid.newLineEndOfTurnCount =
        TuningValue(f, "newLineEndOfTurnCount", grid.newLineEndOfTurnCount);
    grid.checkDetachTime = TuningValue(f, "checkDetachTime", grid.checkDetachTime);
    grid.endOfTurnTime = TuningValue(f, "endOfTurnTime", grid.endOfTurnTime);
    grid.reviveDestroyRows = TuningValue(f, "reviveDestroyRows", grid.reviveDestroyRows);
    grid.baseWeight = TuningValue(f, "baseWeight", grid.baseWeight);
    grid.bottomNeighborWeight = TuningValue(f, "bottomNeighborWeight", grid.bottomNeighborWeight);
    // The three lists below are replaced, not extended: each is cleared, filled if the tuning has
    // an array for it, and given a default if it is still empty. None is left empty, whether the
    // key is missing, is not an array or holds an empty one.
    grid.colorSteps.clear();
    if (f.contains("colorSteps") && f["colorSteps"].is_array()) {
        for (const auto& s : f["colorSteps"])
            grid.colorSteps.push_back(
                {TuningValue(s, "lineIndex", 1), TuningValue(s, "colorsCount", 1)});
    }
    // One step with line index 1 and two colours. An entry that is present but lacks a key gets 1
    // for that key instead.
    if (grid.colorSteps.empty()) grid.colorSteps = {{1, 2}};
    grid.groupingProbas.clear();
    if (f.contains("groupingProbas") && f["groupingProbas"].is_array()) {
        for (const auto& g : f["groupingProbas"])
            grid.groupingProbas.push_back(
                {TuningValue(g, "waveIndex", 1), TuningValue(g, "proba", 0.0f)});
    }
    // A single entry from wave 1 with probability zero.
    if (grid.groupingProbas.empty()) grid.groupingProbas = {{1, 0.0f}};
    grid.bubbleColors.clear();
    if (palette.contains("bubbleColors") && palette["bubbleColors"].is_array()) {
        for (const auto& c : palette["bubbleColors"])
            grid.bubbleColors.push_back(TuningColor(c, Color::White()));
    }
    // Four colours stand in when the palette supplies none. This must stay at least as long as the
    // default colour step's count of two.
    if (grid.bubbleColors.empty())
        grid.bubbleColors = {
            {1.0f, 0.36f, 0.45f}, {0.27f, 0.66f, 1.0f}, {1.0f, 0.8f, 0.24f}, {0.33f, 0.88f, 0.62f}};
}

// Makes one wall whose inner face is at `x`. `normal` is a unit vector along x pointing into the
// field; the collider and the rail are both shifted against it, so a wrong sign would put them
// over the bubbles.
GameObject& MakeWall(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout,
                     const char* name, float x, Vec3 normal) {
    GameObject& wall = scene.CreateObject(name);
    wall.SetTag(TagsManager::TAG_WALL);
    // The layer is looked up by name in the scene, so the field's layers have to be defined before
    // a wall is made.
    wall.SetLayer(TagsManager::GetLayer(scene, TagsManager::LAYER_ENVIRO));
    wall.GetTransform().SetPosition({x, 0, 0});
    const float thickness = layout.wallThickness;
    const float height = layout.FieldHeight();
    auto& body = wall.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(engine::BodyType::Static);
    // The collider's inner face sits on the field's edge.
    auto& box = wall.AddComponent<engine::BoxCollider2D>(
        Vec2{thickness, height * layout.wallColliderHeight});
    // For the left wall at x = -3.4 with normal (1, 0, 0) and thickness 0.5, the box is centred
    // 0.25 further left and spans -3.9 to -3.4.
    box.SetOffset({-normal.x * thickness * 0.5f, 0.0f});
    // The rail is drawn from that face outwards, over the bubbles and balls: what bounces off it
    // touches its inner edge, and no outer bubble reaches under it.
    GameObject& bar =
        Child(scene, wall.GetTransform(), "Bar", {-normal.x * layout.railWidth * 0.5f, 0, 0});
    // With a rail width of 0.12 the left rail spans -3.52 to -3.4, well inside the collider. Its
    // height is 1.6 field heights against the collider's 3.
    AddSprite(bar, assets.Art().WallBar(), {layout.railWidth, height * layout.railHeight},
              Color(0.55f, 0.65f, 1.0f, 0.8f), Order::BALLS + 10);
    wall.AddComponent<Wall>().normal = normal;
    return wall;
}

}  // namespace

FieldParts BuildField(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout) {
    const float outerWidth = layout.OuterWidth();
    const float fieldHeight = layout.FieldHeight();
    BubbleGrid& grid = AddBubbleGrid(scene);
    grid.GetTransform().SetPosition({0, layout.gridCentreY, 0});
    ApplyFieldTuning(grid, layout, assets.Tuning("field"), assets.Tuning("palette"));
    // A faint panel behind the field, so the play area reads at a glance.
    GameObject& panel = scene.CreateObject("FieldPanel");
    // With the default layout the centre is at 0.35 + 0.7 x 0.5 = 0.7 and the height is 8.4 + 0.84
    // = 9.24, so the lower edge is at -3.92. FieldLayout::CatchY() computes that same edge; change
    // the formula in both places.
    panel.GetTransform().SetPosition(
        {0, layout.gridCentreY + layout.pitchY * layout.panelRaise, 0});
    AddSprite(panel, assets.Art().Generator().RoundedRect(256, 512, 28.0f),
              {outerWidth - layout.panelInset, fieldHeight + layout.pitchY * layout.panelExtraRows},
              Color(0.55f, 0.6f, 1.0f, 0.05f), Order::BACKDROP + 1)
        .SetBackdrop(true);
    // The walls stand half the outer width from the centre, at -3.4 and 3.4 by default, with
    // normals facing each other.
    GameObject& left = MakeWall(scene, assets, layout, "WallLeft", -outerWidth * 0.5f, {1, 0, 0});
    GameObject& right = MakeWall(scene, assets, layout, "WallRight", outerWidth * 0.5f, {-1, 0, 0});
    grid.leftWall = &left.GetTransform();
    grid.rightWall = &right.GetTransform();
    FieldParts parts;
    parts.grid = &grid;
    parts.leftWallAnimator = &assets.AddAnimator(left, "wall");
    parts.rightWallAnimator = &assets.AddAnimator(right, "wall");
    return parts;
}

}  // namespace hexfall
