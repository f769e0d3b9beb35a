#pragma once
// Who a tween animates, as the runner files it: an identity to group the tweens of one object
// under, and, for scene objects, a weak handle so that a destroyed object's tweens are dropped
// without being touched.

#include <type_traits>

#include "engine/core/Handle.h"

namespace Vellum::Tweens {

struct TweenTarget {
    /// Identity of the animated object (its most-derived address); never dereferenced.
    const void* key = nullptr;
    /// Life of the object when it belongs to the scene; empty for plain objects.
    engine::Handle<engine::Object> life;
    bool tracked = false;

    /// False once a tracked object was destroyed (even before it is released).
    bool Alive() const { return !tracked || life.GetLive() != nullptr; }

    template <class T>
    static TweenTarget Of(T& object) {
        TweenTarget target;
        if constexpr (std::is_polymorphic_v<T>) {
            target.key = dynamic_cast<const void*>(&object);
        } else {
            target.key = static_cast<const void*>(&object);
        }
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            target.life = engine::Handle<engine::Object>(static_cast<engine::Object*>(&object));
            target.tracked = true;
        }
        return target;
    }
};

}  // namespace Vellum::Tweens
