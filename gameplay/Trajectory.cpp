#include "gameplay/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/pool/ObjectPool.h"
#include "gameplay/Bubble.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Wall.h"

namespace hexfall {

void Trajectory::Awake() {
    lineRenderer = GetGameObject().GetComponent<engine::LineRenderer>();
    if (bubbleHelper) {
        bubbleHelper->GetGameObject().SetActive(false);
        bubbleHelperRenderer = bubbleHelper->GetGameObject().GetComponent<engine::SpriteRenderer>();
    }
}

void Trajectory::Start() {
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    // The guide is a fixed set: the pool's prepared dots, taken once.
    while (auto* dot = pool->GetAvailable<LauncherDot>({}, false)) dots.push_back(dot);
}

engine::PhysicsSystem* Trajectory::Physics() const {
    return GetScene().GetSystem<engine::PhysicsSystem>();
}

void Trajectory::SetColor(engine::Color value) {
    if (!lineRenderer) return;
    lineRenderer->SetStartColor(value);
    lineRenderer->SetEndColor(value);
    if (bubbleHelperRenderer) bubbleHelperRenderer->SetColor(value);
}

// An angle of 0 gives (0, 1, 0), straight up; 90 gives (-1, 0, 0), to the left.
engine::Vec3 Trajectory::DirectionOf(float angle) {
    float a = angle * engine::kDegToRad;
    return {-std::sin(a), std::cos(a), 0.0f};
}

TrajectoryPath Trajectory::UpdateRay(float angle, engine::Color color) {
    return UpdateRay(DirectionOf(angle), color);
}

TrajectoryPath Trajectory::UpdateRay(engine::Vec3 launchDirection, engine::Color color) {
    engine::Vec3 start = GetTransform().Position() + launchDirection * START_OFFSET;
    TrajectoryPath path = UpdatePhysicRay(launchDirection, color, start);

    // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge count.
    // With a limit of 3, a path of five points shows its first two segments.
    std::size_t shown = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(maxDisplayedRays, 0)), path.points.size());
    std::vector<engine::Vec3> displayed(path.points.begin(),
                                        path.points.begin() + static_cast<std::ptrdiff_t>(shown));
    DisplayDots(displayed, color, path);

    if (bubbleHelper && !displayed.empty()) {
        bubbleHelper->GetGameObject().SetActive(true);
        bubbleHelper->SetPosition(displayed.back());
    }
    return path;
}

TrajectoryPath Trajectory::UpdatePhysicRay(float angle, engine::Color color) {
    engine::Vec3 direction = DirectionOf(angle);
    return UpdatePhysicRay(direction, color, GetTransform().Position() + direction * START_OFFSET);
}

