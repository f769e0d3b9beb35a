/*
 * Runs a gauge that fills as bubbles are destroyed or absorbed and, once full, lets the player arm
 * a booster for the next shot. Game events add to currentScore, and CheckScore then repaints the
 * gauge and announces a full one. Collected bubbles first fly to the booster and score on arrival,
 * while those still falling at the end of a turn are scored at once and remembered in settled so
 * that their arrival adds nothing. A tap on a full gauge empties it and arms the booster; a second
 * tap before the shot gives the score back from prevScore.
 */
#include "gameplay/MultiplierBooster.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ioc/RequiredLinks.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timing/Delayable.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBubble.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

namespace {
using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;
}  // namespace

void MultiplierBooster::DeclareDependencies(Vellum::IOC::SlotList<MultiplierBooster>& slots) {
    slots.Property(&MultiplierBooster::SetGameManager);
    slots.Property(&MultiplierBooster::SetLauncher);
    slots.Property(&MultiplierBooster::SetSoundManager);
}

void MultiplierBooster::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
}

void MultiplierBooster::Start() {
    // Taken before the first Update, because AnimateReadyGlow overwrites the image's alpha each
    // frame and needs the authored one as its peak.
    if (readyGlow) glowColor = readyGlow->GetColor();
    if (readyParticleSystem) readyParticleSystem->Stop();
    // The sounds are optional: without them the booster fills and fires silently.
    if (!Vellum::IOC::RequireLinks(*this, {{"GameManager", gameManager}, {"Launcher", launcher}}))
        return;
    hexfall::GameManager* gm = gameManager;
    subscriptions.emplace_back(
        gm->OnBubbleCollected.Subscribe([this](Bubble* b) { GameManagerOnBubbleCollected(b); }));
    subscriptions.emplace_back(
        gm->OnBubbleDestroyed.Subscribe([this](Bubble* b) { GameManagerOnBubbleDestroyed(b); }));
    subscriptions.emplace_back(gm->OnRetry.Subscribe([this] { GameManagerOnRetry(); }));
    subscriptions.emplace_back(gm->OnGameOver.Subscribe([this] { GameManagerOnGameOver(); }));
    // Going home needs the same cleanup as losing: pending delays cancelled, booster hidden, gauge
    // emptied.
    subscriptions.emplace_back(gm->OnGoToHome.Subscribe([this] { GameManagerOnGameOver(); }));
    subscriptions.emplace_back(gm->OnGameOverChooseContinue.Subscribe(
        [this] { GameManagerOnGameOverChooseContinue(); }));
    subscriptions.emplace_back(gm->OnMultiballUsed.Subscribe([this] { UseBooster(); }));
    // After the grid's own end of turn, which may let bubbles go as a line comes in.
    subscriptions.emplace_back(
        gm->OnEndOfTurn.Subscribe([this] { StartRoutine(SettleAtEndOfFrame()); }));
    SetProgress(0.0f);
    SetShown(false);
    ResetBooster();
    if (button)
        subscriptions.emplace_back(button->OnClick.Subscribe([this] { OnButtonClicked(); }));
    // ResetBooster has just painted the gauge empty; this repaints it from the score, which
    // matters when bubblesScoreCount is zero or less and the gauge counts as full.
    SetProgress(GaugeValue());
}

void MultiplierBooster::Update() {
    // The ready state drops whenever the launcher is inactive, so a full gauge does not look
    // usable during a volley.
    if (an) an->SetBool(b_isBoosterReady, IsReady() && launcher->Active());
    // B on the keyboard, X on a pad: the same press as a tap on the button.
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    if (input && button && gameManager->State() == GameManager::STATE::PLAYING &&
        (input->KeyPressed(engine::Key::B) || input->PadPressed(engine::PadButton::X)))
        button->Press();
    AnimateReadyGlow();
    AnimateNotReadyShake();
}

