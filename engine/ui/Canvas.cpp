/*
 * Fits root canvases to the screen and finds which canvas heads a nested tree or a layer.
 * FitToScreen derives the scale from the screen size, then the canvas size from both, and writes
 * them to the transform and rectangle. Root lookups walk up the parents, and during a UI pass each
 * canvas remembers its answer.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// A size that is not positive is ignored, because ScaleFactorFor divides by it and takes a
// logarithm.
void Canvas::SetReferenceResolution(Vec2 value) {
    if (value.x <= 0.0f || value.y <= 0.0f) return;
    referenceResolution = value;
}

void Canvas::SetMatchWidthOrHeight(float value) {
    match = Clamp01(value);
}

float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blending in log space makes 2× wider and 2× taller cancel out at a match of 0.5.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // For a 2160×1920 screen and a 1080×1920 reference the logs are 1 and 0: match 0 gives 2,
    // match 0.5 about 1.41, match 1 gives 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
    std::uint64_t pass = detail::CurrentPass();
    // Pass 0 bypasses the cache; it would otherwise equal the initial stamp and return an answer
    // that was not looked up.
    if (pass == 0) return LookUpRoot();
    if (passRootStamp != pass) {
        passRoot = LookUpRoot();
        passRootStamp = pass;
    }
    return passRoot;
}

namespace {
/// The nearest canvas on `t` or above it.
Canvas* CanvasAtOrAbove(Transform* t) {
    for (; t; t = t->Parent()) {
        if (auto* c = detail::Find<Canvas>(t->GetGameObject(), detail::kCanvas)) return c;
    }
    return nullptr;
}
}  // namespace

bool Canvas::LookUpRoot() const {
    return !CanvasAtOrAbove(GetTransform().Parent());
}

bool Canvas::IsLayerRoot() const {
    return IsRootCanvas() || overrideSorting;
}

Canvas& Canvas::LayerRoot() {
    Canvas* c = this;
    // A canvas that is not a layer root has another above it, so the lookup finds one as long as
    // the parents have not changed since the answer was cached.
    while (!c->IsLayerRoot()) {
        c = CanvasAtOrAbove(c->GetTransform().Parent());
    }
    return *c;
}

Canvas& Canvas::RootCanvas() {
    Canvas* c = this;
    while (!c->IsRootCanvas()) {
        c = CanvasAtOrAbove(c->GetTransform().Parent());
    }
    return *c;
}

void Canvas::FitToScreen(Vec2 screen) {
    if (!IsRootCanvas()) return;
    screenSize = {std::max(screen.x, 0.0f), std::max(screen.y, 0.0f)};
    scaleFactor = ScaleFactorFor(screenSize);
    // The scale cannot be zero here for an empty screen, since ScaleFactorFor then returns 1. A
    // 2160×3840 screen at scale 2 gives 1080×1920 units.
    canvasSize = screenSize / scaleFactor;
    Transform& t = GetTransform();
    t.SetLocalScale({scaleFactor, scaleFactor, 1.0f});
    t.SetLocalRotation(Quat::Identity());
    t.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, t.Position().z});
    if (auto* rect = detail::Find<RectTransform>(GetGameObject(), detail::kRectTransform)) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = canvasSize;
        rect->Remember({});
    }
}

void Canvas::OnEnable() {
    if (UISystem* system = GetScene().GetSystem<UISystem>()) system->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (UISystem* system = GetScene().GetSystem<UISystem>()) system->UnregisterCanvas(*this);
}

}  // namespace engine::ui
