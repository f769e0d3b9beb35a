/*
 * Runs one numbered bubble of the grid from pool to burst or fall. Spawn wipes what the last life
 * left behind, and an Init overload then ties the bubble to its cell, neighbours and colour; this
 * order matters because Spawn zeroes the number. Hits lower `resistance` through
 * DoDecrementBubble, while bursting is a separate step that callers request with
 * DestroyBubbleIfNeeded. Neighbour searches go through `neighborIndexes` and the grid, never
 * through physics. Bursts, pulses and selection all animate `graphicsContainer`, so a new
 * animation often has to clear the running one.
 */
#include "gameplay/Bubble.h"

#include <algorithm>
#include <string>

#include "engine/core/ColorScience.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/TagsManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

namespace {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

template <class T>
bool ListContains(const std::vector<T*>& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void Bubble::DeclareDependencies(Vellum::IOC::SlotList<Bubble>& slots) {
    slots.Property(&Bubble::SetGameManager);
    slots.Property(&Bubble::SetSoundManager);
}

// --- Creation and pool life.

void Bubble::Awake() {
    Vellum::IOC::ComponentExtensions::Inject(this);
    body = GetGameObject().GetComponent<engine::Rigidbody2D>();
    allSpriteRenderers = GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
    // The authored drawing orders are kept because later changes are relative offsets;
    // ReInitOrders needs these values to get back. The text is added separately, as it is not
    // among the sprite renderers.
    renderersToOrder.clear();
    for (engine::SpriteRenderer* r : allSpriteRenderers) {
        renderersToOrder.push_back({r, r->SortingOrder(), r->SortingLayer()});
    }
    if (text) renderersToOrder.push_back({text, text->SortingOrder(), text->SortingLayer()});
    initialScale = GetTransform().LocalScale();
}

void Bubble::Start() {
    if (destroyEffect) destroyEffect->Stop();
    if (outline) outline->SetActive(false);
}

bool Bubble::IsAvailable() const {
    return !GetGameObject().ActiveSelf();
}

void Bubble::SetAvailable() {
    GetGameObject().SetActive(false);
    // Deactivation stops the routines; forget them so that the next life can start its own.
    destroyRoutine = {};
    colorizeRoutine = {};
}

void Bubble::Spawn() {
    // Activating first lets a copy that was parked before its creation step run it now, so
    // that the recorded scale and drawing orders exist below.
    GetGameObject().SetActive(true);
    GetTransform().SetLocalScale(initialScale);
    if (destroyEffect) destroyEffect->Stop(true);
    if (outline) outline->SetActive(false);
    selected = false;
    // DetachAnim may have left the body dynamic, and a reused bubble would then fall out of its
    // cell.
    if (body) body->SetBodyType(engine::BodyType::Kinematic);
    // An ALIVE bubble with the number 0 counts as ready to burst, so a real number has to be set
    // after Spawn and before DestroyBubbleIfNeeded is called.
    resistance = 0;
    initialResistance = 0;
    state = STATE::ALIVE;
    // A burst or fall moved the object to another layer; the ball's cast asks only for this one.
    SetPhysicsLayer(TagsManager::LAYER_BUBBLE);

    auto* tweens = TweenManager::Instance(GetScene());
    tweens->ClearTweens(GetGameObject());
    if (graphicsContainer) {
        // A burst or pulse of the last life must not keep driving the visuals.
        tweens->ClearTweens(*graphicsContainer);
        tweens->DoAlphaTween(EaseFunction::Linear, *graphicsContainer, 1.0f, 0.0f);
        tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One(), 0.0f);
    }
    if (graphicsContainer) graphicsContainer->GetTransform().SetLocalScale(engine::Vec3::One());
    ReInitOrders();
}

// Leaves `resistance` untouched: after Spawn the text reads 0 until SetInitialResistance or
// SetCurrentResistance supplies the number.
void Bubble::Init(const std::array<int, 6>& neighbors, BubbleGrid* owner, int cell,
                  const BubbleWeight& w) {
    neighborIndexes = neighbors;
    grid = owner;
    index = cell;
    color = w.color;
    SetSpriteColor(color);
    weight = w.weight;
    UpdateBubbleText();
}

// Unlike the weighted overload, this one also sets the number, and it fixes the weight at 1.
void Bubble::Init(const std::array<int, 6>& neighbors, BubbleGrid* owner, int cell,
                  const BubbleData& d) {
    neighborIndexes = neighbors;
    grid = owner;
    index = cell;
    color = d.color;
    SetSpriteColor(color);
    weight = 1;
    resistance = d.resistance;
    initialResistance = d.resistance;
    UpdateBubbleText();
}

// Changes the running number and its text only. The initial value is kept, and reaching 0 this way
// does not burst the bubble.
void Bubble::SetCurrentResistance(int value) {
    resistance = value;
    UpdateBubbleText();
}

void Bubble::SetInitialResistance(int value) {
    initialResistance = value;
    resistance = value;
    UpdateBubbleText();
}

// --- Number and colour.

void Bubble::UpdateBubbleText() {
    if (!text) return;
    std::string digits = std::to_string(resistance);
    text->SetText(digits);
    if (fontSizes.empty()) return;
    const int last = static_cast<int>(fontSizes.size()) - 1;
    // Picks the size by text length: "7" uses entry 0 and "120" entry 2. With only two sizes,
    // "120" is clamped to entry 1, so longer numbers share the last size.
    const int at = std::clamp(static_cast<int>(digits.size()) - 1, 0, last);
    text->SetFontSize(fontSizes[static_cast<std::size_t>(at)]);
}

engine::Color Bubble::DigitColorFor(engine::Color bubble) {
    // The body around the digits: the tint times the sphere's even middle.
    constexpr float MIDDLE_SHADE = 0.9f;
    return engine::ReadableTone(
        {bubble.r * MIDDLE_SHADE, bubble.g * MIDDLE_SHADE, bubble.b * MIDDLE_SHADE});
}

void Bubble::SetSpriteColor(engine::Color value) {
    for (engine::SpriteRenderer* r : toColorize) {
        if (r) r->SetColor(value);
    }
    if (text) {
        const engine::Color digits = DigitColorFor(value);
        text->SetColor(digits);
        // A soft shadow of the other tone lifts the digits off the shading.
        const bool dark = digits == engine::Color::Black();
        text->SetShadowColor(dark ? engine::Color(1.0f, 1.0f, 1.0f, 0.35f)
                                  : engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    }
    // When the flag is off, the burst effects keep the colours they were authored with.
    if (!applyColorToDestroyEffect) return;
    if (destroyEffect) destroyEffect->SetStartColor(value);
    if (destroyRing) destroyRing->SetStartColor(value);
}

// --- Hits and bursts.

void Bubble::DoDecrementBubble(bool bySameColor) {
    // Remembered beyond this call, because DestroyBubbleIfNeeded plays the burst effects only
    // after a matching hit or when forced.
    hitBySameColor = bySameColor;
    // The number stops at 0, but the grid is told of the hit either way.
    if (resistance > 0) --resistance;
    if (grid) grid->BubbleHit(hitBySameColor);
    UpdateBubbleText();
    if (state != STATE::DESTROYED && bySameColor) Punch();
}

// A pulse to 1.2 and back that takes 0.2 seconds: the last tween waits 0.1 seconds for the
// swelling to finish. Clearing first lets a quick second hit restart the pulse instead of running
// two at once.
void Bubble::Punch() {
    auto* tweens = TweenManager::Instance(GetScene());
    if (!graphicsContainer) return;
    tweens->ClearTweens(*graphicsContainer);
    tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One(), 0.0f);
    tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One() * 1.2f,
                         0.1f);
    tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One(), 0.1f, 0.1f);
}