void MultiplierBooster::AnimateReadyGlow() {
    if (!readyGlow) return;
    // A nearly full ring looks like a full one; the halo is what says "now".
    const bool usable = IsReady() && launcher->Active() && !gameManager->BoosterActivated();
    constexpr float PULSE_PERIOD = 0.9f;  // the ready clip's scale pulse
    const float phase = Clock().Time() * (2.0f * engine::kPi / PULSE_PERIOD);
    // The sine swings the alpha between 0.30 and 1.00 of the authored value. When the booster
    // cannot be used the alpha is 0, which hides the halo without deactivating it.
    const float alpha = usable ? glowColor.a * (0.65f + 0.35f * std::sin(phase)) : 0.0f;
    readyGlow->SetColor(glowColor.WithAlpha(alpha));
}

void MultiplierBooster::AnimateNotReadyShake() {
    float offset = 0.0f;
    if (notReadyShakeLeft > 0.0f) {
        notReadyShakeLeft = std::max(notReadyShakeLeft - Clock().DeltaTime(), 0.0f);
        const float fade = notReadyShakeLeft / NOT_READY_SHAKE_TIME;
        // Both the fade and the sine's argument run down to zero with the time left, so the icon
        // comes to rest exactly at its centre. The swing starts at up to 16 units; with half the
        // time left it is at most 8.
        offset = 16.0f * fade * std::sin(notReadyShakeLeft * 55.0f);
    }
    auto* rect = multiplierIcon
                     ? multiplierIcon->GetGameObject().GetComponent<engine::ui::RectTransform>()
                     : nullptr;
    if (rect) rect->SetAnchoredPosition({offset, 0.0f});
}

// A threshold of zero or less counts as full, which also avoids dividing by zero. With a threshold
// of 120, a score of 30 gives 0.25, and 150 is capped at 1.
float MultiplierBooster::GaugeValue() const {
    if (bubblesScoreCount <= 0) return 1.0f;
    return std::min(static_cast<float>(currentScore) / static_cast<float>(bubblesScoreCount), 1.0f);
}

void MultiplierBooster::SetProgress(float coef) {
    for (engine::ui::Image* image : progresses)
        if (image) image->SetFillAmount(coef);
}

void MultiplierBooster::SetShown(bool shown) {
    if (an) an->SetBool(IS_SHOWN, shown);
}

// Gives the point that collected bubbles fly to and where the ready particles play. Under a canvas
// the result is flattened to z 0; with no main camera the raw position is returned.
engine::Vec3 MultiplierBooster::WorldPosition() const {
    engine::Vec3 p = GetTransform().Position();
    // A UI element's position is in screen pixels; what flies to it lives in the world.
    if (GetGameObject().GetComponentInParent<engine::ui::Canvas>()) {
        if (engine::Camera* cam = engine::Camera::Main(GetScene())) {
            engine::Vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 0.0f});
            return {world.x, world.y, 0.0f};
        }
    }
    return p;
}

// Call this after a change of score that the player should notice: the filled trigger fires even
// when the gauge is only partly full. The particles replay on each call at or above the threshold,
// but the sound plays only once after a use, because hasBeenUsed is cleared here.
void MultiplierBooster::CheckScore() {
    SetProgress(GaugeValue());
    if (an) an->SetTrigger(t_boosterFilled);
    if (currentScore < bubblesScoreCount) return;
    if (readyParticleSystem) {
        readyParticleSystem->GetTransform().SetPosition(WorldPosition());
        readyParticleSystem->Play();
    }
    if (hasBeenUsed) {
        if (soundManager) soundManager->PlaySound(soundManager->UiPowerUpReady(), SOUND_CHANNEL);
        hasBeenUsed = false;
    }
}

// Sets the score without the trigger, particles or sound of CheckScore. The previous value matters
// too: it is what a second tap on an armed booster gives back.
void MultiplierBooster::RestoreScore(int current, int previous) {
    currentScore = current;
    prevScore = previous;
    SetProgress(GaugeValue());
}

