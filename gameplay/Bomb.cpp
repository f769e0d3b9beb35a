/*
 * Flies a pooled ball along a precomputed polyline and settles what it strikes at the end. Init
 * prepares a reused ball and Launch gives it a path. From then on Update drives everything through
 * `state`: it advances `pathIndex`, has ComputeDirection load the next segment, and has Move fly
 * it. At the last point CheckBubblesCollision either lowers bubbles and starts the explosion
 * routine, which ends in SetAvailable, or Update fetches a new path and the flight goes on. The
 * segment fields are a cache of the current pair of path points, so they must be refreshed
 * whenever `path` or `pathIndex` changes.
 */
#include "gameplay/Bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Trajectory.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall {

namespace {

bool Contains(const std::vector<Bubble*>& list, const Bubble* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

void Bomb::DeclareDependencies(Vellum::IOC::SlotList<Bomb>& slots) {
    slots.Property(&Bomb::SetBubbleGrid);
    slots.Property(&Bomb::SetGameManager);
    slots.Property(&Bomb::SetSkinsPanel);
    slots.Property(&Bomb::SetSoundManager);
}

void Bomb::Awake() {
    // Recorded once so that Init can undo any scaling from an earlier life.
    initialScale = GetTransform().LocalScale();
}

void Bomb::Start() {
    // Injection must come first: the setters listed in DeclareDependencies fill the pointers that
    // the subscriptions below test.
    Vellum::IOC::ComponentExtensions::Inject(this);
    if (gameManager) {
        subscriptions.emplace_back(
            gameManager->OnPause.Subscribe([this] { GameManagerOnPause(); }));
        subscriptions.emplace_back(
            gameManager->OnResume.Subscribe([this] { GameManagerOnResume(); }));
    }
    if (skinsPanel) {
        subscriptions.emplace_back(
            skinsPanel->OnBallChange.Subscribe([this](const Ball& b) { OnBallChange(&b); }));
        // The event reports only later changes, so the ball already equipped is applied here by
        // hand.
        OnBallChange(skinsPanel->CurrentBall());
    }
}

void Bomb::OnBallChange(const Ball* ball) {
    (void)ball;
    // The argument is ignored and the equipped ball is read from the panel itself, so a null
    // argument is harmless. A ball without a small picture leaves the present sprite in place.
    const Ball* equiped = skinsPanel ? skinsPanel->CurrentBall() : nullptr;
    if (equiped && spriteRenderer && !equiped->spriteSmall.Empty())
        spriteRenderer->SetSprite(equiped->spriteSmall);
}

void Bomb::GameManagerOnPause() {
    // A second pause without a resume must not make the pause its own state to return to.
    if (state == STATE::PAUSED) return;
    prevState = state;
    state = STATE::PAUSED;
}

void Bomb::GameManagerOnResume() {
    // A resume without a pause before it is ignored; otherwise it would bring back a `prevState`
    // left over from some earlier pause.
    if (state != STATE::PAUSED) return;
    state = prevState;
}

bool Bomb::IsAvailable() const {
    return !GetGameObject().ActiveSelf();
}

void Bomb::Spawn() {
    GetGameObject().SetActive(true);
}

void Bomb::SetAvailable() {
    // Several destroy routines may end in this call; the early return makes the repeats do
    // nothing.
    if (!GetGameObject().ActiveSelf()) return;
    if (trailRenderer) trailRenderer->SetEnabled(false);
    GetGameObject().SetActive(false);
    state = STATE::AVAILABLE;
    GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    if (auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene()))
        tweens->ClearTweens(GetGameObject());
}

void Bomb::Init(engine::Color value, hexfall::Launcher* owner) {
    auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene());
    // The last explosion left the ball at alpha 0, so old tweens are dropped first and a
    // zero-length tween then makes it opaque again.
    tweens->ClearTweens(GetGameObject());
    tweens->DoLinearAlphaTween(GetGameObject(), 1.0f, 0.0f);
    GetTransform().SetLocalScale(initialScale);
    if (bombExplosionVFX) bombExplosionVFX->Stop();
    if (bombExplosionOnFireVFX) bombExplosionOnFireVFX->Stop();
    SetGraphicsActive(true);
    if (bombExplosionVFX) bombExplosionVFX->SetStartColor(value);
    if (bombExplosionOnFireVFX) bombExplosionOnFireVFX->SetStartColor(value);
    color = value;
    // A multicolour ball keeps its own sprite and trail colours, but its explosion effects were
    // still tinted above and `color` is still used for matching.
    if (!multiColor) {
        if (spriteRenderer) spriteRenderer->SetColor(value);
        if (trailRenderer) {
            trailRenderer->SetStartColor(value);
            trailRenderer->SetEndColor(value);
        }
    }
    state = STATE::AVAILABLE;
    launcher = owner;
}

