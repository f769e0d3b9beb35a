#pragma once
// "Nothing to hand back" for value-returning helpers such as a random pick from an empty list.
// Plain types value-initialise to zero; the engine's colour and rotation default-construct to
// white and identity, so they are zeroed explicitly to keep the all-zero record callers expect.

#include "engine/core/Math.h"

namespace Vellum {

template <class T>
struct ZeroValue {
    static T Get() { return T{}; }
};

template <>
struct ZeroValue<engine::Color> {
    static engine::Color Get() { return engine::Color::Clear(); }
};

template <>
struct ZeroValue<engine::Quat> {
    static engine::Quat Get() { return engine::Quat{0.0f, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace Vellum
