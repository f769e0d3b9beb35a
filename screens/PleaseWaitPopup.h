#pragma once
// "Please wait" with cycling dots while a rewarded video is on its way; it closes when the
// video shows and ends, when it will not show, or after a time-out.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"

namespace engine::ui {
class Text;
}
namespace Vellum {
class Delayable;
}

namespace hexfall {

class AdsManager;

class PleaseWaitPopup : public engine::Component {
    VELLUM_DEPENDENCIES(PleaseWaitPopup, engine::Component)

public:
    static constexpr float FADE_TIME = 0.1f;
    static constexpr float DOTS_INTERVAL = 0.2f;

    /// Seconds the popup waits for the video before it closes by itself.
    float timeout = 3.0f;
    engine::ui::Text* text = nullptr;

    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    void Close();
    bool Displayed() const { return displayed; }

    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void CancelTimeout();
    engine::Routine PleaseWaitRoutine();

    hexfall::AdsManager* adsManager = nullptr;
    engine::Handle<Vellum::Delayable> delay;
    engine::RoutineHandle pleaseWaitRoutine;
    bool displayed = false;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
