/*
 * Awake keeps the scale the dot started with, colour goes straight to the sprite renderer, and
 * freeing a dot moves it away without touching its scale or colour.
 */
#include "gameplay/LauncherDot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace hexfall {

void LauncherDot::Awake() {
    initialScale = GetTransform().LocalScale();
}

engine::Color LauncherDot::Color() const {
    return spriteRenderer ? spriteRenderer->Color() : engine::Color::White();
}

void LauncherDot::SetColor(engine::Color value) {
    if (spriteRenderer) spriteRenderer->SetColor(value);
}

void LauncherDot::SetAvailable() {
    GetTransform().SetPosition({PARKED_POSITION, PARKED_POSITION, PARKED_POSITION});
    available = true;
}

}  // namespace hexfall
