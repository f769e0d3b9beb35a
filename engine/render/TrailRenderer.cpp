#include "engine/render/TrailRenderer.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

float TrailRenderer::Now() const {
    return Clock().Time();
}

void TrailRenderer::Clear() {
    points.clear();
}

void TrailRenderer::LateUpdate() {
    float now = Now();
    // Keep one expired point: the tail is drawn part-way from it to the next one.
    while (points.size() > 1 && now - points[1].time >= time) points.pop_front();
    if (points.size() == 1 && now - points.front().time >= time && !emitting) points.clear();
    if (!emitting) return;
    Vec2 here = GetTransform().Position().XY();
    if (points.empty() || Vec2::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

void TrailRenderer::Draw(RenderContext& context) {
    if (points.empty() || time <= 0.0f) return;
    float now = Now();
    scratch.clear();
    if (emitting) scratch.push_back(GetTransform().Position().XY());
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        float age = now - it->time;
        if (age < time) {
            scratch.push_back(it->position);
            continue;
        }
        // The tail ends where the point that just expired would have been `time` ago.
        if (!scratch.empty()) {
            auto newer = it.base();  // the next point toward the head
            float newerTime = newer != points.end() ? newer->time : now;
            float span = newerTime - it->time;
            float keep = span > 0.0f ? (newerTime - (now - time)) / span : 0.0f;
            Vec2 from = scratch.back();
            scratch.push_back(Vec2::Lerp(from, it->position, Clamp01(keep)));
        }
        break;
    }
    if (scratch.size() < 2) return;
    StrokeStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor;
    style.endColor = endColor;
    context.renderer.DrawPolyline(scratch, style);
}

}  // namespace engine
