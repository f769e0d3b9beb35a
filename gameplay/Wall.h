#pragma once
// A side wall of the field that aiming rays reflect from. The wall's object carries the tag
// "Wall", sits on the "Enviro" layer and has a box collider; the normal to reflect about is
// scene data because only the scene knows which side faces the field.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider2D;
}

namespace hexfall {

class Wall : public engine::Component {
public:
    /// Reflection normal (x and y are used), pointing into the field.
    engine::Vec3 normal{1.0f, 0.0f, 0.0f};

    engine::Vec3 Normal() const { return normal; }
    /// The wall's collider, found when created; null when the object has none.
    engine::BoxCollider2D* BoxCollider() const { return boxCollider; }

    void Awake() override;

private:
    engine::BoxCollider2D* boxCollider = nullptr;
};

}  // namespace hexfall
