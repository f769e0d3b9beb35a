#pragma once
// One dot of the aiming guide. The trajectory takes a fixed set of these from the pool once and
// lays them along the predicted path every frame while the player aims; a free dot is parked far
// outside the field instead of being deactivated, so re-laying the guide costs no activation.

#include "engine/core/Math.h"
#include "framework/pool/PoolableObject.h"

namespace engine {
class SpriteRenderer;
}

namespace hexfall {

class LauncherDot : public Vellum::PoolableObject {
public:
    /// Where a free dot is parked, far outside every camera.
    static constexpr float PARKED_POSITION = 10000.0f;

    /// The dot's picture (scene data).
    engine::SpriteRenderer* spriteRenderer = nullptr;

    engine::Color Color() const;
    void SetColor(engine::Color value);
    /// Local scale when created.
    engine::Vec3 InitialScale() const { return initialScale; }

    bool IsAvailable() const override { return available; }
    void Spawn() override { available = false; }
    /// Parks the dot at (10000, 10000, 10000) and marks it free.
    void SetAvailable() override;

    void Awake() override;

private:
    engine::Vec3 initialScale = engine::Vec3::One();
    bool available = true;
};

}  // namespace hexfall
