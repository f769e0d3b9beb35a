#pragma once
// A circle collider; the larger of its object's x and y scale scales the radius.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius(radius) {}

    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    ColliderDef LocalShape() const override;

private:
    float radius = 0.5f;
};

}  // namespace engine
