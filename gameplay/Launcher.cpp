/*
 * Prepares each volley up to the moment of aiming: it takes a waiting ball from the pool, draws
 * its colour from the field, and shows the launcher, its ball count and its effects. Start
 * subscribes to session, grid and skin events, and their handlers do nearly all the work. Update
 * acts on the input only while `active` is set. `launching` marks a turn still under way and is
 * cleared by an inserted line or a new game. Waits run as Delayables on the launcher's own object
 * or as end-of-frame routines, so a handler that changes the session has to cancel or outlast the
 * ones already pending.
 */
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
#include "framework/ioc/RequiredLinks.h"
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
#include "skins/SkinSelection.h"

namespace hexfall {

namespace {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

// Both pop-in values multiply the ball's own initial scale; they are not absolute sizes.
constexpr float POP_IN_START = 0.1f;
constexpr float POP_IN_OVERSHOOT = 1.2f;
constexpr float SHOW_DELAY = 2.0f;
constexpr float ACTIVATE_DELAY = 0.5f;
// Not before the field has slid into place: a shot is never aimed at bubbles still moving, which
// a run resumed from its kept field could not replay.
constexpr float LINE_ACTIVATE_DELAY = BubbleGrid::LINE_SLIDE_TIME;
constexpr float LABEL_PULSE = 1.3f;

}  // namespace

// Names the setters through which collaborators are injected. Start insists on the first two only
// and null checks guard the use of the others here.
void Launcher::DeclareDependencies(Vellum::IOC::SlotList<Launcher>& slots) {
    slots.Property(&Launcher::SetGameManager);
    slots.Property(&Launcher::SetBubbleGrid);
    slots.Property(&Launcher::SetScreenShake);
    slots.Property(&Launcher::SetSkinsPanel);
    slots.Property(&Launcher::SetSoundManager);
}

// --- Lifecycle ------------------------------------------------------------------------------

void Launcher::Awake() {
    // No finite pointer position equals this, so the start point cannot be mistaken for a real
    // press before one is stored.
    mouseStartPos = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    an = GetGameObject().GetComponent<engine::Animator>();
    mainCam = engine::Camera::Main(GetScene());
    if (plusOneText) {
        plusOneText->GetGameObject().SetActive(false);
        initialPlusOnePos = plusOneText->GetTransform().LocalPosition();
    }
    // Kept before any count is written, because UpdateBallsCount may shrink the font and needs the
    // scene's size to start from again.
    if (ballsCountText) ballsCountFontSize = ballsCountText->FontSize();
}

void Launcher::Start() {
    // The camera shake, the equipped ball and the sounds are optional: without them the launcher
    // plays unshaken, in the default look, silently.
    if (!Vellum::IOC::RequireLinks(*this,
                                   {{"GameManager", gameManager}, {"BubbleGrid", bubbleGrid}}))
        return;
    // The class name is qualified because the member function GameManager() hides it here. In
    // front of `::`, as in GameManager::STATE, lookup ignores functions and the short name works.
    hexfall::GameManager* gm = gameManager;
    subscriptions.emplace_back(gm->OnRetry.Subscribe([this] { GameManagerOnRetry(); }));
    subscriptions.emplace_back(gm->OnGameOver.Subscribe([this] { GameManagerOnGameOver(); }));
    subscriptions.emplace_back(
        gm->OnGameOverChooseContinue.Subscribe([this] { GameManagerOnGameOverChooseContinue(); }));
    subscriptions.emplace_back(
        gm->OnMultiballUpdated.Subscribe([this] { GameManagerOnMultiballUpdated(); }));
    subscriptions.emplace_back(gm->OnGoToHome.Subscribe([this] { GameManagerOnGoToHome(); }));
    subscriptions.emplace_back(gm->OnEndOfTurn.Subscribe([this] { GameManagerOnEndOfTurn(); }));
    subscriptions.emplace_back(gm->OnPause.Subscribe([this] { GameManagerOnPause(); }));
    subscriptions.emplace_back(gm->OnResume.Subscribe([this] { GameManagerOnResume(); }));
    subscriptions.emplace_back(bubbleGrid->OnGridSet.Subscribe([this] { BubbleGridOnGridSet(); }));
    subscriptions.emplace_back(
        bubbleGrid->OnLineInserted.Subscribe([this] { BubbleGridOnLineInserted(); }));
    if (skinsPanel)
        subscriptions.emplace_back(skinsPanel->OnBallChange.Subscribe(
            [this](const Ball& b) { SkinsPanelOnBallChange(&b); }));
    // The handler ignores its argument and reads the current ball from the panel, so null is
    // enough to apply the equipped picture without waiting for a change event.
    SkinsPanelOnBallChange(nullptr);
    SetActive(false);
    // Searches child by child and stops at the first hit; going on would overwrite the found
    // pointer with the next child's result.
    for (engine::Transform* child : GetTransform().Children()) {
        trajectory = child->GetGameObject().GetComponentInChildren<hexfall::Trajectory>(true);
        if (trajectory) break;
    }
    if (!trajectory) engine::Log::Error("Launcher: no Trajectory among the launcher's children");
    SetVFXReady(false);
}

// The controls are claimed before the `active` test, so that step also runs in frames without
// aiming. Keys and pad are asked only while no pointer press is held, and a frame they used skips
// the pointer.
void Launcher::Update() {
    ClaimPlayControls();
    engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    if (!active || !input) {
        HideAll();
        return;
    }
    FollowView();
    if (!mouseDown && HandleKeysAndPad(*input)) return;
    HandleInput(*input);
}

// --- Waiting ball and colour ----------------------------------------------------------------

Bomb* Launcher::GetNextBomb(bool doTween) {
    // The result may be null when the pool gives nothing, so `nextBomb` is checked wherever it is
    // used. The caller gives back the previous waiting ball first, since storing the new one would
    // lose the old pointer.
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    Bomb* bomb = pool->GetAvailable<Bomb>({}, true);
    if (!bomb) return nullptr;
    bomb->Init(selectedColor, this);
    if (bubbleStartTransform) bomb->GetTransform().SetPosition(bubbleStartTransform->Position());
    const engine::Vec3 initial = bomb->InitialScale();
    bomb->GetTransform().SetLocalScale(initial);
    if (doTween) {
        // Grows past full size and settles: with an initial scale of 0.5 the ball starts at 0.05,
        // reaches 0.6 after 0.2 seconds and rests at 0.5 after another 0.1.
        bomb->GetTransform().SetLocalScale(initial * POP_IN_START);
        auto* tweens = TweenManager::Instance(GetScene());
        engine::GameObject& go = bomb->GetGameObject();
        tweens->SequenceTweens({std::make_shared<Vellum::Tweens::ScaleTween>(
                                    &EaseFunction::Linear, go, initial * POP_IN_OVERSHOOT, 0.2f),
                                std::make_shared<Vellum::Tweens::ScaleTween>(&EaseFunction::Linear,
                                                                             go, initial, 0.1f)});
    }
    if (graphicsContainer)
        bomb->GetTransform().SetLocalRotation(graphicsContainer->LocalRotation());
    SetLauncherColor(selectedColor);
    return bomb;
}

// Clearing the pointer matters as much as the return: the pool may hand the same ball out again,
// and later handlers must not move or recolour it as the waiting one.
void Launcher::ReturnNextBomb() {
    if (nextBomb) nextBomb->SetAvailable();
    nextBomb = nullptr;
}

engine::Color Launcher::GetRandomColor() {
    std::vector<engine::Color> colors = bubbleGrid->GetAvailableColors();
    // An empty field has no colour to offer: the volley keeps the one it has.
    if (colors.empty()) return selectedColor;
    // Repeated entries act as weights: in a list of three reds and one blue, red holds three of
    // the four indices.
    int index = Rng().Range(0, static_cast<int>(colors.size()));
    return colors[static_cast<std::size_t>(index)];
}

// The colour is drawn before the ball is fetched, because GetNextBomb initialises the ball with
// `selectedColor`. The event comes last, so listeners find the new colour and ball in place.
void Launcher::PickNewWaitingBall() {
    ReturnNextBomb();
    selectedColor = GetRandomColor();
    nextBomb = GetNextBomb(true);
    OnColorChanged.Raise();
}

// Tints the guide and the ready effect only; `selectedColor` and the waiting ball are left to the
// caller.
void Launcher::SetLauncherColor(engine::Color color) {
    if (trajectory) trajectory->SetColor(color);
    if (launcherReadyParticleSystem) launcherReadyParticleSystem->SetStartColor(color);
}

// Recolours the waiting ball in place instead of fetching another. OnColorChanged is not raised on
// this path.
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
    // The state test keeps a ball that is no longer idle from being pulled back to the spawn
    // point.
    if (b && b->State() == Bomb::STATE::AVAILABLE && bubbleStartTransform)
        b->GetTransform().SetPosition(bubbleStartTransform->Position());
}