TrajectoryPath Trajectory::UpdatePhysicRay(engine::Vec3 launchDirection, engine::Color color,
                                           engine::Vec3 startPos) {
    TrajectoryPath result;
    engine::Vec2 origin = startPos.XY();
    engine::Vec2 direction = launchDirection.XY().Normalized();
    result.points.push_back({origin, 0.0f});

    engine::PhysicsSystem* physics = Physics();
    if (!physics) {
        engine::Log::Error("Trajectory: the scene has no physics system");
        result.points.push_back({origin + direction * FAR_DISTANCE, 0.0f});
        return result;
    }
    engine::LayerMask mask =
        physics->GetMask({TagsManager::LAYER_ENVIRO, TagsManager::LAYER_BUBBLE});

    std::optional<engine::RaycastHit2D> hit =
        physics->Raycast(origin, direction, MAX_DISTANCE, mask);
    int i = 0;
    // Each pass turns the shot at one wall and casts the next leg, so after the loop hit is
    // whatever ended the path: a bubble, another obstacle, nothing, or a wall past the reflection
    // limit.
    while (hit && hit->collider && i < MAX_REFLECTIONS) {
        engine::GameObject& hitObject = hit->collider->GetGameObject();
        if (!hitObject.CompareTag(TagsManager::TAG_WALL)) break;
        const Wall* wall = hitObject.GetComponentInParent<Wall>();
        // A wall-tagged collider without its Wall has no normal to reflect about: the path
        // ends there like on any other obstacle.
        if (!wall) break;
        const engine::Vec2 normal = wall->Normal().XY().Normalized();
        // Back along the ray until the centre is a radius off the wall's face; never behind
        // where this leg started.
        const float approach = -engine::Vec2::Dot(direction, normal);
        // approach is the cosine between the reversed ray and the normal; dividing by it turns the
        // radius, a gap square to the wall, into a length along the ray. Radius 0.2 and approach
        // 0.5 give 0.4. A ray parallel to the wall or leaving it is not moved back, which also
        // avoids dividing by zero.
        const float back = approach > 0.0f ? std::min(ballRadius / approach, hit->distance) : 0.0f;
        const engine::Vec2 turn = hit->point - direction * back;
        direction = engine::Vec2::Reflect(direction, normal);
        // The step off the wall keeps the next ray from starting on the face it just left.
        origin = turn + direction * DISTANCE_FROM_WALL;
        result.points.push_back({origin, 0.0f});
        hit = physics->Raycast(origin, direction, MAX_DISTANCE, mask);
        ++i;
    }

    engine::Vec2 far = origin + direction * FAR_DISTANCE;
    Bubble* bubble = nullptr;
    if (hit && hit->collider && hit->collider->GetGameObject().CompareTag(TagsManager::TAG_BUBBLE))
        bubble = hit->collider->GetGameObject().GetComponentInParent<Bubble>();

    if (bubble) {
        // The path holds i + 1 points here, so its end is displayed only while i <
        // maxDisplayedRays - 1. With a limit of 3, targets are predicted after at most one
        // reflection.
        if (engine::Color::Approximately(bubble->Color(), color) && i < maxDisplayedRays - 1)
            bubble->FindBubblesToDecrement(true, result.targetBubbles);
        engine::Vec2 end = hit->point - direction * (bubbleRadius * 0.5f);
        // Just past a wall the pulled-back end can fall below the turning point; it is then left
        // out and the path stops at the turn. A path holding just its start takes the end
        // regardless, which keeps two points.
        if (result.points.back().y < end.y || result.points.size() == 1)
            result.points.push_back({end, 0.0f});
    } else {
        result.points.push_back({far, 0.0f});
    }
    return result;
}

void Trajectory::DisplayDots(const std::vector<engine::Vec3>& displayedPositions,
                             engine::Color color, const TrajectoryPath& path) {
    (void)path;
    shown = true;
    std::size_t k = 0;
    for (std::size_t p = 0; p + 1 < displayedPositions.size() && k < dots.size(); ++p) {
        engine::Vec3 a = displayedPositions[p];
        engine::Vec3 b = displayedPositions[p + 1];
        engine::Vec3 delta = b - a;
        float length = delta.Length();
        if (!(length > 0.0f)) continue;
        engine::Vec3 unit = delta / length;
        // A spacing of zero or less would never leave the segment: one dot at its start.
        float step = distanceBetweenDots > 0.0f ? distanceBetweenDots : length;
        for (int n = 0; k < dots.size(); ++n) {
            float s = static_cast<float>(n) * step;
            if (s >= length) break;
            LauncherDot* dot = dots[k];
            dot->Spawn();
            dot->GetTransform().SetPosition(a + unit * s);
            dot->SetColor(color);
            dot->GetTransform().SetLocalScale(dot->InitialScale());
            ++k;
        }
    }
    for (; k < dots.size(); ++k) dots[k]->SetAvailable();
}

void Trajectory::Hide() {
    if (!shown) return;
    shown = false;
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    if (bubbleHelper) bubbleHelper->GetGameObject().SetActive(false);
    Vellum::ObjectPool::Instance(GetScene())->SetAllAvailable<LauncherDot>();
}

}  // namespace hexfall