// Bursts the bubble once its number is 0 and returns the fade-out, so that a caller can follow its
// end. The result is null when nothing was burst or there is no graphics container. The object
// stays active afterwards; returning it to the pool is left to other methods.
std::shared_ptr<Vellum::Tweens::Tween> Bubble::DestroyBubbleIfNeeded(float destroyDelay,
                                                                     bool forcePlayEffect) {
    (void)destroyDelay;
    // The state test makes repeated calls harmless: effects, sorting offset and the report to the
    // game manager are not repeated for a burst bubble.
    if (resistance != 0 || state == STATE::DESTROYED) return nullptr;
    UpdateSortingOrder(IN_FRONT_OF_ALL);
    state = STATE::DESTROYED;
    // Takes the object off the layer that the ball's cast asks for while the burst is still
    // showing.
    SetPhysicsLayer(TagsManager::LAYER_DESTROYED_BUBBLE);
    if (forcePlayEffect || hitBySameColor) {
        if (destroyEffect) destroyEffect->Play();
        if (destroyRing) destroyRing->Play();
    }

    std::shared_ptr<Vellum::Tweens::Tween> fade;
    auto* tweens = TweenManager::Instance(GetScene());
    if (graphicsContainer) {
        // The hit that brought the number to 0 may just have started Punch, whose return to scale
        // 1 would work against the growth to 1.5 below.
        tweens->ClearTweens(*graphicsContainer);
        tweens->DoAlphaTween(EaseFunction::Linear, *graphicsContainer, 1.0f, 0.0f);
        // Growing and fading share the same 0.2 seconds, so the bubble is gone when it reaches
        // full size.
        tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One() * 1.5f,
                             0.2f);
        fade = tweens->DoAlphaTween(EaseFunction::Linear, *graphicsContainer, 0.0f, 0.2f);
    }
    if (gameManager) gameManager->BubbleDestroyed(this);
    return fade;
}

