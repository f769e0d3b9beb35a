#pragma once
// Module-private helpers of the UI's per-frame passes.
//
// Pass numbers: no user code runs inside a layout or collection pass, so the hierarchy cannot
// change during one; components may keep what they looked up (a parent's rectangle, whether a
// canvas is a root, group opacity) for the rest of the pass, stamped with its number. Outside a
// pass the number is 0 and nothing is kept.
//
// Component kinds: finding UI components by dynamic_cast costs a failed cast per other
// component, and the passes look things up on every element. The kinds of each concrete class
// are worked out once and kept, so a lookup is one table read per component.

#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine::ui::detail {

std::uint64_t CurrentPass();

/// Opens a pass for its lifetime; nested scopes share the outer pass.
class PassScope {
public:
    PassScope();
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    bool outer = false;
};

enum Kind : unsigned {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasRenderer = 1u << 2,
    kCanvasGroup = 1u << 3,
    kGraphic = 1u << 4,
    kLayoutElement = 1u << 5,
    kLayoutGroup = 1u << 6,
    kLayoutSource = 1u << 7,
    kShadow = 1u << 8,
    kPointerHandler = 1u << 9,
    kInputField = 1u << 10,
};

/// The kinds the component's concrete class belongs to.
unsigned KindsOf(const Component& component);

/// The first live component of `object` of kind `kind`, as T (T must match the kind).
template <class T>
T* Find(const GameObject& object, unsigned kind) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyed() && (KindsOf(*c) & kind)) return dynamic_cast<T*>(c.get());
    }
    return nullptr;
}

/// Calls `f(T&)` for every live component of `object` of kind `kind`, in component order.
template <class T, class F>
void ForEach(const GameObject& object, unsigned kind, F&& f) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed() || !(KindsOf(*c) & kind)) continue;
        if (T* t = dynamic_cast<T*>(c.get())) f(*t);
    }
}

}  // namespace engine::ui::detail
