// The shooting side of the launcher: the timed volley and the count of the balls that reported
// their end, and the bonus balls from multiplier bubbles that gather beside it and are absorbed
// into the next volley.

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Trajectory.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

namespace {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

constexpr float PENDING_FLIGHT_TIME = 0.5f;
constexpr float PENDING_SCALE = 0.58f;
constexpr float CONSUME_START_WAIT = 0.4f;
constexpr float PLUS_ONE_FADE_TIME = 0.15f;
/// Seconds the "+1" of an absorbed ball takes to rise its one unit.
constexpr float PLUS_ONE_RISE_TIME = 0.5f;
// A ball absorbed into the count shrinks into it.
constexpr float ABSORBED_SCALE = 0.3f;
// Seconds: a ball due this close to now leaves now (frame times are sums of rounded steps).
constexpr float SCHEDULE_SLACK = 1e-5f;

}  // namespace

float Launcher::ComputeLaunchInterval(int count, float interval, float maxTime) {
    if (count > 0 && static_cast<float>(count) * interval > maxTime)
        return maxTime / static_cast<float>(count);
    return interval;
}

engine::Routine Launcher::LaunchBallsRoutine() {
    SetActive(false);
    launching = true;
    const int cells = bubbleGrid->Rows() * bubbleGrid->Columns();
    for (int index = 0; index < cells; ++index)
        if (Bubble* b = bubbleGrid->GetBubbleAt(index)) b->SetInBackground(false, true);
    const bool onFire = gameManager->BoosterActivated();
    const int count = gameManager->BallsLaunchCount();
    const float interval = ComputeLaunchInterval(count, launchBallsInterval, maxLaunchTime);

    launchedBombs.clear();
    bombsDestroyedCount = 0;
    launchedCount = count;
    const engine::Vec3 graphicsScale =
        launcherGraphics ? launcherGraphics->GetTransform().LocalScale() : engine::Vec3::One();

    // Ball i leaves at start + i x interval of game time: waits never add up frame by frame, so
    // the volley keeps its length at any frame rate (several balls share a frame when the
    // interval is shorter than one). A pause moves the rest of the schedule by its length.
    double start = GetScene().Clock().PreciseTime();
    auto secondsUntil = [&](double offset) {
        return static_cast<float>(start + offset - GetScene().Clock().PreciseTime());
    };
    for (int i = 0; i < count; ++i) {
        const double due = static_cast<double>(i) * static_cast<double>(interval);
        if (const float wait = secondsUntil(due); wait > SCHEDULE_SLACK)
            co_await engine::WaitForSeconds{wait};
        if (paused) {
            const double pausedAt = GetScene().Clock().PreciseTime();
            while (paused) co_await engine::EndOfFrame{};
            start += GetScene().Clock().PreciseTime() - pausedAt;
        }
        const bool lastShot = i == count - 1;
        if (nextBomb) {
            Bomb* bomb = nextBomb;
            launchedBombs.push_back(bomb);
            UnsubscribeBomb(bomb);
            bombSubscriptions.push_back({bomb, bomb->OnBombDestroyed.Subscribe(
                                                   [this](Bomb* b) { BombOnBombDestroyed(b); })});
            UpdateBallsCount(count - i - 1);
            if (trajectory) path = trajectory->UpdatePhysicRay(angle, selectedColor);
            StartRoutine(BounceLauncherRoutine(graphicsScale));
            bomb->Launch(path, lastShot, onFire, true);
            const bool booster = gameManager->BoosterActivated();
            if (soundManager)
                soundManager->PlayRandomSound(
                    booster ? soundManager->PowerShot() : soundManager->Shot(), (count % 2) + 1,
                    false, 1.0f);
            if (booster && screenShake) {
                screenShake->shakeParams.maxMove = 0.12f;
                screenShake->shakeParams.shakeCount = 1;
                screenShake->shakeParams.shakeInterval = 0.01f;
                screenShake->StartScreenShake();
            }
        }
        if (lastShot) break;
        // The next ball shows half an interval after this one left.
        if (const float wait = secondsUntil(due + interval / 2.0); wait > SCHEDULE_SLACK)
            co_await engine::WaitForSeconds{wait};
        nextBomb = GetNextBomb(false);
        if (nextBomb) {
            nextBomb->SetGraphicsActive(true);
            UpdateNextBombPosition(nextBomb);
        }
    }
    if (const float wait = secondsUntil(static_cast<double>(count) * interval);
        wait > SCHEDULE_SLACK)
        co_await engine::WaitForSeconds{wait};
    SetVFXReady(false);
    launchBallsRoutine = {};
}