// `list` is both the result and the record of visited bubbles, so bubbles already in it are not
// searched again. Colours must be exactly equal to connect: in a row red, red, blue, red, a search
// from the first red finds two, as the blue one blocks the way to the last.
void Bubble::FindBubblesToDecrement(bool recursive, std::vector<Bubble*>& list) {
    if (!recursive) {
        if (!ListContains(list, this)) list.push_back(this);
        return;
    }
    // Flood through same-coloured living neighbours; the start itself joins whatever its state.
    std::vector<Bubble*> pending{this};
    while (!pending.empty()) {
        Bubble* current = pending.back();
        pending.pop_back();
        // A bubble can be queued by two neighbours before its turn comes; the second entry is
        // dropped here.
        if (ListContains(list, current)) continue;
        list.push_back(current);
        if (!current->grid) continue;
        for (int n : current->neighborIndexes) {
            Bubble* b = current->grid->GetBubbleAt(n);
            if (b && b->state == STATE::ALIVE && !ListContains(list, b) &&
                b->color == current->color)
                pending.push_back(b);
        }
    }
}

// Slots 0 and 1 hold the upper neighbours, and a negative index means there is no cell. With slots
// 4 and -1, the result is just 4, provided the grid can take a bubble there.
std::vector<int> Bubble::GetPossibleTopIndexes() const {
    std::vector<int> tops;
    for (int slot = 0; slot < 2; ++slot) {
        int t = neighborIndexes[static_cast<std::size_t>(slot)];
        if (t >= 0 && grid && grid->CanAddAt(t)) tops.push_back(t);
    }
    return tops;
}

// --- Falling and collection.

