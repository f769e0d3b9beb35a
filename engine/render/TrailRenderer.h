#pragma once
// A fading ribbon behind a moving object. Every frame (after the updates) the object's world
// position is added when it has moved at least MinVertexDistance; points older than Time()
// seconds of game time fall away, the tail sliding smoothly between them. The ribbon runs from
// the start width and colour at the object to the end values at the tail. It starts empty each
// time it is enabled; Clear() empties it at once (for pooled objects that jump).

#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class TrailRenderer : public RenderComponent {
public:
    /// Seconds a point lives.
    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float w) { startWidth = w; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float w) { endWidth = w; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    engine::Color StartColor() const { return startColor; }
    void SetStartColor(engine::Color c) { startColor = c; }
    engine::Color EndColor() const { return endColor; }
    void SetEndColor(engine::Color c) { endColor = c; }
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float d) { minVertexDistance = d; }
    /// While off no new points are added; the existing ones still fade.
    bool Emitting() const { return emitting; }
    void SetEmitting(bool e) { emitting = e; }

    void Clear();
    /// Points kept, not counting the live head at the object.
    int PositionCount() const { return static_cast<int>(points.size()); }

    void LateUpdate() override;
    void Draw(RenderContext& context) override;

protected:
    void OnRenderEnable() override { Clear(); }

private:
    struct Point {
        Vec2 position;
        float time;
    };
    float Now() const;

    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White().WithAlpha(0.0f);
    float minVertexDistance = 0.05f;
    bool emitting = true;
    std::deque<Point> points;  // oldest first
    std::vector<Vec2> scratch;
};

}  // namespace engine
