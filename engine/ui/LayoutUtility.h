#pragma once
// The sizes a layout group reads from one child: what its graphic or nested group asks for,
// overridden by a LayoutElement where that sets a value.

namespace engine {
class GameObject;
}

namespace engine::ui {

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// Axis 0: width, 1: height. The preferred size is never below the minimum.
LayoutSizes GetLayoutSizes(const GameObject& element, int axis);
/// An active child a layout group should place (it has a rectangle and does not ignore layout).
bool TakesPartInLayout(const GameObject& element);

}  // namespace engine::ui
