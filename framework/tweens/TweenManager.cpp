/*
 * Files running tweens in one list per animated object and advances them once per frame. The
 * `Do…Tween` operations build a tween and pass it to `AddTween`, which files it at once or, during
 * a step, parks it in `pending`. `Update` hands the frame time to `Step`, which visits just the
 * lists named in `busy`, then files the parked tweens and prunes the lists of destroyed objects.
 * `listIndex` and `busy` both hold positions in `lists`, so code that moves a list must rebuild
 * the two of them.
 */
#include "framework/tweens/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vellum::Tweens {

namespace {

template <class F>
void Guarded(const char* what, F&& f) {
    // One listener that throws must not stop every other tween of the frame.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("{0}: a tween listener threw: {1}", what, e.what());
    } catch (...) {
        engine::Log::Error("{0}: a tween listener threw", what);
    }
}

}  // namespace

void TweenManager::Update() {
    Step(Clock().DeltaTime());
}

void TweenManager::Step(float deltaTime) {
    stepping = true;
    // Nothing adds or removes lists or list entries while stepping, so indices stay valid.
    bool deadList = false;
    // Asking every idle list whether its object still lives costs a visit to each object, so
    // the lists of destroyed objects are looked for once in a while only.
    const bool lookForDead = ++stepsSinceDeadCheck >= DEAD_LIST_CHECK_STEPS;
    // The count goes up before the test, so with a limit of 60 the look happens in the 60th step
    // and the count starts over.
    if (lookForDead) stepsSinceDeadCheck = 0;
    if (lookForDead) {
        for (const TweenList& list : lists) {
            if (list.tweens.empty() && !list.target.Alive()) deadList = true;
        }
    }
    // `Insert` only appends, so a list that becomes busy late lands at the end: with 0 and 4 busy,
    // list 2 gives 0, 4, 2, sorted here to 0, 2, 4.
    if (!busySorted) {
        std::sort(busy.begin(), busy.end());
        busySorted = true;
    }
    std::size_t kept = 0;
    for (const std::size_t index : busy) {
        TweenList& list = lists[index];
        if (!list.tweens.empty()) StepList(list, deltaTime);
        if (list.tweens.empty()) {
            list.busy = false;
            if (!list.target.Alive()) deadList = true;
            continue;
        }
        // Compacts `busy` in place; `kept` never passes the read position, so no unread index is
        // overwritten. From 0, 2, 5 with list 2 run empty, 0 and 5 remain and the resize cuts to
        // two.
        busy[kept++] = index;
    }
    busy.resize(kept);
    stepping = false;
    std::vector<std::shared_ptr<Tween>> waiting;
    // Parked tweens are filed only once the loop is over and `stepping` is cleared. One that was
    // cleared while it waited is already finished and never gets listed.
    waiting.swap(pending);
    for (auto& tween : waiting) {
        if (!tween->IsFinished()) Insert(std::move(tween));
    }
    // Pruning comes last, so a list that a parked tween has just refilled is no longer empty and
    // is kept.
    if (deadList) PruneDeadLists();
}

void TweenManager::StepList(TweenList& list, float deltaTime) {
    auto& tweens = list.tweens;
    bool dropped = false;
    // Last to first, so the most recent tween of an object applies first.
    for (std::size_t i = tweens.size(); i-- > 0;) {
        Tween& tween = *tweens[i];
        if (tween.IsFinished()) {
            tweens[i].reset();
            dropped = true;
        } else if (!tween.IsTargetAlive()) {
            tween.Abandon();
            tweens[i].reset();
            dropped = true;
        } else {
            // A throw costs this tween the rest of its `Advance` for this frame; it stays in the
            // list and the loop goes on.
            Guarded("TweenManager", [&] { tween.Advance(deltaTime); });
        }
    }
    if (dropped) tweens.erase(std::remove(tweens.begin(), tweens.end(), nullptr), tweens.end());
}

void TweenManager::PruneDeadLists() {
    // A destroyed object's list goes, so that objects made and destroyed all game don't pile up.
    lists.erase(
        std::remove_if(lists.begin(), lists.end(),
                       [](const TweenList& l) { return l.tweens.empty() && !l.target.Alive(); }),
        lists.end());
    // Erasing shifts the later lists down, so both indexes are rebuilt: with list 1 of 0 to 3
    // gone, old lists 2 and 3 become 1 and 2. Walking `lists` upward also leaves `busy` in
    // ascending order.
    listIndex.clear();
    busy.clear();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        listIndex[lists[i].target.key] = i;
        if (lists[i].busy) busy.push_back(i);
    }
    busySorted = true;
}

void TweenManager::AddTween(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    // During a step, `Step` loops over `busy` and holds a reference into `lists`. A push_back may
    // reallocate either, so new tweens wait in `pending`.
    if (stepping)
        pending.push_back(std::move(tween));
    else
        Insert(std::move(tween));
}

void TweenManager::Insert(std::shared_ptr<Tween> tween) {
    const TweenTarget& target = tween->Target();
    // `lists.size()` is the position the push_back below gives a new list; for a key already known
    // it is ignored and the stored position is used.
    auto [it, added] = listIndex.try_emplace(target.key, lists.size());
    if (added) lists.push_back({target, {}});
    TweenList& list = lists[it->second];
    // A new object may sit where a destroyed one was; the list is its now.
    if (!list.target.Alive()) list.target = target;
    list.tweens.push_back(std::move(tween));
    if (!list.busy) {
        list.busy = true;
        if (!busy.empty() && busy.back() > it->second) busySorted = false;
        busy.push_back(it->second);
    }
}