void Bubble::DetachAnim() {
    if (body) {
        // The body must be dynamic before the push, since a kinematic one ignores forces. The
        // random force throws the bubble upwards and a little sideways before gravity pulls it
        // down.
        body->SetGravityScale(4.0f);
        body->SetBodyType(engine::BodyType::Dynamic);
        const float x = static_cast<float>(Rng().Range(-100, 100));
        const float y = static_cast<float>(Rng().Range(300, 500));
        body->AddForce({x, y});
    }
    SetPhysicsLayer(TagsManager::LAYER_DESTROYED_BUBBLE);
    UpdateSortingOrder(IN_FRONT_OF_ALL);
    // What falls out of the field passes in front of the HUD and the booster on its way down.
    for (const RecordedOrder& r : renderersToOrder)
        r.renderer->SetSortingLayer(TagsManager::SORTING_LAYER_FALLING);
}

void Bubble::CollectState() {
    // Only a bubble released for collection passes, so a second call changes nothing.
    if (state != STATE::CAN_BE_COLLECTED) return;
    state = STATE::COLLECTED;
    if (body) body->SetBodyType(engine::BodyType::Kinematic);
}

// --- Looks.

void Bubble::UpdateSortingOrder(int offset) {
    // The offset adds to the current order: two calls with 10 raise the bubble by 20. Callers
    // therefore guard against repeats or go back through ReInitOrders.
    for (engine::SpriteRenderer* r : allSpriteRenderers)
        r->SetSortingOrder(r->SortingOrder() + offset);
    if (text) text->SetSortingOrder(text->SortingOrder() + offset);
}

void Bubble::ReInitOrders() {
    for (const RecordedOrder& r : renderersToOrder) {
        r.renderer->SetSortingOrder(r.order);
        r.renderer->SetSortingLayer(r.layer);
    }
}

void Bubble::ResetScale() {
    auto* tweens = TweenManager::Instance(GetScene());
    if (graphicsContainer)
        tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One(), 0.2f);
}

void Bubble::SetInBackground(bool value, bool fast) {
    // Without this test, repeated calls with false would keep raising the drawing order by 10.
    if (value == inBackground) return;
    inBackground = value;
    auto* tweens = TweenManager::Instance(GetScene());
    tweens->ClearTweens(GetGameObject());
    // The fast change takes 0.5 seconds at once; the slow one waits 1 second and then takes 2.5.
    tweens->DoAlphaTween(EaseFunction::Linear, GetGameObject(), value ? 0.5f : 1.0f,
                         fast ? 0.5f : 2.5f, fast ? 0.0f : 1.0f);
    if (value)
        ReInitOrders();
    else
        UpdateSortingOrder(10);
}

void Bubble::SetOutlineActive(bool active) {
    // Keeps a repeated selection from raising the order again or restarting the pulse.
    if (active == selected) return;
    if (active) {
        UpdateSortingOrder(10);
        if (colorizeRoutine) StopRoutine(colorizeRoutine);
        colorizeRoutine = StartRoutine(ColorizeRoutine());
    } else {
        if (colorizeRoutine) StopRoutine(colorizeRoutine);
        colorizeRoutine = {};
        // The pulse may have been stopped while swollen, so the scale is led back to 1.
        ResetScale();
        ReInitOrders();
    }
    selected = active;
    if (outline) outline->SetActive(active);
}

// Swells to 1.1 and shrinks back every 0.4 seconds without ever ending by itself;
// SetOutlineActive(false) or deactivation stops it.
engine::Routine Bubble::ColorizeRoutine() {
    for (;;) {
        if (auto* tweens = TweenManager::Instance(GetScene()); graphicsContainer)
            tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer,
                                 engine::Vec3::One() * 1.1f, 0.2f);
        co_await engine::WaitForSeconds{0.2f};
        if (auto* tweens = TweenManager::Instance(GetScene()); graphicsContainer)
            tweens->DoScaleTween(EaseFunction::Linear, *graphicsContainer, engine::Vec3::One(),
                                 0.2f);
        co_await engine::WaitForSeconds{0.2f};
    }
}

