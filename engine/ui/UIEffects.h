#pragma once
// Runs the shadow and outline effects of an object over what its graphic draws.

#include "engine/render/TextStyle.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct UIMesh;

/// Every enabled effect on `object`, in component order.
void ApplyMeshEffects(const GameObject& object, UIMesh& mesh);
void ApplyTextEffects(const GameObject& object, TextStyle& style);

}  // namespace engine::ui
