/*
 * Creates child objects and puts sprites, labels, particle effects and shape marks on them. Child
 * makes an object under a parent, and the Add helpers attach one configured component and mostly
 * return it, so that a builder can chain the calls and then override single settings. Effects are
 * only set up here; starting them is left to the caller.
 */
#include "app/scenekit/SceneKit.h"

#include "app/scenekit/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "skins/ShapeMark.h"

namespace hexfall {

engine::GameObject& Child(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::Vec3 localPosition) {
    engine::GameObject& o = scene.CreateObject(std::move(name), &parent);
    o.GetTransform().SetLocalPosition(localPosition);
    return o;
}

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const engine::Picture& picture,
                                  engine::Vec2 size, engine::Color color, int order) {
    auto& s = object.AddComponent<engine::SpriteRenderer>();
    s.SetSprite(picture);
    s.SetSize(size);
    s.SetColor(color);
    s.SetSortingOrder(order);
    return s;
}

// The text is centred both ways on its object, so moving the object places the middle of the
// label.
engine::WorldText& AddLabel(engine::GameObject& object, std::string text, float fontSize,
                            engine::Color color, int order) {
    auto& t = object.AddComponent<engine::WorldText>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetStyle(engine::FontStyle::Bold);
    t.SetHorizontalAlignment(engine::HorizontalAlign::Center);
    t.SetVerticalAlignment(engine::VerticalAlign::Middle);
    t.SetSortingOrder(order);
    return t;
}

// The emission rate is zero, so the particles come from the single burst entry at time 0. `speed`
// and `size` are upper limits: a speed of 4 gives sparks between 1.6 and 4, a size of 0.2 gives
// 0.1 to 0.2. Callers may still change Settings() on the returned system, as BuildBubble does.
engine::ParticleSystem& AddBurst(engine::GameObject& object, GameArt& art, int count, float speed,
                                 float size, int order) {
    auto& p = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = p.Settings();
    s.duration = 0.6f;
    s.looping = false;
    s.playOnAwake = false;
    s.startLifetime = {0.35f, 0.6f};
    s.startSpeed = {speed * 0.4f, speed};
    s.startSize = {size * 0.5f, size};
    s.endSize = 0.2f;
    s.endTint = engine::Color(1, 1, 1, 0);
    s.damping = 2.5f;
    s.emissionRate = 0.0f;
    s.bursts = {{0.0f, count, 1, 0.1f}};
    s.shape = engine::ParticleShape::Circle;
    s.radius = 0.15f;
    s.blend = engine::BlendMode::Additive;
    p.SetSprite(art.Glow(64));
    p.SetSortingOrder(order);
    return p;
}

// Fed by a steady emission rate instead of a burst entry. It loops once started, but playOnAwake
// is off, so it has to be started explicitly.
engine::ParticleSystem& AddGlow(engine::GameObject& object, GameArt& art, float size, int order) {
    auto& p = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = p.Settings();
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = false;
    s.startLifetime = {0.6f, 0.9f};
    s.startSpeed = {0.2f, 0.6f};
    s.startSize = {size * 0.6f, size};
    s.endSize = 1.6f;
    s.endTint = engine::Color(1, 1, 1, 0);
    s.emissionRate = 14.0f;
    s.shape = engine::ParticleShape::Circle;
    s.radius = 0.3f;
    s.emitFromEdge = true;
    s.blend = engine::BlendMode::Additive;
    p.SetSprite(art.Glow(64));
    p.SetSortingOrder(order);
    return p;
}

// The offset is applied in `parent`'s space, so it counts from the centre of `source` only while
// `source` sits at the parent's origin, as the bubble's Body and the ball's Graphics do. The
// mark's sprite starts disabled and is given no picture here.
void AddShapeMark(engine::Scene& scene, engine::Transform& parent, engine::SpriteRenderer& source,
                  float size, int order, engine::Vec2 offset) {
    engine::GameObject& markObject = Child(scene, parent, "ShapeMark", {offset.x, offset.y, 0});
    auto& sprite = markObject.AddComponent<engine::SpriteRenderer>();
    sprite.SetSize({size, size});
    sprite.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    sprite.SetSortingOrder(order);
    sprite.SetEnabled(false);
    auto& mark = markObject.AddComponent<ShapeMark>();
    mark.source = &source;
    mark.mark = &sprite;
}

}  // namespace hexfall