void Bomb::Launch(const TrajectoryPath& newPath, bool lastOfRow, bool fire, bool show) {
    path = newPath;
    SetGraphicsActive(true);
    if (trailRenderer) trailRenderer->Clear();
    pathIndex = 0;
    ComputeDirection(0);
    // During a pause the flight is stored as the state to return to, so GameManagerOnResume starts
    // it. The ball already stands at the first point by then.
    if (gameManager && gameManager->State() == GameManager::STATE::PAUSE) {
        prevState = STATE::LAUNCHED;
        state = STATE::PAUSED;
    } else {
        state = STATE::LAUNCHED;
    }
    isLastOfRow = lastOfRow;
    SetGraphicsActive(show);
    onFire = fire;
    // Only booster balls switch the trail on; SetAvailable and DestroyBomb switch it off again, so
    // that the next life starts without it.
    if (onFire && trailRenderer) {
        trailRenderer->SetEnabled(true);
        trailRenderer->SetTime(ON_FIRE_TRAIL_TIME);
    }
}

void Bomb::SetGraphicsActive(bool active) {
    if (Graphics) Graphics->GetGameObject().SetActive(active);
}

void Bomb::GameOver() {
    state = STATE::GAME_OVER;
}

void Bomb::ComputeDirection(int i) {
    // The last point starts no segment: with three points, `i` may be 0 or 1. For other values the
    // ball and the cached segment stay as they are.
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= path.points.size()) return;
    engine::Vec3 a = path.points[static_cast<std::size_t>(i)];
    engine::Vec3 b = path.points[static_cast<std::size_t>(i) + 1];
    segmentStart = a;
    segmentEnd = b;
    const engine::Vec3 segment = b - a;
    segmentLengthSquared = segment.x * segment.x + segment.y * segment.y + segment.z * segment.z;
    segmentLeft = std::sqrt(segmentLengthSquared);
    // atan2 measures from the x axis while the ball's zero angle points up, hence the 90 degrees
    // taken off. A segment going straight up gives 90 - 90 = 0, and one going right gives 0 - 90 =
    // -90.
    float angle = std::atan2(b.y - a.y, b.x - a.x) * Launcher::RAD_TO_DEG - 90.0f;
    launchDirection = Trajectory::DirectionOf(angle);
    // On a turn the ball already stands on this point, so nothing jumps; on a launch this is what
    // carries it to the start of the path.
    GetTransform().SetPosition(a);
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void Bomb::Move() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 20 units per
    // second, a 0.016-second frame moves the ball 0.32 units.
    const float step = launchForce * Clock().DeltaTime();
    const std::size_t next = static_cast<std::size_t>(pathIndex) + 1;
    if (pathIndex >= 0 && next < path.points.size()) {
        // Never past the segment's end: the frame that reaches a turn shows the ball on it (its
        // edge on the wall), and the next frame goes on from there.
        if (step >= segmentLeft) {
            // With 0.1 units left and a step of 0.32, the ball stops on the end point and the
            // other 0.22 are dropped. Standing exactly there is what lets Update's length test
            // pass on the next frame.
            segmentLeft = 0.0f;
            GetTransform().SetPosition(segmentEnd);
            // The next frame turns onto the following segment: ask for its end now, so that
            // thousands of balls do not each wait on memory at their turn.
            if (next + 1 < path.points.size()) __builtin_prefetch(&path.points[next + 1]);
            return;
        }
        segmentLeft -= step;
    }
    GetTransform().Translate(launchDirection * step);
}

