#pragma once
// Predicts the path of a shot and draws the aiming guide. One computation serves three callers:
// the launcher's live preview (dots, a ghost bubble, and the bubbles the shot will lower), the
// launcher's volley (one path per ball, not drawn), and a ball that reached the end of its path
// without striking anything and needs a new one from where it stands.
//
// A path is a polyline of the ball's centre: the start, one point just off each wall the ball
// turns at (its edge on the wall), and an end just short of the first bubble on the line (or far
// away when there is none). The trajectory
// sits on a child of the launcher, which moves it onto its ball spawn point while aiming.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "gameplay/TrajectoryPath.h"

namespace engine {
class LineRenderer;
class PhysicsSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace hexfall {

class LauncherDot;

class Trajectory : public engine::Component {
public:
    /// Offset of a reflection point from its wall, along the reflected direction.
    static constexpr float DISTANCE_FROM_WALL = 0.1f;
    /// Length of every ray, world units.
    static constexpr float MAX_DISTANCE = 1000.0f;
    /// Reflections followed before a path gives up and ends far away.
    static constexpr int MAX_REFLECTIONS = 50;
    /// Distance from the trajectory's origin to the start of a shot.
    static constexpr float START_OFFSET = 0.6f;
    /// Length of the last segment of a path that meets no bubble.
    static constexpr float FAR_DISTANCE = 100.0f;

    // --- Scene data.
    /// Ghost bubble shown on the last displayed point; hidden when created.
    engine::Transform* bubbleHelper = nullptr;
    /// World units; the end point is pulled back by half of it.
    float bubbleRadius = 0.4f;
    /// World units: the ball turns where its edge, not its centre, meets a wall.
    float ballRadius = 0.0f;
    /// Polyline points the preview draws, and the limit for predicting targets.
    int maxDisplayedRays = 3;
    /// World units between two guide dots.
    float distanceBetweenDots = 0.3f;

    /// Line and ghost bubble colour; nothing changes when there is no line renderer.
    void SetColor(engine::Color value);

    /// Preview for an aim angle (degrees, 0 = up, positive = counter-clockwise): computes the
    /// path, lays the dots and places the ghost bubble. Returns the full path.
    TrajectoryPath UpdateRay(float angle, engine::Color color);
    TrajectoryPath UpdateRay(engine::Vec3 launchDirection, engine::Color color);
    /// The path of a shot at an aim angle from this object's position, not drawn.
    TrajectoryPath UpdatePhysicRay(float angle, engine::Color color);
    /// The path computation itself: `launchDirection` need not be normalised.
    TrajectoryPath UpdatePhysicRay(engine::Vec3 launchDirection, engine::Color color,
                                   engine::Vec3 startPos);
    /// Lays the guide dots along `displayedPositions`; dots beyond the last used are freed.
    void DisplayDots(const std::vector<engine::Vec3>& displayedPositions, engine::Color color,
                     const TrajectoryPath& path);
    /// Removes the guide: empty line, hidden ghost bubble, every guide dot of the pool freed.
    void Hide();

    /// The up vector turned by `angle` degrees about z: (-sin a, cos a, 0).
    static engine::Vec3 DirectionOf(float angle);

    /// The guide dots taken from the pool on the first frame (non-owning; pooled).
    const std::vector<LauncherDot*>& Dots() const { return dots; }
    engine::LineRenderer* Line() const { return lineRenderer; }
    engine::SpriteRenderer* BubbleHelperRenderer() const { return bubbleHelperRenderer; }

    void Awake() override;
    void Start() override;

private:
    engine::PhysicsSystem* Physics() const;

    engine::LineRenderer* lineRenderer = nullptr;
    engine::SpriteRenderer* bubbleHelperRenderer = nullptr;
    std::vector<LauncherDot*> dots;
    /// Something of the guide may be on show; an idle launcher hides it every frame, and once
    /// hidden there is nothing to do.
    bool shown = true;
};

}  // namespace hexfall
