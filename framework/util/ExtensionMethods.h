#pragma once
// List shuffling and random picks, touch coordinates and 2D rotation shortcuts. Random helpers
// take the run's one generator so that a seed replays the same game; their draw sequence is
// part of that contract and must not change.

#include <cassert>
#include <climits>
#include <cstddef>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/util/ZeroValue.h"

namespace engine {
class Transform;
}

namespace Vellum {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    /// Fisher–Yates from the end: for n = size down to 2, swaps element n - 1 with one drawn
    /// from [0, n). Draws exactly size - 1 integers, none for 0 or 1 elements. `List` is any
    /// indexable container (vector, array, span).
    template <class List>
    static void Shuffle(List& list, engine::Random& random) {
        std::size_t size = std::size(list);
        assert(size <= static_cast<std::size_t>(INT_MAX));
        int n = static_cast<int>(size);
        while (n > 1) {
            int k = random.Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    /// An element at an index drawn from [0, size); an empty list gives the type's zero value
    /// and draws nothing.
    template <class List>
    static auto RandomItem(const List& list, engine::Random& random) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(list[0])>>;
        std::size_t size = std::size(list);
        if (size == 0) return ZeroValue<T>::Get();
        assert(size <= static_cast<std::size_t>(INT_MAX));
        int index = random.Range(0, static_cast<int>(size));
        return static_cast<T>(list[static_cast<std::size_t>(index)]);
    }

    /// A touch's screen position in screen heights (both axes), so the same gesture measures
    /// the same on every resolution. A zero height gives (0, 0).
    static engine::Vec2 GetTouchPosition(engine::Vec2 screenPosition, float screenHeight);
    /// A touch's movement since the last frame, in screen heights.
    static engine::Vec2 GetTouchDeltaPosition(engine::Vec2 deltaPosition, float screenHeight);

    /// The z Euler angle of the transform's world rotation, in degrees [0, 360).
    static float GetRotation2D(const engine::Transform& t);
    /// The world rotation rebuilt with its x and y Euler angles kept and z (degrees) replaced.
    static void SetRotation2D(engine::Transform& t, float z);
    /// The same two on a bare rotation.
    static float GetRotation2D(const engine::Quat& worldRotation);
    /// The rotation rebuilt with its x and y Euler angles kept and z (degrees) replaced.
    static engine::Quat SetRotation2D(const engine::Quat& worldRotation, float z);

    /// Receives one debug line: world-space ends, colour and how long it stays visible (s).
    using DebugLineFunc = std::function<void(engine::Vec3 from, engine::Vec3 to,
                                             engine::Color color, float duration)>;
    /// Marks a point with three lines `size` long centred on it, along world right, up and
    /// forward.
    static void DrawPoint(engine::Vec3 position, float size, engine::Color color, float duration,
                          const DebugLineFunc& drawLine);
};

}  // namespace Vellum
