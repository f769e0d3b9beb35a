#pragma once
// The pooled "-1" pop a ball leaves on every bubble it lowers. The ball places it; its own
// "Action" animation plays on spawn and ends by deactivating the object, which is what frees it.

#include "framework/pool/PoolableObject.h"

namespace engine {
class Animator;
}

namespace hexfall {

class DecreaseText : public Vellum::PoolableObject {
public:
    /// Trigger of the pop animation.
    static constexpr const char* ACTION = "Action";

    /// Free while its object is inactive.
    bool IsAvailable() const override;
    /// Activates the object and fires "Action".
    void Spawn() override;
    /// Deactivates the object.
    void SetAvailable() override;

    void Awake() override;

    engine::Animator* Animator() const { return an; }

private:
    engine::Animator* an = nullptr;
};

}  // namespace hexfall