engine::Routine Bubble::GameOverAnimation() {
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Each renderer flashes red and back in turn, 0.2 seconds apiece: with two renderers, six
    // rounds last 2.4 seconds. With none, the end event is raised straight away.
    for (int round = 0; round < 6; ++round) {
        // The loop runs over a copy, because the routine is suspended inside it and a change to
        // `toColorize` meanwhile would invalidate the iteration.
        for (engine::SpriteRenderer* r : std::vector<engine::SpriteRenderer*>(toColorize)) {
            if (!r) continue;
            if (auto* tweens = TweenManager::Instance(GetScene()))
                tweens->DoColorTween(EaseFunction::Linear, r->GetGameObject(), red, 0.1f);
            co_await engine::WaitForSeconds{0.1f};
            if (auto* tweens = TweenManager::Instance(GetScene()))
                tweens->DoColorTween(EaseFunction::Linear, r->GetGameObject(), color, 0.1f);
            co_await engine::WaitForSeconds{0.1f};
        }
    }
    OnBubbleGameOverAnimEnded.Raise(this);
}

void Bubble::StartGameOverAnimation() {
    StartRoutine(GameOverAnimation());
}

// --- Hold check.

bool Bubble::CheckNeighbors(bool destroy) {
    // The grid decides whether the cell is still held. True means it was not, even if Detach then
    // left an already burst bubble alone.
    if (!grid || grid->IsHeld(index)) return false;
    Detach(destroy);
    return true;
}

// Without a list, any occupied upper slot counts as a hold. With one, upper neighbours already on
// it do not count, except the top index: if 7 and 8 are above and both are listed, the answer is
// false; if only 7 is, it is true.
bool Bubble::IsTopAttached(const std::vector<Bubble*>* alreadyChecked) const {
    if (!grid) return false;
    for (int slot = 0; slot < 2; ++slot) {
        const int n = neighborIndexes[static_cast<std::size_t>(slot)];
        if (!grid->HasBubbleAt(n)) continue;
        if (!alreadyChecked || n == BubbleGrid::TOP_BUBBLE_INDEX) return true;
        if (!ListContains(*alreadyChecked, grid->GetBubbleAt(n))) return true;
    }
    return false;
}

// Gathers everything connected to `current`, whatever its colour or state. The list doubles as the
// visited set, which is what ends the recursion; the depth can grow to the number of connected
// bubbles.
void Bubble::RecursiveFindNeighbors(Bubble* current, std::vector<Bubble*>& list) {
    if (!current || !grid) return;
    if (!ListContains(list, current)) list.push_back(current);
    for (int n : current->neighborIndexes) {
        Bubble* b = grid->GetBubbleAt(n);
        if (b && !ListContains(list, b)) RecursiveFindNeighbors(b, list);
    }
}

void Bubble::Detach(bool destroy) {
    // A burst bubble is already on its way out and must not start to fall as well.
    if (state == STATE::DESTROYED) return;
    if (grid) grid->Detach(this, destroy);
    // With `destroy` the bubble goes back to the pool at once, without a fall; otherwise it drops
    // and remains active as DETACHED.
    if (destroy) {
        SetAvailable();
    } else {
        DetachAnim();
        state = STATE::DETACHED;
    }
}

bool Bubble::CheckDetach() {
    if (resistance > 0) return false;
    // Repeated checks must not start a second timer while one is running, and an inactive object
    // gets none.
    const bool running = destroyRoutine && GetScene().Routines().IsRunning(destroyRoutine);
    if (!running && GetGameObject().ActiveInHierarchy())
        destroyRoutine = StartRoutine(DestroyRoutine());
    // The result tells whether the grid let go of anything, not whether the timer was started.
    return grid && !grid->Detach(this, false).empty();
}

engine::Routine Bubble::DestroyRoutine() {
    // Longer than the 0.2-second fade of a burst, so a bubble burst before this starts is not
    // switched off halfway through.
    co_await engine::WaitForSeconds{0.5f};
    destroyRoutine = {};
    SetAvailable();
}

void Bubble::SetPhysicsLayer(const char* layerName) {
    GetGameObject().SetLayer(TagsManager::GetLayer(GetScene(), layerName));
}

}  // namespace hexfall
