#pragma once
// Moves an object from where it is when the tween starts to a fixed point, or onto another
// object that may itself be moving (its world position is read again every frame).

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/tweens/Tween.h"

namespace engine {
class Transform;
}

namespace Vellum::Tweens {

class MoveTween : public Tween {
public:
    /// Follows `destination`'s world position; with `localPosition` that world position is
    /// written as the local position (so a follower under a parent lands off by the parent).
    MoveTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Transform& destination,
              float duration, float delay = 0.0f, bool localPosition = false);
    MoveTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Vec3 destination,
              float duration, float delay = 0.0f, bool localPosition = false);

    engine::Vec3 Start() const { return start; }
    engine::Vec3 Destination() const { return destination; }
    bool LocalPosition() const { return localPosition; }

protected:
    void DoStart() override;
    void DoUpdate(float deltaTime) override;

private:
    void Apply(engine::Vec3 value);

    engine::Vec3 start;
    engine::Vec3 destination;
    /// The object whose world position is followed; empty for a fixed destination.
    engine::Handle<engine::GameObject> trDestination;
    bool localPosition = false;
};

}  // namespace Vellum::Tweens
