#pragma once
// A component that takes the pointer presses that land on its element or on graphics below it
// in the hierarchy. The UI system gives each press to the nearest handler above the topmost
// graphic hit; the press is consumed there whether the handler acts on it or not.

#include "engine/core/Math.h"

namespace engine::ui {

struct PointerEvent {
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Where the press began.
    Vec2 pressPosition;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    /// The press ended, wherever the pointer is (also when it was cancelled).
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
    /// The press ended over the element it began on.
    virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
    /// Whether the pointer over the pressed element changed while it is held.
    virtual void OnPointerInside(bool inside) { (void)inside; }
};

}  // namespace engine::ui