// --- Label and effects ----------------------------------------------------------------------

void Launcher::UpdateBallsCount(int count) {
    if (!ballsCountText) return;
    ballsCountText->SetText("x" + std::to_string(count));
    if (ballsCountMaxWidth > 0.0f && ballsCountFontSize > 0.0f) {
        // Measured at the scene's size: a count too long for its place shrinks, it never
        // reaches what is beside it.
        ballsCountText->SetFontSize(ballsCountFontSize);
        const float width = ballsCountText->Measure().width;
        // Scales the font by the overshoot: at size 40, a text 2.5 wide with a limit of 2.0 is
        // drawn at 40 * 2.0 / 2.5 = 32.
        if (width > ballsCountMaxWidth)
            ballsCountText->SetFontSize(ballsCountFontSize * ballsCountMaxWidth / width);
    }
    engine::GameObject& label = ballsCountText->GetGameObject();
    label.GetTransform().SetLocalScale(engine::Vec3::One());
    auto* tweens = TweenManager::Instance(GetScene());
    // Counts can change faster than the 0.2 second pulse lasts, so the old pulse is dropped before
    // a new one starts from scale one.
    tweens->ClearTweens(label);
    tweens->DoScaleTween(&EaseFunction::Linear, label, engine::Vec3::One() * LABEL_PULSE, 0.1f);
    tweens->DoScaleTween(&EaseFunction::Linear, label, engine::Vec3::One(), 0.1f, 0.1f);
}

