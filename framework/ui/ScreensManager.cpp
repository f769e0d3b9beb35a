#include "framework/ui/ScreensManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UISystem.h"
#include "framework/tweens/TweenManager.h"

namespace Vellum::UI {

void ScreensManager::OnEnable() {
    // Stopping the stored routine before starting another keeps a single refresh loop per manager.
    StopRoutine(layoutRoutine);
    layoutRoutine = StartRoutine(RefreshLayoutRoutine());
}

void ScreensManager::OnDisable() {
    StopRoutine(layoutRoutine);
    layoutRoutine = {};
}

engine::Routine ScreensManager::RefreshLayoutRoutine() {
    for (;;) {
        // This wait is what suspends the endless loop; without it the routine would never give
        // control back.
        co_await engine::EndOfFrame{};
        if (auto* ui = GetScene().GetSystem<engine::ui::UISystem>()) ui->ForceUpdateCanvases();
    }
}

void ScreensManager::Init(engine::Transform* parent) {
    for (const std::string& name : screenTemplates) {
        engine::GameObject* copy = GetScene().Instantiate(name, parent);
        if (!copy) continue;  // the scene has logged the missing template
        BaseScreen* screen = copy->GetComponent<BaseScreen>();
        if (!screen) {
            engine::Log::Error("screen template \"{0}\" has no screen component", name);
            // The copy is already in the scene at this point, so skipping it without destroying it
            // would leave it under `parent`.
            GetScene().Destroy(*copy);
            continue;
        }
        copy->GetTransform().SetLocalScale(engine::Vec3::One());
        screen->EnsureAwake();
        // Dereferencing makes typeid yield the concrete screen class; the pointer itself would
        // give the same key for all screens.
        hashToScreen[std::type_index(typeid(*screen))] = screen;
        screen->Hide();
    }
}

BaseScreen* ScreensManager::Find(std::type_index type) const {
    // The match is on the exact class: asking for a base class does not find a screen derived from
    // it.
    auto it = hashToScreen.find(type);
    return it == hashToScreen.end() ? nullptr : it->second.GetLive();
}

BaseScreen* ScreensManager::GetScreen(const BaseScreen& like) const {
    return Find(typeid(like));
}

void ScreensManager::Display(BaseScreen* screen, bool additive, bool setCurrentScreen) {
    if (!screen || screen->IsDestroyed()) return;
    engine::Transform* parent = nullptr;
    if (BaseScreen* current = CurrentScreen(); current && !additive) {
        parent = &current->GetTransform();
        current->Hide();
    }
    screen->GetTransform().SetAsLastSibling();
    screen->Display(parent);
    // With A current, a plain Display(B) hides A and makes B current; if `setCurrentScreen` is
    // false, A is hidden but stays the current screen.
    if (setCurrentScreen) currentScreen = screen;
    OnScreenUpdated.Raise(*screen);
}

engine::RoutineHandle ScreensManager::CrossFade(BaseScreen* screen, float time) {
    if (!screen || screen->IsDestroyed()) return {};
    return StartRoutine(CrossFadeRoutine(screen, time));
}

engine::Routine ScreensManager::CrossFadeRoutine(engine::Handle<BaseScreen> screen, float time) {
    Tweens::TweenManager* tweens = Tweens::TweenManager::Instance(GetScene());
    engine::Handle<BaseScreen> old = currentScreen;
    if (BaseScreen* current = old.GetLive(); current && tweens) {
        BaseScreen& next = *screen.GetLive();
        tweens->ClearTweens(current->GetGameObject());
        tweens->DoLinearAlphaTween(current->GetGameObject(), 0.0f, time);
        next.Display(&current->GetTransform());
        tweens->ClearTweens(next.GetGameObject());
        tweens->DoLinearAlphaTween(next.GetGameObject(), 0.0f, 0.0f);
        tweens->DoLinearAlphaTween(next.GetGameObject(), 1.0f, time);
        co_await engine::WaitForSeconds{1.0f};
        if (BaseScreen* gone = old.GetLive()) gone->Hide();
    } else {
        screen.GetLive()->Display(nullptr);
    }
    BaseScreen* shown = screen.GetLive();
    if (!shown) co_return;  // destroyed during the fade
    OnScreenUpdated.Raise(*shown);
    currentScreen = shown;
}

bool ScreensManager::AreScreensOfSameType(const BaseScreen& left, const BaseScreen& right) {
    return std::type_index(typeid(left)) == std::type_index(typeid(right));
}

void ScreensManager::LaunchScreenUpdated(BaseScreen& screen) {
    OnScreenUpdated.Raise(screen);
}

}  // namespace Vellum::UI