bool Bomb::OutOfBounds(engine::Vec3 p) const {
    if (!bubbleGrid) return false;
    float w = bubbleGrid->Width();
    float h = bubbleGrid->Height();
    // The field is centred on the origin but reaches less far up than down. With a width of 6 and
    // a height of 10, x may run from -6 to 6 and y from -10 to 6.
    return p.x < -w || p.x > w || p.y < -h || p.y > 0.6f * h;
}

void Bomb::Update() {
    const engine::Vec3 p = GetTransform().Position();
    // Tested before `state` is looked at, so it applies in every state. The event goes out before
    // SetAvailable, while the ball is still active and has not been moved to the origin.
    if (OutOfBounds(p)) {
        OnBombDestroyed.Raise(this);
        SetAvailable();
        return;
    }
    // Covers a ball that has struck something high in the field but is still in bounds: with a
    // height of 10, between 5 and 6. It can run on several frames before the pool return.
    if (state == STATE::SNAPPED && bubbleGrid && p.y > 0.5f * bubbleGrid->Height()) {
        StartDestroyRoutine();
        OnBombDestroyed.Raise(this);
        return;
    }
    // Pausing and game over work through this test: in any state but these two the ball stays
    // where it is.
    if ((state != STATE::LAUNCHED && state != STATE::REACHED_DESTINATION) || path.points.empty())
        return;

    const std::size_t count = path.points.size();
    if (static_cast<std::size_t>(pathIndex) + 1 < count) {
        const engine::Vec3 flown = p - segmentStart;
        // Comparing squares saves a root per ball and frame. On a segment from (0, 0) to (3, 4)
        // the limit is 25; a ball at (1.5, 2) has flown 6.25 and carries on.
        if (flown.x * flown.x + flown.y * flown.y + flown.z * flown.z >= segmentLengthSquared) {
            ++pathIndex;
            GetTransform().SetPosition(segmentEnd);
            // With three points, finishing the first segment makes the index 1 and loads the
            // second one; finishing that makes it 2, which has no successor, so the end test runs
            // in this same frame.
            if (static_cast<std::size_t>(pathIndex) + 1 >= count)
                state = STATE::REACHED_DESTINATION;
            else
                ComputeDirection(pathIndex);
        }
    } else {
        // A path of a single point has nothing to fly and goes straight to the bubble test.
        state = STATE::REACHED_DESTINATION;
    }
    if (state != STATE::REACHED_DESTINATION) {
        Move();
        return;
    }

    // On a hit the state is already SNAPPED, so the flight must not be set up again below.
    if (CheckBubblesCollision()) return;
    engine::Vec3 here = GetTransform().Position();
    hexfall::Trajectory* trajectory = launcher ? launcher->Trajectory() : nullptr;
    if (trajectory) {
        path = trajectory->UpdatePhysicRay(launchDirection, color, here);
    } else {
        // Without a trajectory to ask, the ball flies on straight until it leaves the field.
        path.points = {here, here + launchDirection * Trajectory::FAR_DISTANCE};
        path.targetBubbles.clear();
    }
    // Repeats the flight setup of Launch for the new path, leaving the trail, the graphics and the
    // booster flag alone.
    state = STATE::LAUNCHED;
    pathIndex = 0;
    ComputeDirection(0);
    Move();
}