// A left or right aligned label has its position at one edge, so half the drawn width leads to the
// middle. A left aligned text at x 1.0, 2.0 wide at world scale 0.5, is drawn 1.0 wide and has its
// centre at 1.5. Without a label the launcher's own position serves.
engine::Vec3 Launcher::BallsCountCentre() const {
    if (!ballsCountText) return GetTransform().Position();
    engine::Vec3 at = ballsCountText->GetTransform().Position();
    const float width =
        ballsCountText->Measure().width * ballsCountText->GetTransform().LossyScale().x;
    if (ballsCountText->HorizontalAlignment() == engine::HorizontalAlign::Left)
        at.x += width * 0.5f;
    else if (ballsCountText->HorizontalAlignment() == engine::HorizontalAlign::Right)
        at.x -= width * 0.5f;
    return at;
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
            // The parameters are written before the shake starts. The off branch stops the shake
            // but leaves them as set here.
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

// --- Activation -----------------------------------------------------------------------------

void Launcher::SetActive(bool value) {
    active = value;
    engine::Log::Debug("set Active {0}", value);
    // A pending activation would otherwise switch aiming back on at the end of the frame, for
    // instance when a pause follows a resume at once.
    if (activateNextFrameRoutine) StopRoutine(activateNextFrameRoutine);
    activateNextFrameRoutine = {};
}

// Restarts the wait if one is pending, so at most one activation is outstanding.
void Launcher::SetActiveNextFrame() {
    if (activateNextFrameRoutine) StopRoutine(activateNextFrameRoutine);
    activateNextFrameRoutine = StartRoutine(ActivateNextFrameRoutine());
}

engine::Routine Launcher::ActivateNextFrameRoutine() {
    co_await engine::EndOfFrame{};
    // The handle is cleared first, so a later SetActive does not try to stop a routine that has
    // already done its work. `launching` is tested after the wait because a volley may have begun
    // meanwhile.
    activateNextFrameRoutine = {};
    if (!launching) {
        active = true;
        engine::Log::Debug("activate next frame");
    }
}

// Drops every Delayable on the launcher's object, whichever handler started it: the two steps of a
// retry as well as the wait after an inserted line.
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
    // Has to come before the new delay below is started, or it would cancel that one too.
    CancelDelays(false);
    paused = false;
    launching = false;
    SetShown(false);
    SetBallsCountVisible(false);
    // ACTIVATE_DELAY is taken off because the nested delay adds it again, so a resumed run can be
    // aimed exactly RESUME_READY_WAIT after this call.
    const float showWait = gameManager->Resuming()
                               ? GameManager::RESUME_READY_WAIT - ACTIVATE_DELAY
                               : SHOW_DELAY;
    Vellum::Delayable::StartWithDelay(GetGameObject(), showWait, [this] {
        if (gameManager->State() == GameManager::STATE::HOME) return;
        SetShown(true);
        engine::Log::Debug("retry with delay");
        Vellum::Delayable::StartWithDelay(GetGameObject(), ACTIVATE_DELAY, [this] {
            SetBallsCountVisible(true);
            // Projected before aiming goes on, so the first gesture is measured from current
            // screen positions.
            UpdateScreenPositions();
            SetActive(true);
        });
    });
}