engine::Routine Launcher::BounceLauncherRoutine(engine::Vec3 scale) {
    if (!launcherGraphics) co_return;
    engine::GameObject& graphics = launcherGraphics->GetGameObject();
    auto* tweens = TweenManager::Instance(GetScene());
    graphics.GetTransform().SetLocalScale(scale);
    tweens->ClearTweens(graphics);
    tweens->DoScaleTween(&EaseFunction::Linear, graphics, {scale.x, 1.4f * scale.y, scale.z},
                         0.05f);
    co_await engine::WaitForSeconds{0.05f};
    tweens->DoScaleTween(&EaseFunction::Linear, graphics, scale, 0.05f);
}

void Launcher::UnsubscribeBomb(Bomb* bomb) {
    for (auto it = bombSubscriptions.begin(); it != bombSubscriptions.end(); ++it) {
        if (it->bomb == bomb) {
            it->subscription.Unsubscribe();
            bombSubscriptions.erase(it);
            return;
        }
    }
}

void Launcher::BombOnBombDestroyed(Bomb* bomb) {
    // Only a ball still subscribed counts: a ball reports its end as often as it strikes.
    auto it = std::find_if(bombSubscriptions.begin(), bombSubscriptions.end(),
                           [bomb](const BombSubscription& s) { return s.bomb == bomb; });
    if (it == bombSubscriptions.end()) return;
    ++bombsDestroyedCount;
    UnsubscribeBomb(bomb);
    if (bombsDestroyedCount == launchedCount) bubbleGrid->CheckDetach();
}

void Launcher::StopVolley() {
    if (launchBallsRoutine) StopRoutine(launchBallsRoutine);
    launchBallsRoutine = {};
}

// --- Pending balls --------------------------------------------------------------------------

std::shared_ptr<Vellum::Tweens::Tween> Launcher::AddPendingBomb(Bomb* b, engine::Color color,
                                                                float delay) {
    if (!b) return nullptr;
    b->Init(color, this);
    b->SetGraphicsActive(true);
    auto* tweens = TweenManager::Instance(GetScene());
    if (!pendingBombsTransform) return nullptr;
    engine::GameObject& go = b->GetGameObject();
    std::shared_ptr<Vellum::Tweens::Tween> move = tweens->DoMoveTween(
        &EaseFunction::SinOut, go, pendingBombsTransform->Position(), PENDING_FLIGHT_TIME, delay);
    tweens->DoScaleTween(&EaseFunction::SinOut, go, go.GetTransform().LocalScale() * PENDING_SCALE,
                         PENDING_FLIGHT_TIME, delay);
    pendingBombs.push_back({move, b});
    return move;
}

int Launcher::UncountedPendingBombs() const {
    return static_cast<int>(std::count_if(pendingBombs.begin(), pendingBombs.end(),
                                          [](const PendingBomb& p) { return !p.absorbed; }));
}

Launcher::PendingBomb* Launcher::FindPending(const std::shared_ptr<Vellum::Tweens::Tween>& tween) {
    for (PendingBomb& p : pendingBombs)
        if (p.tween == tween) return &p;
    return nullptr;
}

void Launcher::LaunchConsumeBalls(float waitTime) {
    // The label counts every ball but those still to fly in, whichever routine takes them.
    const int balls = gameManager->BallsLaunchCount();
    UpdateBallsCount(balls - UncountedPendingBombs());
    engine::RoutineScheduler& routines = GetScene().Routines();
    consumeRoutines.erase(
        std::remove_if(consumeRoutines.begin(), consumeRoutines.end(),
                       [&](engine::RoutineHandle h) { return !routines.IsRunning(h); }),
        consumeRoutines.end());
    consumeRoutines.push_back(StartRoutine(ConsumePendingBombs(waitTime)));
}

