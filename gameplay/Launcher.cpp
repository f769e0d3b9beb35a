#include "gameplay/Launcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UISystem.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timing/Delayable.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/GameManager.h"
#include "gameplay/Trajectory.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinsPanelUI.h"

namespace hexfall {

namespace {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

constexpr float POP_IN_START = 0.1f;
constexpr float POP_IN_OVERSHOOT = 1.2f;
constexpr float PENDING_FLIGHT_TIME = 0.5f;
constexpr float PENDING_SCALE = 0.58f;
constexpr float CONSUME_START_WAIT = 0.4f;
constexpr float SHOW_DELAY = 2.0f;
constexpr float ACTIVATE_DELAY = 0.5f;
constexpr float LINE_ACTIVATE_DELAY = 0.2f;
constexpr float LABEL_PULSE = 1.3f;
// Seconds: a ball due this close to now leaves now (frame times are sums of rounded steps).
constexpr float SCHEDULE_SLACK = 1e-5f;

std::string FormatPoint(engine::Vec3 p) {
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", p.x, p.y, p.z);
}

bool ContainsBubble(const std::vector<Bubble*>& list, const Bubble* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

void Launcher::DeclareDependencies(Vellum::IOC::SlotList<Launcher>& slots) {
    slots.Property(&Launcher::SetGameManager);
    slots.Property(&Launcher::SetBubbleGrid);
    slots.Property(&Launcher::SetScreenShake);
    slots.Property(&Launcher::SetSkinsPanel);
    slots.Property(&Launcher::SetSoundManager);
}

// --- Lifecycle ------------------------------------------------------------------------------

void Launcher::Awake() {
    mouseStartPos = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    an = GetGameObject().GetComponent<engine::Animator>();
    mainCam = engine::Camera::Main(GetScene());
    if (plusOneText) {
        plusOneText->GetGameObject().SetActive(false);
        initialPlusOnePos = plusOneText->GetTransform().LocalPosition();
    }
}

void Launcher::Start() {
    if (gameManager) {
        hexfall::GameManager* gm = gameManager;
        subscriptions.emplace_back(gm->OnRetry.Subscribe([this] { GameManagerOnRetry(); }));
        subscriptions.emplace_back(gm->OnGameOver.Subscribe([this] { GameManagerOnGameOver(); }));
        subscriptions.emplace_back(gm->OnGameOverChooseContinue.Subscribe(
            [this] { GameManagerOnGameOverChooseContinue(); }));
        subscriptions.emplace_back(
            gm->OnMultiballUpdated.Subscribe([this] { GameManagerOnMultiballUpdated(); }));
        subscriptions.emplace_back(gm->OnGoToHome.Subscribe([this] { GameManagerOnGoToHome(); }));
        subscriptions.emplace_back(gm->OnEndOfTurn.Subscribe([this] { GameManagerOnEndOfTurn(); }));
        subscriptions.emplace_back(gm->OnPause.Subscribe([this] { GameManagerOnPause(); }));
        subscriptions.emplace_back(gm->OnResume.Subscribe([this] { GameManagerOnResume(); }));
    } else {
        engine::Log::Error("Launcher: no GameManager; the launcher will not follow the session");
    }
    if (bubbleGrid) {
        subscriptions.emplace_back(
            bubbleGrid->OnGridSet.Subscribe([this] { BubbleGridOnGridSet(); }));
        subscriptions.emplace_back(
            bubbleGrid->OnLineInserted.Subscribe([this] { BubbleGridOnLineInserted(); }));
    }
    if (skinsPanel)
        subscriptions.emplace_back(skinsPanel->OnBallChange.Subscribe(
            [this](const Ball& b) { SkinsPanelOnBallChange(&b); }));
    SkinsPanelOnBallChange(nullptr);
    SetActive(false);
    for (engine::Transform* child : GetTransform().Children()) {
        trajectory = child->GetGameObject().GetComponentInChildren<hexfall::Trajectory>(true);
        if (trajectory) break;
    }
    if (!trajectory) engine::Log::Error("Launcher: no Trajectory among the launcher's children");
    SetVFXReady(false);
}

void Launcher::Update() {
    engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    if (!active || !input) {
        HideAll();
        return;
    }
    HandleInput(*input);
}

// --- Aiming ---------------------------------------------------------------------------------

bool Launcher::IsPointerOverUI() const {
    const auto* ui = GetScene().GetSystem<engine::ui::UISystem>();
    return ui && ui->IsPointerOverUI();
}

bool Launcher::CanLaunch(CONTROL_TYPE type, engine::Vec2 p) const {
    if (engine::Vec2::Distance(p, screenPos) < minCenterDistance) return false;
    if (engine::Vec2::Distance(p, launcherScreenPos) < minLauncherDistance) return false;
    if (angle < -maxAngle || angle > maxAngle) return false;
    if (type == CONTROL_TYPE::DRAG && p.y < screenPos.y) return false;
    if (type == CONTROL_TYPE::SLING && p.y > screenPos.y) return false;
    return true;
}

void Launcher::HandleInput(engine::InputSystem& input) {
    const engine::Vec2 p = input.PointerPosition();
    if (input.PointerHeld()) {
        if (!mouseDown) {
            if (IsPointerOverUI()) return;
            mouseDown = true;
            mouseStartPos = {p, 0.0f};
            engine::Log::Debug("set mouse start pos {0} launcherScreenPos {1}",
                               FormatPoint(mouseStartPos), FormatPoint({launcherScreenPos, 0.0f}));
            if (!AnalyticsManager::HasStartedShootTime()) AnalyticsManager::StartShootTime();
        }
        const float reference =
            controlType == CONTROL_TYPE::NONE ? launcherScreenPos.y : screenPos.y;
        const engine::Vec2 c = screenPos;
        CONTROL_TYPE candidate = CONTROL_TYPE::DRAG;
        if (p.y > reference) {
            angle = std::atan2(p.y - c.y, p.x - c.x) * RAD_TO_DEG - 90.0f;
        } else if (p.y < reference) {
            candidate = CONTROL_TYPE::SLING;
            angle = std::atan2(c.y - p.y, c.x - p.x) * RAD_TO_DEG - 90.0f;
        }
        if (!CanLaunch(candidate, p)) {
            HideAll();
            SetAimRotation(0.0f);
            return;
        }
        if (controlType != CONTROL_TYPE::NONE && candidate != controlType) return;
        controlType = candidate;
        SetAimRotation(angle);

        if (trajectory) {
            if (bubbleStartTransform)
                trajectory->GetTransform().SetPosition(bubbleStartTransform->Position());
            path = trajectory->UpdateRay(angle, selectedColor);
            for (Bubble* b : path.targetBubbles) b->SetOutlineActive(true);
            for (Bubble* b : highlightedBubbles)
                if (!ContainsBubble(path.targetBubbles, b)) b->SetOutlineActive(false);
            highlightedBubbles = path.targetBubbles;
        }
    } else if (input.PointerReleased()) {
        if (!mouseDown && IsPointerOverUI()) return;
        mouseDown = false;
        const int waves = gameManager ? gameManager->WavesCount() : 0;
        if (!CanLaunch(controlType, p)) {
            AnalyticsManager::LogCancelShoot(waves);
            HideAll();
            controlType = CONTROL_TYPE::NONE;
            return;
        }
        if (AnalyticsManager::HasStartedShootTime()) AnalyticsManager::EndShootTime(waves);
        ClearHighlights();
        engine::Log::Debug(" angle {0} ", angle);
        if (!launchBallsRoutine) launchBallsRoutine = StartRoutine(LaunchBallsRoutine());
        if (trajectory) trajectory->Hide();
        controlType = CONTROL_TYPE::NONE;
    }
    UpdateNextBombPosition();
}

void Launcher::SetAimRotation(float z) {
    if (!graphicsContainer) return;
    graphicsContainer->SetLocalEulerAngles({0.0f, 0.0f, z});
    if (nextBomb) nextBomb->GetTransform().SetLocalRotation(graphicsContainer->LocalRotation());
}

void Launcher::HideAll() {
    if (trajectory) trajectory->Hide();
    ClearHighlights();
    UpdateNextBombPosition();
}

void Launcher::ClearHighlights() {
    for (Bubble* b : highlightedBubbles) b->SetOutlineActive(false);
    highlightedBubbles.clear();
}

void Launcher::UpdateScreenPositions() {
    if (!mainCam) mainCam = engine::Camera::Main(GetScene());
    if (!mainCam) {
        engine::Log::Error("Launcher: no main camera to aim with");
        return;
    }
    if (centerTransform) screenPos = mainCam->WorldToScreenPoint(centerTransform->Position()).XY();
    if (bubbleStartTransform)
        launcherScreenPos = mainCam->WorldToScreenPoint(bubbleStartTransform->Position()).XY();
}

// --- Volley ---------------------------------------------------------------------------------

float Launcher::ComputeLaunchInterval(int count, float interval, float maxTime) {
    if (count > 0 && static_cast<float>(count) * interval > maxTime)
        return maxTime / static_cast<float>(count);
    return interval;
}

engine::Routine Launcher::LaunchBallsRoutine() {
    SetActive(false);
    launching = true;
    if (bubbleGrid) {
        const int cells = bubbleGrid->Rows() * bubbleGrid->Columns();
        for (int index = 0; index < cells; ++index)
            if (Bubble* b = bubbleGrid->GetBubbleAt(index)) b->SetInBackground(false, true);
    }
    const bool onFire = gameManager && gameManager->BoosterActivated();
    const int count = gameManager ? gameManager->BallsLaunchCount() : 1;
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
            const bool booster = gameManager && gameManager->BoosterActivated();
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
    if (const float wait = secondsUntil(static_cast<double>(count) * interval); wait > SCHEDULE_SLACK)
        co_await engine::WaitForSeconds{wait};
    SetVFXReady(false);
    launchBallsRoutine = {};
}

engine::Routine Launcher::BounceLauncherRoutine(engine::Vec3 scale) {
    if (!launcherGraphics) co_return;
    engine::GameObject& graphics = launcherGraphics->GetGameObject();
    auto* tweens = TweenManager::Instance();
    graphics.GetTransform().SetLocalScale(scale);
    if (!tweens) co_return;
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
    if (bombsDestroyedCount == launchedCount && bubbleGrid) bubbleGrid->CheckDetach();
}

void Launcher::StopVolley() {
    if (launchBallsRoutine) StopRoutine(launchBallsRoutine);
    launchBallsRoutine = {};
}

// --- Waiting ball and colour ----------------------------------------------------------------

Bomb* Launcher::GetNextBomb(bool doTween) {
    auto* pool = Vellum::ObjectPool::Instance();
    Bomb* bomb = pool ? pool->GetAvailable<Bomb>({}, true) : nullptr;
    if (!bomb) return nullptr;
    bomb->Init(selectedColor, this);
    if (bubbleStartTransform) bomb->GetTransform().SetPosition(bubbleStartTransform->Position());
    const engine::Vec3 initial = bomb->InitialScale();
    bomb->GetTransform().SetLocalScale(initial);
    if (doTween) {
        bomb->GetTransform().SetLocalScale(initial * POP_IN_START);
        if (auto* tweens = TweenManager::Instance()) {
            engine::GameObject& go = bomb->GetGameObject();
            tweens->SequenceTweens(
                {std::make_shared<Vellum::Tweens::ScaleTween>(&EaseFunction::Linear, go,
                                                              initial * POP_IN_OVERSHOOT, 0.2f),
                 std::make_shared<Vellum::Tweens::ScaleTween>(&EaseFunction::Linear, go, initial,
                                                              0.1f)});
        }
    }
    if (graphicsContainer)
        bomb->GetTransform().SetLocalRotation(graphicsContainer->LocalRotation());
    SetLauncherColor(selectedColor);
    return bomb;
}

void Launcher::ReturnNextBomb() {
    if (nextBomb) nextBomb->SetAvailable();
    nextBomb = nullptr;
}

engine::Color Launcher::GetRandomColor() {
    if (!bubbleGrid) return selectedColor;
    std::vector<engine::Color> colors = bubbleGrid->GetAvailableColors();
    // An empty field has no colour to offer: the volley keeps the one it has.
    if (colors.empty()) return selectedColor;
    int index = Rng().Range(0, static_cast<int>(colors.size()));
    return colors[static_cast<std::size_t>(index)];
}

void Launcher::PickNewWaitingBall() {
    ReturnNextBomb();
    selectedColor = GetRandomColor();
    nextBomb = GetNextBomb(true);
    OnColorChanged.Raise();
}

void Launcher::SetLauncherColor(engine::Color color) {
    if (trajectory) trajectory->SetColor(color);
    if (launcherReadyParticleSystem) launcherReadyParticleSystem->SetStartColor(color);
}

void Launcher::UpdateLauncherColor(engine::Color color) {
    selectedColor = color;
    if (nextBomb) nextBomb->Init(color, this);
    SetLauncherColor(color);
}

void Launcher::UpdateNextColor(engine::Color color) {
    if (nextColorGraphics) nextColorGraphics->SetColor(color);
}

void Launcher::UpdateNextBombPosition(Bomb* bomb) {
    Bomb* b = bomb ? bomb : nextBomb;
    if (b && b->State() == Bomb::STATE::AVAILABLE && bubbleStartTransform)
        b->GetTransform().SetPosition(bubbleStartTransform->Position());
}

// --- Label and effects ----------------------------------------------------------------------

void Launcher::UpdateBallsCount(int count) {
    if (!ballsCountText) return;
    ballsCountText->SetText("x" + std::to_string(count));
    engine::GameObject& label = ballsCountText->GetGameObject();
    label.GetTransform().SetLocalScale(engine::Vec3::One());
    if (auto* tweens = TweenManager::Instance()) {
        tweens->ClearTweens(label);
        tweens->DoScaleTween(&EaseFunction::Linear, label, engine::Vec3::One() * LABEL_PULSE, 0.1f);
        tweens->DoScaleTween(&EaseFunction::Linear, label, engine::Vec3::One(), 0.1f, 0.1f);
    }
}

void Launcher::SetBallsCountVisible(bool visible) {
    if (ballsCountText) ballsCountText->GetGameObject().SetActive(visible);
}

void Launcher::SetShown(bool shown) {
    if (an) an->SetBool(IS_SHOWN, shown);
}

void Launcher::SetVFXReady(bool ready) {
    if (ready) {
        if (launcherReadyParticleSystem) launcherReadyParticleSystem->Play();
        if (launcherBurstParticleSystem) launcherBurstParticleSystem->Play();
        if (screenShake) {
            screenShake->shakeParams.maxMove = 0.015f;
            screenShake->shakeParams.shakeCount = -1;
            screenShake->shakeParams.shakeInterval = 0.1f;
            screenShake->StartScreenShake();
        }
        if (vignettingAnimator) vignettingAnimator->SetBool(ENABLED, true);
    } else {
        if (screenShake) screenShake->StopScreenShake();
        if (launcherReadyParticleSystem) launcherReadyParticleSystem->Stop();
        if (launcherBurstParticleSystem) launcherBurstParticleSystem->Stop();
        if (vignettingAnimator) vignettingAnimator->SetBool(ENABLED, false);
    }
}

// --- Pending balls --------------------------------------------------------------------------

std::shared_ptr<Vellum::Tweens::Tween> Launcher::AddPendingBomb(Bomb* b, engine::Color color,
                                                                float delay) {
    if (!b) return nullptr;
    b->Init(color, this);
    b->SetGraphicsActive(true);
    auto* tweens = TweenManager::Instance();
    if (!tweens || !pendingBombsTransform) return nullptr;
    engine::GameObject& go = b->GetGameObject();
    std::shared_ptr<Vellum::Tweens::Tween> move = tweens->DoMoveTween(
        &EaseFunction::SinOut, go, pendingBombsTransform->Position(), PENDING_FLIGHT_TIME, delay);
    tweens->DoScaleTween(&EaseFunction::SinOut, go, go.GetTransform().LocalScale() * PENDING_SCALE,
                         PENDING_FLIGHT_TIME, delay);
    pendingBombs.push_back({move, b});
    return move;
}

void Launcher::LaunchConsumeBalls(float waitTime) {
    const int balls = gameManager ? gameManager->BallsLaunchCount() : 0;
    const int start = balls - static_cast<int>(pendingBombs.size());
    UpdateBallsCount(start);
    engine::RoutineScheduler& routines = GetScene().Routines();
    consumeRoutines.erase(
        std::remove_if(consumeRoutines.begin(), consumeRoutines.end(),
                       [&](engine::RoutineHandle h) { return !routines.IsRunning(h); }),
        consumeRoutines.end());
    consumeRoutines.push_back(StartRoutine(ConsumePendingBombs(start, waitTime)));
}

engine::Routine Launcher::ConsumePendingBombs(int startCount, float waitTime) {
    co_await engine::WaitForSeconds{CONSUME_START_WAIT};
    std::vector<PendingBomb> snapshot = pendingBombs;
    engine::Log::Debug("waitTime {0}", waitTime);
    const engine::Vec3 nextScale =
        nextColorGraphics ? nextColorGraphics->GetTransform().LocalScale() : engine::Vec3::One();
    auto* tweens = TweenManager::Instance();

    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const PendingBomb entry = snapshot[i];
        while (entry.tween && !entry.tween->IsFinished()) co_await engine::EndOfFrame{};
        engine::GameObject& ball = entry.bomb->GetGameObject();
        if (tweens) tweens->ClearTweens(ball);
        if (pendingBombsTransform)
            ball.GetTransform().SetPosition(pendingBombsTransform->Position());
        if (tweens && nextColorGraphics)
            tweens->DoMoveTween(&EaseFunction::CircOut, ball,
                                nextColorGraphics->GetTransform().Position(), 0.2f);
        if (plusOneText) {
            engine::GameObject& plus = plusOneText->GetGameObject();
            plus.SetActive(true);
            if (tweens) {
                tweens->ClearTweens(plus);
                tweens->DoLinearAlphaTween(plus, 1.0f, 0.0f);
            }
            plus.GetTransform().SetLocalPosition(initialPlusOnePos);
            if (tweens)
                tweens->DoMoveTween(&EaseFunction::CircOut, plus,
                                    initialPlusOnePos + engine::Vec3{0.0f, 1.0f, 0.0f}, 0.5f, 0.0f,
                                    true);
        }
        if (soundManager) soundManager->PlaySound(soundManager->UiLaserCounterUp(), 0, false, 1.0f);
        if (nextColorGraphics) {
            engine::GameObject& next = nextColorGraphics->GetGameObject();
            next.GetTransform().SetLocalScale(nextScale);
            if (tweens) {
                tweens->ClearTweens(next);
                tweens->DoScaleTween(&EaseFunction::Linear, next, nextScale * 1.2f, 0.1f);
                tweens->DoScaleTween(&EaseFunction::Linear, next, nextScale, 0.1f, 0.1f);
            }
        }
        UpdateBallsCount(startCount + static_cast<int>(i) + 1);
        co_await engine::WaitForSeconds{waitTime};
        if (tweens) tweens->ClearTweens(ball);
        entry.bomb->SetAvailable();
        pendingBombs.erase(
            std::remove_if(pendingBombs.begin(), pendingBombs.end(),
                           [&](const PendingBomb& p) { return p.tween == entry.tween; }),
            pendingBombs.end());
    }
    if (plusOneText) {
        engine::GameObject& plus = plusOneText->GetGameObject();
        if (tweens) tweens->DoLinearAlphaTween(plus, 0.0f, 0.5f);
        co_await engine::WaitForSeconds{0.5f};
        plus.SetActive(false);
    }
}

void Launcher::StopPendingBombs() {
    for (engine::RoutineHandle h : consumeRoutines) StopRoutine(h);
    consumeRoutines.clear();
    // The pool never takes its balls back on its own: a ball still gathering goes back here.
    auto* tweens = TweenManager::Instance();
    for (const PendingBomb& entry : pendingBombs) {
        if (tweens) tweens->ClearTweens(entry.bomb->GetGameObject());
        entry.bomb->SetAvailable();
    }
    pendingBombs.clear();
}

// --- Activation -----------------------------------------------------------------------------

void Launcher::SetActive(bool value) {
    active = value;
    engine::Log::Debug("set Active {0}", value);
    if (activateNextFrameRoutine) StopRoutine(activateNextFrameRoutine);
    activateNextFrameRoutine = {};
}

void Launcher::SetActiveNextFrame() {
    if (activateNextFrameRoutine) StopRoutine(activateNextFrameRoutine);
    activateNextFrameRoutine = StartRoutine(ActivateNextFrameRoutine());
}

engine::Routine Launcher::ActivateNextFrameRoutine() {
    co_await engine::EndOfFrame{};
    activateNextFrameRoutine = {};
    if (!launching) {
        active = true;
        engine::Log::Debug("activate next frame");
    }
}

void Launcher::CancelDelays(bool log) {
    bool any = false;
    for (Vellum::Delayable* delay : GetGameObject().GetComponents<Vellum::Delayable>()) {
        delay->ClearDelay();
        GetScene().Destroy(*delay);
        any = true;
    }
    if (any && log) engine::Log::Debug("clear delay launcher");
}

// --- Session handlers -----------------------------------------------------------------------

void Launcher::GameManagerOnRetry() {
    ReturnNextBomb();
    StopVolley();
    // Balls of the last game go back to the pools with the new game: nothing of theirs may
    // report into this one.
    DropBombSubscriptions();
    StopPendingBombs();
    CancelDelays(false);
    paused = false;
    launching = false;
    SetShown(false);
    SetBallsCountVisible(false);
    Vellum::Delayable::StartWithDelay(GetGameObject(), SHOW_DELAY, [this] {
        if (gameManager && gameManager->State() == GameManager::STATE::HOME) return;
        SetShown(true);
        engine::Log::Debug("retry with delay");
        Vellum::Delayable::StartWithDelay(GetGameObject(), ACTIVATE_DELAY, [this] {
            SetBallsCountVisible(true);
            UpdateScreenPositions();
            SetActive(true);
        });
    });
}

void Launcher::BubbleGridOnGridSet() {
    active = false;
    selectedColor = GetRandomColor();
    ReturnNextBomb();
    nextBomb = GetNextBomb(true);
    OnColorChanged.Raise();
    if (graphicsContainer) graphicsContainer->SetLocalRotation(engine::Quat::Identity());
    UpdateBallsCount(gameManager ? gameManager->BallsLaunchCount() : 1);
}

void Launcher::BubbleGridOnLineInserted() {
    launching = false;
    if (active) return;
    PickNewWaitingBall();
    auto* tweens = TweenManager::Instance();
    if (tweens && graphicsContainer)
        tweens->DoRotationTween(&EaseFunction::Linear, graphicsContainer->GetGameObject(),
                                engine::Quat::Identity(), 0.1f, 0.0f, true);
    Vellum::Delayable::StartWithDelay(GetGameObject(), LINE_ACTIVATE_DELAY, [this] {
        if (!gameManager || gameManager->State() != GameManager::STATE::PLAYING) return;
        SetActive(true);
        if (!nextBomb) return;
        if (auto* t = TweenManager::Instance()) {
            t->ClearTweens(nextBomb->GetGameObject());
            t->DoLinearAlphaTween(nextBomb->GetGameObject(), 1.0f, 0.0f);
        }
        nextBomb->SetGraphicsActive(true);
        nextBomb->GetTransform().SetLocalRotation(engine::Quat::Identity());
    });
}

void Launcher::GameManagerOnEndOfTurn() {
    StartRoutine(PrepareVolleyWithoutLine());
}

engine::Routine Launcher::PrepareVolleyWithoutLine() {
    co_await engine::EndOfFrame{};
    // Only an inserted line re-arms the launcher; a turn without one would leave aiming off
    // for the rest of the game.
    if (launching) BubbleGridOnLineInserted();
}

void Launcher::GameManagerOnPause() {
    paused = true;
    SetActive(false);
}

void Launcher::GameManagerOnResume() {
    paused = false;
    if (!launching) SetActiveNextFrame();
}

void Launcher::GameManagerOnMultiballUpdated() {
    LaunchConsumeBalls(WAIT_PENDING_BOMBS);
}

void Launcher::GameManagerOnGameOver() {
    SetShown(false);
    SetActive(false);
    // The outlines stay as they are; only the launcher's list is forgotten.
    highlightedBubbles.clear();
    if (nextBomb) nextBomb->SetGraphicsActive(false);
    for (Bomb* bomb : launchedBombs) bomb->GameOver();
    launchedBombs.clear();
}

void Launcher::GameManagerOnGameOverChooseContinue() {
    paused = false;
    SetShown(true);
    if (nextBomb) {
        nextBomb->Init(nextBomb->Color(), this);
        UpdateNextBombPosition(nextBomb);
    }
}

void Launcher::GameManagerOnGoToHome() {
    CancelDelays(true);
    SetShown(false);
    SetActive(false);
}

void Launcher::SkinsPanelOnBallChange(const Ball* ball) {
    (void)ball;
    const Ball* equiped = skinsPanel ? skinsPanel->CurrentBall() : nullptr;
    if (equiped && nextColorGraphics && !equiped->spriteSmall.Empty())
        nextColorGraphics->SetSprite(equiped->spriteSmall);
}

void Launcher::DropBombSubscriptions() {
    for (BombSubscription& s : bombSubscriptions) s.subscription.Unsubscribe();
    bombSubscriptions.clear();
}

}  // namespace hexfall
