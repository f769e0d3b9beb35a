/*
 * Describes an unscaled circle from the stored radius; a new radius goes through ShapeChanged to
 * reach a registered shape.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

ColliderDef CircleCollider2D::LocalShape() const {
    ColliderDef def;
    def.shape = ColliderShape::Circle;
    def.radius = radius;
    return def;
}

}  // namespace engine