engine::Routine Launcher::ConsumePendingBombs(float waitTime) {
    co_await engine::WaitForSeconds{CONSUME_START_WAIT};
    // Each routine absorbs the balls no other one has taken: overlapping routines (booster on,
    // booster off, the turn's end) never count a ball twice or leave the label short.
    std::vector<PendingBomb> snapshot;
    for (PendingBomb& p : pendingBombs) {
        if (p.claimed) continue;
        p.claimed = true;
        snapshot.push_back(p);
    }
    engine::Log::Debug("waitTime {0}", waitTime);
    const engine::Vec3 nextScale =
        nextColorGraphics ? nextColorGraphics->GetTransform().LocalScale() : engine::Vec3::One();
    auto* tweens = TweenManager::Instance(GetScene());
    // The ball and its "+1" fly into the count together; the count goes up as they land.
    const float flight = std::clamp(waitTime, 0.0f, Launcher::PLUS_ONE_FLIGHT_TIME);

    for (const PendingBomb& entry : snapshot) {
        while (entry.tween && !entry.tween->IsFinished()) co_await engine::EndOfFrame{};
        engine::GameObject& ball = entry.bomb->GetGameObject();
        const engine::Vec3 from = pendingBombsTransform ? pendingBombsTransform->Position()
                                                        : ball.GetTransform().Position();
        const engine::Vec3 into = BallsCountCentre();
        tweens->ClearTweens(ball);
        ball.GetTransform().SetPosition(from);
        tweens->DoMoveTween(&EaseFunction::SinIn, ball, into, flight);
        tweens->DoScaleTween(&EaseFunction::SinIn, ball,
                             ball.GetTransform().LocalScale() * ABSORBED_SCALE, flight);
        if (plusOneText) {
            engine::GameObject& plus = plusOneText->GetGameObject();
            plus.SetActive(true);
            tweens->ClearTweens(plus);
            tweens->DoLinearAlphaTween(plus, 1.0f, 0.0f);
            plus.GetTransform().SetLocalPosition(initialPlusOnePos);
            plus.GetTransform().SetLocalScale(engine::Vec3::One());
            // It rises from where the balls gather, away from the count below, and fades as it
            // goes: the ball alone flies into the count.
            tweens->DoMoveTween(&EaseFunction::CircOut, plus,
                                initialPlusOnePos + engine::Vec3{0.0f, 1.0f, 0.0f},
                                PLUS_ONE_RISE_TIME, 0.0f, true);
            tweens->DoAlphaTween(&EaseFunction::QuadIn, plus, 0.0f, PLUS_ONE_RISE_TIME);
        }
        if (soundManager) soundManager->PlaySound(soundManager->UiLaserCounterUp(), 0, false, 1.0f);
        if (flight > 0.0f) co_await engine::WaitForSeconds{flight};
        entry.bomb->SetGraphicsActive(false);
        if (nextColorGraphics) {
            engine::GameObject& next = nextColorGraphics->GetGameObject();
            next.GetTransform().SetLocalScale(nextScale);
            tweens->ClearTweens(next);
            tweens->DoScaleTween(&EaseFunction::Linear, next, nextScale * 1.2f, 0.1f);
            tweens->DoScaleTween(&EaseFunction::Linear, next, nextScale, 0.1f, 0.1f);
        }
        if (PendingBomb* mine = FindPending(entry.tween)) mine->absorbed = true;
        const int balls = gameManager->BallsLaunchCount();
        UpdateBallsCount(balls - UncountedPendingBombs());
        if (waitTime > flight) co_await engine::WaitForSeconds{waitTime - flight};
        tweens->ClearTweens(ball);
        entry.bomb->SetAvailable();
        pendingBombs.erase(
            std::remove_if(pendingBombs.begin(), pendingBombs.end(),
                           [&](const PendingBomb& p) { return p.tween == entry.tween; }),
            pendingBombs.end());
    }
    if (plusOneText) {
        engine::GameObject& plus = plusOneText->GetGameObject();
        tweens->DoLinearAlphaTween(plus, 0.0f, PLUS_ONE_FADE_TIME);
        co_await engine::WaitForSeconds{PLUS_ONE_FADE_TIME};
        plus.SetActive(false);
    }
}

void Launcher::StopPendingBombs() {
    for (engine::RoutineHandle h : consumeRoutines) StopRoutine(h);
    consumeRoutines.clear();
    // The pool never takes its balls back on its own: a ball still gathering goes back here.
    auto* tweens = TweenManager::Instance(GetScene());
    for (const PendingBomb& entry : pendingBombs) {
        tweens->ClearTweens(entry.bomb->GetGameObject());
        entry.bomb->SetAvailable();
    }
    pendingBombs.clear();
}

}  // namespace hexfall
