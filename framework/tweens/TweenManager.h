#pragma once
// The tween runner: the one component that owns every running tween, filed by the object it
// animates, and advances them all once per frame in its Update with the frame time. Callers make
// tweens through the `Do…Tween` operations, chain ready-made ones with `SequenceTweens` and cut
// an object's tweens short with `ClearTweens`.
//
// A tween event may make or clear tweens while the runner steps: tweens made then wait for the
// next frame's step, and cleared ones stay listed (finished) until the step passes them. A tween
// whose object was destroyed is dropped without being touched and without raising its events.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/log/Log.h"
#include "framework/pool/Singleton.h"
#include "framework/tweens/AlphaTween.h"
#include "framework/tweens/ColorTween.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/FloatTween.h"
#include "framework/tweens/MoveTween.h"
#include "framework/tweens/RotationTween.h"
#include "framework/tweens/ScaleTween.h"
#include "framework/tweens/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vellum::Tweens {

class TweenManager : public Singleton<TweenManager> {
public:
    void Update() override;

    // Each Do… makes the tween, registers it under its object and returns it. Times are seconds.
    std::shared_ptr<MoveTween> DoLinearMoveTween(engine::GameObject& toMove, engine::Vec3 to,
                                                 float time, float delay = 0.0f,
                                                 bool localPosition = false);
    std::shared_ptr<AlphaTween> DoLinearAlphaTween(engine::GameObject& toTween, float alpha,
                                                   float time, float delay = 0.0f);
    std::shared_ptr<MoveTween> DoMoveTween(EaseFunc easeFunc, engine::GameObject& toMove,
                                           engine::Vec3 to, float time, float delay = 0.0f,
                                           bool localPosition = false);
    /// Follows `to`, which may move while the tween runs.
    std::shared_ptr<MoveTween> DoMoveTween(EaseFunc easeFunc, engine::GameObject& toMove,
                                           engine::Transform& to, float time, float delay = 0.0f,
                                           bool localPosition = false);
    std::shared_ptr<AlphaTween> DoAlphaTween(EaseFunc easeFunc, engine::GameObject& toTween,
                                             float alpha, float time, float delay = 0.0f);
    std::shared_ptr<ScaleTween> DoScaleTween(EaseFunc easeFunc, engine::GameObject& toTween,
                                             engine::Vec3 to, float time, float delay = 0.0f);
    std::shared_ptr<ColorTween> DoColorTween(EaseFunc easeFunc, engine::GameObject& toTween,
                                             engine::Color to, float time, float delay = 0.0f);
    std::shared_ptr<RotationTween> DoRotationTween(EaseFunc easeFunc, engine::GameObject& toTween,
                                                   engine::Quat destination, float time,
                                                   float delay = 0.0f, bool localRotation = false);
    /// Drives the float member `propName` of `obj`, filed under `obj`. Throws
    /// `FloatTweenException` when the member can't be found.
    template <class T>
    std::shared_ptr<FloatTween> DoFloatTween(EaseFunc easeFunc, T& obj, std::string propName,
                                             float dest, float time, float delay = 0.0f) {
        engine::Log::Debug("DoFloatTween time {0}", time);
        auto tween =
            std::make_shared<FloatTween>(easeFunc, obj, std::move(propName), dest, time, delay);
        AddTween(tween);
        return tween;
    }

    /// Runs tweens made but not yet registered one after another: each is registered, then the
    /// next follows its `Duration() + Delay()` seconds later. Returns the routine running them.
    engine::RoutineHandle SequenceTweens(std::vector<std::shared_ptr<Tween>> tweens);

    /// Ends every running tween of `obj` (a game object, or the object of float tweens) where
    /// it is, raising their finished events in order. Tweens a listener makes meanwhile stay.
    template <class T>
    void ClearTweens(T& obj) {
        ClearKey(TweenTarget::Of(obj).key);
    }

    /// Unfinished tweens of `obj`, including those made during this frame's step that wait for
    /// the next one.
    template <class T>
    std::size_t TweenCount(T& obj) const {
        return CountKey(TweenTarget::Of(obj).key);
    }
    /// Every unfinished tween, listed or waiting.
    std::size_t TotalTweenCount() const;

private:
    struct TweenList {
        TweenTarget target;
        std::vector<std::shared_ptr<Tween>> tweens;
        /// Listed in `busy`.
        bool busy = false;
    };

    void AddTween(std::shared_ptr<Tween> tween);
    void Insert(std::shared_ptr<Tween> tween);
    void Step(float deltaTime);
    void StepList(TweenList& list, float deltaTime);
    void ClearKey(const void* key);
    std::size_t CountKey(const void* key) const;
    void PruneDeadLists();
    engine::Routine SequenceRoutine(std::vector<std::shared_ptr<Tween>> tweens);

    /// In the order objects were first animated.
    std::vector<TweenList> lists;
    std::unordered_map<const void*, std::size_t> listIndex;
    /// Indices of the lists that may hold tweens, so that a step passes over only those: a
    /// pool's thousands of idle objects cost nothing. Stepped in ascending order, as `lists`.
    std::vector<std::size_t> busy;
    bool busySorted = true;
    /// Tweens made during a step; they join their lists when it ends.
    std::vector<std::shared_ptr<Tween>> pending;
    bool stepping = false;
    /// Steps between two looks for the idle lists of destroyed objects.
    static constexpr int DEAD_LIST_CHECK_STEPS = 60;
    int stepsSinceDeadCheck = 0;
};

}  // namespace Vellum::Tweens