void TweenManager::ClearKey(const void* key) {
    // Finish events run caller code that may add tweens and move the vectors, so the loop works on
    // a copy of the shared pointers. The copy also leaves out tweens made meanwhile.
    std::vector<std::shared_ptr<Tween>> snapshot;
    if (auto it = listIndex.find(key); it != listIndex.end()) snapshot = lists[it->second].tweens;
    for (const auto& tween : pending) {
        if (tween->Target().key == key) snapshot.push_back(tween);
    }
    for (const auto& tween : snapshot) {
        if (tween->IsFinished()) continue;
        if (!tween->IsTargetAlive()) {
            tween->Abandon();
            continue;
        }
        Guarded("ClearTweens", [&] { tween->FinishTween(); });
    }
    if (stepping) return;  // the step drops them when it passes
    // Listeners may have added lists; look the list up again.
    if (auto it = listIndex.find(key); it != listIndex.end()) {
        auto& tweens = lists[it->second].tweens;
        // The list may come out empty yet still be in `busy`; the next step takes it off.
        tweens.erase(
            std::remove_if(tweens.begin(), tweens.end(),
                           [](const std::shared_ptr<Tween>& t) { return t->IsFinished(); }),
            tweens.end());
    }
}

std::size_t TweenManager::CountKey(const void* key) const {
    std::size_t count = 0;
    auto live = [](const std::shared_ptr<Tween>& t) { return !t->IsFinished(); };
    if (auto it = listIndex.find(key); it != listIndex.end()) {
        const auto& tweens = lists[it->second].tweens;
        count += static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), live));
    }
    for (const auto& tween : pending) {
        if (tween->Target().key == key && live(tween)) ++count;
    }
    return count;
}

std::size_t TweenManager::TotalTweenCount() const {
    std::size_t count = 0;
    for (const TweenList& list : lists) {
        for (const auto& tween : list.tweens) count += tween->IsFinished() ? 0 : 1;
    }
    for (const auto& tween : pending) count += tween->IsFinished() ? 0 : 1;
    return count;
}

engine::RoutineHandle TweenManager::SequenceTweens(std::vector<std::shared_ptr<Tween>> tweens) {
    return StartRoutine(SequenceRoutine(std::move(tweens)));
}

// The vector is taken by value because a coroutine keeps its parameters in its own frame: a
// reference would dangle once `SequenceTweens` has returned.
engine::Routine TweenManager::SequenceRoutine(std::vector<std::shared_ptr<Tween>> tweens) {
    for (auto& tween : tweens) {
        if (!tween) continue;
        // Read before registering, while `Delay()` is still the full delay: 0.5 s of delay and 2 s
        // of duration make the next tween follow 2.5 s later. The wait is fixed, so cutting this
        // tween short doesn't bring the next one forward.
        const float wait = tween->Duration() + tween->Delay();
        AddTween(tween);
        co_await engine::WaitForSeconds{wait};
    }
}

std::shared_ptr<MoveTween> TweenManager::DoLinearMoveTween(engine::GameObject& toMove,
                                                           engine::Vec3 to, float time, float delay,
                                                           bool localPosition) {
    return DoMoveTween(&EaseFunction::Linear, toMove, to, time, delay, localPosition);
}

std::shared_ptr<AlphaTween> TweenManager::DoLinearAlphaTween(engine::GameObject& toTween,
                                                             float alpha, float time, float delay) {
    return DoAlphaTween(&EaseFunction::Linear, toTween, alpha, time, delay);
}

std::shared_ptr<MoveTween> TweenManager::DoMoveTween(EaseFunc easeFunc, engine::GameObject& toMove,
                                                     engine::Vec3 to, float time, float delay,
                                                     bool localPosition) {
    auto tween = std::make_shared<MoveTween>(easeFunc, toMove, to, time, delay, localPosition);
    // The pointer is copied, so runner and caller share the tween, and dropping the returned one
    // doesn't stop it.
    AddTween(tween);
    return tween;
}

std::shared_ptr<MoveTween> TweenManager::DoMoveTween(EaseFunc easeFunc, engine::GameObject& toMove,
                                                     engine::Transform& to, float time, float delay,
                                                     bool localPosition) {
    auto tween = std::make_shared<MoveTween>(easeFunc, toMove, to, time, delay, localPosition);
    AddTween(tween);
    return tween;
}

std::shared_ptr<AlphaTween> TweenManager::DoAlphaTween(EaseFunc easeFunc,
                                                       engine::GameObject& toTween, float alpha,
                                                       float time, float delay) {
    auto tween = std::make_shared<AlphaTween>(easeFunc, toTween, alpha, time, delay);
    AddTween(tween);
    return tween;
}

std::shared_ptr<ScaleTween> TweenManager::DoScaleTween(EaseFunc easeFunc,
                                                       engine::GameObject& toTween, engine::Vec3 to,
                                                       float time, float delay) {
    auto tween = std::make_shared<ScaleTween>(easeFunc, toTween, to, time, delay);
    AddTween(tween);
    return tween;
}

// Earlier tweens of the same object are left running. `StepList` applies the older one after the
// newer, so while two colour tweens overlap, the older one's colour is what stays.
std::shared_ptr<ColorTween> TweenManager::DoColorTween(EaseFunc easeFunc,
                                                       engine::GameObject& toTween,
                                                       engine::Color to, float time, float delay) {
    auto tween = std::make_shared<ColorTween>(easeFunc, toTween, to, time, delay);
    AddTween(tween);
    return tween;
}

std::shared_ptr<RotationTween> TweenManager::DoRotationTween(EaseFunc easeFunc,
                                                             engine::GameObject& toTween,
                                                             engine::Quat destination, float time,
                                                             float delay, bool localRotation) {
    auto tween =
        std::make_shared<RotationTween>(easeFunc, toTween, destination, time, delay, localRotation);
    AddTween(tween);
    return tween;
}

}  // namespace Vellum::Tweens
