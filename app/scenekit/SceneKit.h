#pragma once
// Small helpers the scene builders share to put pictures, labels and effects on objects.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace hexfall {

class GameArt;

/// Drawing orders of the world, back to front.
namespace Order {
inline constexpr int BACKDROP = -100;
inline constexpr int DANGER = -50;
inline constexpr int WALLS = -10;
inline constexpr int BUBBLES = 0;
inline constexpr int DOTS = 200;
inline constexpr int LAUNCHER = 300;
inline constexpr int BALLS = 400;
inline constexpr int TEXTS = 20000;
}  // namespace Order

engine::GameObject& Child(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::Vec3 localPosition = {});
engine::SpriteRenderer& AddSprite(engine::GameObject& object, const engine::Picture& picture,
                                  engine::Vec2 size, engine::Color color, int order);
engine::WorldText& AddLabel(engine::GameObject& object, std::string text, float fontSize,
                            engine::Color color, int order);
/// A one-shot burst of soft sparks, coloured by its start colour.
engine::ParticleSystem& AddBurst(engine::GameObject& object, GameArt& art, int count, float speed,
                                 float size, int order);
/// A looping glow that breathes around its object while playing.
engine::ParticleSystem& AddGlow(engine::GameObject& object, GameArt& art, float size, int order);

/// A shape mark of `size` world units at `offset` from `source`'s centre, shown only while the
/// selection shows marks.
void AddShapeMark(engine::Scene& scene, engine::Transform& parent, engine::SpriteRenderer& source,
                  float size, int order, engine::Vec2 offset = {});

}  // namespace hexfall