// Scores bubbles that have come loose but not yet arrived, so the gauge is up to date when the
// turn ends instead of after the last flight.
void MultiplierBooster::SettleBubblesInFlight() {
    const auto inFlight = [](const Bubble& b) {
        const Bubble::STATE s = b.State();
        return s == Bubble::STATE::DETACHED || s == Bubble::STATE::CAN_BE_COLLECTED ||
               s == Bubble::STATE::COLLECTED;
    };
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    bool counted = false;
    // Every falling bubble comes from the pools: their lists are far shorter than the scene's.
    for (std::type_index type :
         {std::type_index(typeid(Bubble)), std::type_index(typeid(MultiplierBubble))}) {
        // The pool keeps its objects by exact type, so multiplier bubbles need a pass of their
        // own.
        for (Vellum::PoolableObject* o : pool->Objects(type)) {
            auto* b = dynamic_cast<Bubble*>(o);
            if (!b || !b->GetGameObject().ActiveSelf() || !inFlight(*b) || IsSettled(*b)) continue;
            // Recorded even when the gauge is already full and nothing is added, so that the later
            // arrival is still recognised as handled.
            settled.emplace_back(b);
            // The check comes before the addition, so the score may overshoot once: at 98 of 100 a
            // bubble worth 5 makes 103, and the next one adds nothing.
            if (currentScore < bubblesScoreCount)
                currentScore += dynamic_cast<MultiplierBubble*>(b) ? absorbMultiplierBubbleScore
                                                                   : absorbBubbleScore;
            counted = true;
        }
    }
    if (counted) CheckScore();
}

bool MultiplierBooster::IsSettled(const Bubble& b) const {
    return std::any_of(settled.begin(), settled.end(),
                       [&b](const engine::Handle<Bubble>& h) { return h.Get() == &b; });
}

engine::Routine MultiplierBooster::SettleAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    SettleBubblesInFlight();
}

// Goes through CheckScore, so a gauge filled this way shows the same effects as one filled by
// play.
void MultiplierBooster::ManualFill() {
    currentScore = bubblesScoreCount;
    CheckScore();
}

void MultiplierBooster::ResetBooster() {
    if (readyParticleSystem) readyParticleSystem->Stop();
    if (an) {
        an->SetBool(b_isBoosterUsed, false);
        an->SetBool(b_isBoosterReady, false);
    }
    // The icon keeps its colour: nothing here tints it, and the theme paints it.
    currentScore = 0;
    SetProgress(0.0f);
    // Also drops a SettleAtEndOfFrame still waiting, which could otherwise put points into the
    // gauge just emptied.
    StopAllRoutines();
}

void MultiplierBooster::UseBooster() {
    if (an) an->SetBool(b_isBoosterUsed, false);
}

void MultiplierBooster::OnButtonClicked() {
    if (!launcher->Active()) return;
    if (IsReady()) {
        // Saved before ResetBooster zeroes the score; a cancelled activation restores it from
        // here.
        prevScore = currentScore;
        gameManager->ActivateBooster();
        ResetBooster();
        if (an) {
            // Has to follow ResetBooster, which clears this same flag.
            an->SetBool(b_isBoosterUsed, true);
            an->ResetTrigger(t_boosterFilled);
        }
        launcher->SetVFXReady(true);
        hasBeenUsed = true;
        if (soundManager) soundManager->PlaySound(soundManager->UiPowerUpActivate(), SOUND_CHANNEL);
    } else if (gameManager->BoosterActivated()) {
        // A cancelled activation was not a use: the refilled gauge stays quiet.
        hasBeenUsed = false;
        currentScore = prevScore;
        CheckScore();
        if (an) {
            // CheckScore has just set this trigger; it is withdrawn so that giving the score back
            // does not play as a new fill.
            an->ResetTrigger(t_boosterFilled);
            an->SetBool(b_isBoosterUsed, false);
        }
        gameManager->DeactiateBooster();
        AnalyticsManager::LogSkillDeactivated(gameManager->WavesCount());
        launcher->SetVFXReady(false);
    } else {
        // Not full yet: a "no" the player can see and hear, so the tap is not lost silently.
        notReadyShakeLeft = NOT_READY_SHAKE_TIME;
        if (soundManager) soundManager->PlaySound(soundManager->UiButton2(), SOUND_CHANNEL);
    }
}

