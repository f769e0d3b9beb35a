#pragma once
// A box collider, axis-aligned in its object's frame; the object's scale scales its size.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size(size) {}

    /// Full width and height, before the object's scale.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);

protected:
    ColliderDef LocalShape() const override;

private:
    Vec2 size{1.0f, 1.0f};
};

}  // namespace engine
