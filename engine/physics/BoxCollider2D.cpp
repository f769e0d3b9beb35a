/*
 * Describes an unscaled box from the stored size; a new size goes through ShapeChanged to reach a
 * registered shape.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 value) {
    size = value;
    ShapeChanged();
}

ColliderDef BoxCollider2D::LocalShape() const {
    ColliderDef def;
    def.shape = ColliderShape::Box;
    def.size = size;
    return def;
}

}  // namespace engine