void MultiplierBooster::GameManagerOnBubbleDestroyed(Bubble* b) {
    if (!b) return;
    currentScore +=
        dynamic_cast<MultiplierBubble*>(b) ? destroyMultiplierBubbleScore : destroyBubbleScore;
    CheckScore();
}

void MultiplierBooster::GameManagerOnBubbleCollected(Bubble* b) {
    if (!b) return;
    // Comes before the flight because OnBubbleAbsorbed turns away a bubble that is not in the
    // COLLECTED state.
    b->CollectState();
    const bool multiplier = dynamic_cast<MultiplierBubble*>(b) != nullptr;
    auto* tweens = TweenManager::Instance(GetScene());
    if (!tweens) {
        // With no tweens there is no flight, so the bubble is scored on the spot.
        OnBubbleAbsorbed(b, multiplier);
        return;
    }
    engine::GameObject& go = b->GetGameObject();
    auto move = tweens->DoMoveTween(&EaseFunction::SinIn, go, WorldPosition(), ABSORB_TIME);
    tweens->DoScaleTween(&EaseFunction::SinOut, go, go.GetTransform().LocalScale() * 0.5f,
                         ABSORB_TIME);
    // The booster or the bubble may be gone by the time the flight ends, so the callback holds
    // handles and does nothing unless both are still live.
    engine::Handle<MultiplierBooster> self(this);
    engine::Handle<Bubble> bubble(b);
    move->OnTweenFinished.Subscribe([self, bubble, multiplier](Vellum::Tweens::Tween&) {
        MultiplierBooster* booster = self.GetLive();
        Bubble* target = bubble.GetLive();
        if (booster && target) booster->OnBubbleAbsorbed(target, multiplier);
    });
}

void MultiplierBooster::OnBubbleAbsorbed(Bubble* b, bool multiplier) {
    // The flight may be cut short by the pools of a new game taking the bubble back (or
    // handing it out again): only a bubble still on its way to the booster counts.
    if (b->State() != Bubble::STATE::COLLECTED || !b->GetGameObject().ActiveSelf()) return;
    const auto was = std::find_if(settled.begin(), settled.end(),
                                  [b](const engine::Handle<Bubble>& h) { return h.Get() == b; });
    // The bubble goes back to the pool whether or not it still has points to give.
    b->SetAvailable();
    if (was != settled.end()) {
        // Its points were given at the end of the turn. The entry is used up here, so the same
        // object can score again after the pool hands it out anew.
        settled.erase(was);
        return;
    }
    if (currentScore < bubblesScoreCount)
        currentScore += multiplier ? absorbMultiplierBubbleScore : absorbBubbleScore;
    CheckScore();
}

// Keeps a show still pending from GameManagerOnRetry from bringing the booster back after the game
// has ended. It removes each Delayable on this object, whatever started it.
void MultiplierBooster::CancelDelays() {
    bool any = false;
    for (Vellum::Delayable* delay : GetGameObject().GetComponents<Vellum::Delayable>()) {
        delay->ClearDelay();
        GetScene().Destroy(*delay);
        any = true;
    }
    if (any) engine::Log::Debug("clear delay booster");
}

void MultiplierBooster::GameManagerOnRetry() {
    // Entries left from the last game would deny points to the same pooled bubbles in the new one.
    settled.clear();
    ResetBooster();
    SetShown(false);
    const float wait = gameManager->Resuming() ? GameManager::RESUME_READY_WAIT : SHOW_DELAY;
    Vellum::Delayable::StartWithDelay(GetGameObject(), wait, [this] {
        // The state is read when the delay runs out, not when it starts, since the player may have
        // gone home in the meantime.
        if (gameManager->State() != GameManager::STATE::HOME) SetShown(true);
    });
}

void MultiplierBooster::GameManagerOnGameOver() {
    CancelDelays();
    SetShown(false);
    ResetBooster();
}

// Only shows the booster again; the score that GameManagerOnGameOver cleared is not brought back.
void MultiplierBooster::GameManagerOnGameOverChooseContinue() {
    SetShown(true);
}

}  // namespace hexfall
