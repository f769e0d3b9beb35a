#pragma once
// Makes one instance of every screen template under a parent, hides them all, then shows one
// screen at a time (or one over another), switching at once or by cross-fading their opacity.
// Screens are told apart by class: one instance per screen class. While enabled it also lays
// the canvases out again at the end of every frame, so that screens changed during the frame
// are drawn and hit-tested with their final layout.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "framework/ui/BaseScreen.h"

namespace engine {
class Transform;
}

namespace Vellum::UI {

class ScreensManager : public engine::Component {
public:
    using ScreenManagerDelegate = std::function<void(BaseScreen&)>;

    /// Names of the scene templates of the screens, set when the scene is built.
    std::vector<std::string> screenTemplates;

    void OnEnable() override;
    void OnDisable() override;

    /// Copies every template under `parent`, in order, and hides each copy. A later template of
    /// an already seen screen class replaces the earlier one. Templates that are missing or
    /// carry no screen are logged and skipped.
    void Init(engine::Transform* parent);

    /// The instance of `like`'s class, or null.
    BaseScreen* GetScreen(const BaseScreen& like) const;
    template <class T>
    T* GetScreen() const {
        return static_cast<T*>(Find(typeid(T)));
    }

    /// Shows `screen` on top of its siblings. Unless `additive`, the current screen is hidden
    /// first. With `setCurrentScreen` it becomes the current screen. Raises OnScreenUpdated.
    void Display(BaseScreen* screen, bool additive = false, bool setCurrentScreen = true);
    template <class T>
    void Display(bool additive = false, bool setCurrentScreen = true) {
        Display(GetScreen<T>(), additive, setCurrentScreen);
    }
    /// Fades the current screen out and `screen` in over `time` seconds; the old screen is
    /// hidden and `screen` becomes current 1 s after the start, whatever `time` is.
    engine::RoutineHandle CrossFade(BaseScreen* screen, float time = 1.0f);

    static bool AreScreensOfSameType(const BaseScreen& left, const BaseScreen& right);
    void LaunchScreenUpdated(BaseScreen& screen);

    BaseScreen* CurrentScreen() const { return currentScreen.GetLive(); }
    std::size_t ScreenCount() const { return hashToScreen.size(); }

    /// Raised with the screen just displayed (at the end of a cross-fade for cross-fades).
    engine::Event<BaseScreen&> OnScreenUpdated;

private:
    BaseScreen* Find(std::type_index type) const;
    engine::Routine RefreshLayoutRoutine();
    engine::Routine CrossFadeRoutine(engine::Handle<BaseScreen> screen, float time);

    std::unordered_map<std::type_index, engine::Handle<BaseScreen>> hashToScreen;
    engine::Handle<BaseScreen> currentScreen;
    engine::RoutineHandle layoutRoutine;
};

}  // namespace Vellum::UI
