/*
 * Passes a mesh or text style through the enabled Shadow components of an object in turn. Each
 * works on the previous one's result, so a second Shadow also copies the first one's mesh shadow.
 */
#include "engine/ui/UIEffects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

void ApplyMeshEffects(const GameObject& object, UIMesh& mesh) {
    detail::ForEach<Shadow>(object, detail::kShadow, [&](const Shadow& effect) {
        if (effect.Enabled()) effect.ModifyMesh(mesh);
    });
}

void ApplyTextEffects(const GameObject& object, TextStyle& style) {
    detail::ForEach<Shadow>(object, detail::kShadow, [&](const Shadow& effect) {
        if (effect.Enabled()) effect.ModifyText(style);
    });
}

}  // namespace engine::ui