bool Bomb::CheckBubblesCollision() {
    auto* physics = GetScene().GetSystem<engine::PhysicsSystem>();
    if (!physics) return false;
    engine::LayerMask mask = physics->GetMask({TagsManager::LAYER_BUBBLE});
    // The cast is so short that it acts as an overlap test of the ball's circle, and it can return
    // several bubbles at once.
    std::vector<engine::RaycastHit2D> hits =
        physics->CircleCastAll(GetTransform().Position().XY(), radius, launchDirection.XY(),
                               COLLISION_CAST_DISTANCE, mask);
    if (hits.empty()) return false;

    // Shared by all hits of this cast, so that two struck bubbles of one group do not lower that
    // group twice.
    std::vector<Bubble*> decremented;
    for (const engine::RaycastHit2D& hit : hits) {
        if (!hit.collider) continue;
        Bubble* bubble = hit.collider->GetGameObject().GetComponentInParent<Bubble>();
        if (!bubble) continue;
        if (soundManager) soundManager->PlayRandomSound(soundManager->HitBubble(), 0, false, 1.0f);
        // A spent bubble is burst if it still needs it but does not stop the ball: when only such
        // bubbles are struck, the list stays empty and the flight continues.
        if (bubble->State() != Bubble::STATE::ALIVE || bubble->CurrentResistance() <= 0)
            bubble->DestroyBubbleIfNeeded(0.0f, false);
        else
            DecrementBubbles(bubble, decremented);
    }
    if (decremented.empty()) return false;
    state = STATE::SNAPPED;
    StartDestroyRoutine();
    return true;
}

void Bomb::DecrementBubbles(Bubble* bubble, std::vector<Bubble*>& decrementedList) {
    if (!bubble) return;
    const bool sameColor = engine::Color::Approximately(color, bubble->Color());
    // An earlier hit of the same cast may already have lowered this bubble through its group.
    if (!Contains(decrementedList, bubble)) {
        bubble->DoDecrementBubble(sameColor);
        bubble->DestroyBubbleIfNeeded(0.0f, false);
        DisplayDecreaseText(bubble);
    }
    std::vector<Bubble*> group;
    // A multicolour ball floods the group in any case, yet `sameColor` still tells each bubble
    // whether the colours really matched.
    bubble->FindBubblesToDecrement(multiColor ? true : sameColor, group);
    // The group includes the struck bubble itself, so it must be on the list before the loop or it
    // would be lowered a second time.
    if (!Contains(decrementedList, bubble)) decrementedList.push_back(bubble);
    if (bubbleGrid) bubbleGrid->AddCandidateToDetach(bubble);
    for (Bubble* member : group) {
        if (Contains(decrementedList, member)) continue;
        // Members are lowered but not burst here, even at zero; they are only handed to the grid
        // as candidates to detach.
        member->DoDecrementBubble(sameColor);
        DisplayDecreaseText(member);
        decrementedList.push_back(member);
        if (bubbleGrid) bubbleGrid->AddCandidateToDetach(member);
    }
    OnBombDestroyed.Raise(this);
}

void Bomb::DisplayDecreaseText(Bubble* bubble) {
    if (!bubble || !Graphics || !Graphics->GetGameObject().ActiveSelf()) return;
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    DecreaseText* text = pool ? pool->GetAvailable<DecreaseText>({}, false) : nullptr;
    if (!text) return;
    engine::GameObject* anchor = bubble->GraphicsContainer();
    engine::Vec3 at =
        anchor ? anchor->GetTransform().Position() : bubble->GetTransform().Position();
    text->GetTransform().SetPosition(at);
    text->GetTransform().SetRotation(engine::Quat::Identity());
}

void Bomb::StartDestroyRoutine() {
    // Earlier runs are left going: the first to finish returns the ball, which stops the rest.
    destroyRoutine = StartRoutine(DestroyBomb());
}

engine::Routine Bomb::DestroyBomb() {
    engine::ParticleSystem* effect = onFire ? bombExplosionOnFireVFX : bombExplosionVFX;
    if (effect) effect->Play();
    // The ball vanishes at once, while its object stays active for DESTROY_WAIT so that the effect
    // has time to show.
    if (auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene()))
        tweens->DoLinearAlphaTween(GetGameObject(), 0.0f, 0.0f);
    if (trailRenderer) trailRenderer->SetEnabled(false);
    co_await engine::WaitForSeconds{DESTROY_WAIT};
    SetAvailable();
    destroyRoutine = {};
}

}  // namespace hexfall