// Draws the colour from the bubbles of the new field and leaves aiming off; turning it on is left
// to other steps, such as the delayed one of a retry.
void Launcher::BubbleGridOnGridSet() {
    active = false;
    selectedColor = GetRandomColor();
    ReturnNextBomb();
    nextBomb = GetNextBomb(true);
    OnColorChanged.Raise();
    if (graphicsContainer) graphicsContainer->SetLocalRotation(engine::Quat::Identity());
    UpdateBallsCount(gameManager->BallsLaunchCount());
}

// Clearing `launching` ends the turn for the launcher, even when the early return follows. With
// aiming already on, the waiting ball and its colour stay as they are.
void Launcher::BubbleGridOnLineInserted() {
    launching = false;
    if (active) return;
    PickNewWaitingBall();
    auto* tweens = TweenManager::Instance(GetScene());
    if (graphicsContainer)
        tweens->DoRotationTween(&EaseFunction::Linear, graphicsContainer->GetGameObject(),
                                engine::Quat::Identity(), 0.1f, 0.0f, true);
    Vellum::Delayable::StartWithDelay(GetGameObject(), LINE_ACTIVATE_DELAY, [this] {
        // The game may have ended or been paused during the slide, so the state is read again when
        // the delay runs out.
        if (gameManager->State() != GameManager::STATE::PLAYING) return;
        SetActive(true);
        if (!nextBomb) return;
        auto* t = TweenManager::Instance(GetScene());
        // Tweens still on the ball are removed first, as they could overwrite the full alpha set
        // next.
        t->ClearTweens(nextBomb->GetGameObject());
        t->DoLinearAlphaTween(nextBomb->GetGameObject(), 1.0f, 0.0f);
        nextBomb->SetGraphicsActive(true);
        nextBomb->GetTransform().SetLocalRotation(engine::Quat::Identity());
    });
}

void Launcher::GameManagerOnEndOfTurn() {
    StartRoutine(PrepareVolleyWithoutLine());
}

// `launching` tells whether a line came: BubbleGridOnLineInserted clears it, so a turn that did
// insert one is not prepared twice.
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

// Aiming returns only at the end of the frame, so a press in the resuming frame is not taken as an
// aim. During a volley it stays off until the next one is prepared.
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
    // Hidden but not given back to the pool, so a player who continues gets the same ball in the
    // same colour.
    if (nextBomb) nextBomb->SetGraphicsActive(false);
    for (Bomb* bomb : launchedBombs) bomb->GameOver();
    launchedBombs.clear();
}

// Sets up the ball kept at game over in its own colour, with no new draw. Aiming is not switched
// on here.
void Launcher::GameManagerOnGameOverChooseContinue() {
    paused = false;
    SetShown(true);
    if (nextBomb) {
        nextBomb->Init(nextBomb->Color(), this);
        UpdateNextBombPosition(nextBomb);
    }
}

void Launcher::GameManagerOnGoToHome() {
    // Without this a delayed step of a retry could still show the launcher or turn aiming on after
    // the player has left.
    CancelDelays(true);
    SetShown(false);
    SetActive(false);
}

void Launcher::SkinsPanelOnBallChange(const Ball* ball) {
    (void)ball;
    const Ball* equiped = skinsPanel ? skinsPanel->CurrentBall() : nullptr;
    // A ball without a small picture leaves the previous sprite in place.
    if (equiped && nextColorGraphics && !equiped->spriteSmall.Empty())
        nextColorGraphics->SetSprite(equiped->spriteSmall);
}

void Launcher::DropBombSubscriptions() {
    for (BombSubscription& s : bombSubscriptions) s.subscription.Unsubscribe();
    bombSubscriptions.clear();
}

}  // namespace hexfall
