#pragma once
// A wide polyline through a list of points, its width and colour running from the start values
// at the first point to the end values at the last (by length along the line). Points are in
// world space, or in the object's local space when UseWorldSpace is off.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class LineRenderer : public RenderComponent {
public:
    const std::vector<Vec3>& Positions() const { return positions; }
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 point);
    /// The origin for an out-of-range index.
    Vec3 GetPosition(int index) const;

    float StartWidth() const { return startWidth; }
    void SetStartWidth(float w) { startWidth = w; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float w) { endWidth = w; }
    /// Both widths, world units.
    void SetWidth(float w) { startWidth = endWidth = w; }
    engine::Color StartColor() const { return startColor; }
    void SetStartColor(engine::Color c) { startColor = c; }
    engine::Color EndColor() const { return endColor; }
    void SetEndColor(engine::Color c) { endColor = c; }
    bool UseWorldSpace() const { return worldSpace; }
    void SetUseWorldSpace(bool w) { worldSpace = w; }
    bool Loop() const { return loop; }
    void SetLoop(bool l) { loop = l; }

    void Draw(RenderContext& context) override;

private:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    bool worldSpace = true;
    bool loop = false;
    std::vector<Vec2> scratch;
};

}  // namespace engine
