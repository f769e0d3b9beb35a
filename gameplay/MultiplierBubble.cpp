/*
 * Grants one extra ball when the bubble's resistance is spent and shows a pulsing centre until
 * then. Spawn rearms the grant and starts the pulse, and SetAvailable stops it when the bubble
 * goes back to its pool. The burst passes through the base class first; then the session's ball
 * count is raised and a pooled ball is handed to the launcher. The flag checkedUpdateBallsCount
 * ties these together, so one life in the pool grants at most once.
 */
#include "gameplay/MultiplierBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "skins/SkinSelection.h"

namespace hexfall {

namespace {
using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;
}  // namespace

void MultiplierBubble::DeclareDependencies(Vellum::IOC::SlotList<MultiplierBubble>& slots) {
    slots.Property(&MultiplierBubble::SetLauncher);
    slots.Property(&MultiplierBubble::SetSkinsPanel);
}

void MultiplierBubble::Awake() {
    // Read once, before any pulse has changed the scale; Bounce computes both its targets from
    // this value, so repeated pulses cannot drift.
    if (centerBubbleContainer) initialBubblesContainerScale = centerBubbleContainer->LocalScale().x;
    Bubble::Awake();
}

void MultiplierBubble::Start() {
    Bubble::Start();
    // Injection has to come before the subscription, because it supplies skinsPanel.
    Vellum::IOC::ComponentExtensions::Inject(this);
    if (skinsPanel)
        ballChanged =
            skinsPanel->OnBallChange.Subscribe([this](const Ball& b) { OnBallChange(&b); });
    // The event reports only later changes, so the skin equipped now is applied by hand. The null
    // argument is harmless: the handler asks the panel for the current ball.
    OnBallChange(nullptr);
}

void MultiplierBubble::OnDestroy() {
    ballChanged.Unsubscribe();
}

void MultiplierBubble::OnBallChange(const Ball* b) {
    (void)b;
    const Ball* equiped = skinsPanel ? skinsPanel->CurrentBall() : nullptr;
    if (equiped && spriteRenderer && !equiped->spriteSmall.Empty())
        spriteRenderer->SetSprite(equiped->spriteSmall);
}

void MultiplierBubble::Spawn() {
    Bubble::Spawn();
    checkedUpdateBallsCount = false;
    // A pulse still running is stopped first, or two loops would drive the same scale.
    if (bounceRoutine) StopRoutine(bounceRoutine);
    bounceRoutine = StartRoutine(Bounce());
}

void MultiplierBubble::SetAvailable() {
    Bubble::SetAvailable();
    StopAllRoutines();
    // Forgets the handle of the stopped routine, so the next Spawn has nothing old to stop.
    bounceRoutine = {};
}

void MultiplierBubble::Init(const std::array<int, 6>& neighbors, BubbleGrid* owner, int cell,
                            const BubbleWeight& w) {
    Bubble::Init(neighbors, owner, cell, w);
}

engine::Routine MultiplierBubble::Bounce() {
    for (;;) {
        if (auto* tweens = TweenManager::Instance(GetScene()); tweens && centerBubbleContainer) {
            // With an initial scale of 0.5 the centre grows to 0.6 in 0.4 seconds and shrinks back
            // in the next 0.4, a full cycle of 0.8 seconds.
            const float s = initialBubblesContainerScale * 1.2f;
            tweens->DoScaleTween(EaseFunction::Linear, centerBubbleContainer->GetGameObject(),
                                 {s, s, s}, WAIT_TIME);
        }
        co_await engine::WaitForSeconds{WAIT_TIME};
        if (auto* tweens = TweenManager::Instance(GetScene()); tweens && centerBubbleContainer) {
            const float s = initialBubblesContainerScale;
            tweens->DoScaleTween(EaseFunction::Linear, centerBubbleContainer->GetGameObject(),
                                 {s, s, s}, WAIT_TIME);
        }
        co_await engine::WaitForSeconds{WAIT_TIME};
    }
}

std::shared_ptr<Vellum::Tweens::Tween> MultiplierBubble::DestroyBubbleIfNeeded(
    float delay, bool forcePlayEffect) {
    std::shared_ptr<Vellum::Tweens::Tween> t =
        Bubble::DestroyBubbleIfNeeded(delay, forcePlayEffect);
    // A bubble that still has resistance, or has already granted its ball, returns just the base
    // tween.
    if (resistance != 0 || checkedUpdateBallsCount) return t;
    if (GameManager()) GameManager()->UpdateBallsCount();
    // Set before the pool is asked: if no ball can be had, the count stays raised and a repeated
    // call does not raise it again.
    checkedUpdateBallsCount = true;

    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    Bomb* ball = pool ? pool->GetAvailable<Bomb>(MULTIPLIER_BUBBLE) : nullptr;
    if (!ball) return t;
    if (!launcher) {
        // The ball was already taken from the pool, so without a launcher it must be given back.
        ball->SetAvailable();
        return t;
    }
    engine::Transform& from = centerBubbleContainer ? *centerBubbleContainer : GetTransform();
    ball->GetTransform().SetPosition(from.Position());
    ball->GetTransform().SetRotation(engine::Quat::Identity());
    const engine::Color c = bombRenderer ? bombRenderer->Color() : Color();
    return launcher->AddPendingBomb(ball, c, delay);
}

}  // namespace hexfall
