/*
 * Launch activates the panel, plays its show animation and, unless displayTime is negative, adds a
 * timer component that calls Hide. The delay handle tracks that timer, and both Launch and Hide
 * drop it.
 */
#include "screens/TutoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/timing/Delayable.h"
#include "screens/AnimsHelper.h"

namespace hexfall {

void TutoUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
}

bool TutoUI::Displayed() const {
    return animsHelper && animsHelper->Displayed();
}

void TutoUI::Launch() {
    GetGameObject().SetActive(true);
    if (animsHelper) animsHelper->Show();
    // Drops the timer of an earlier launch: relaunched at 6 s with displayTime 10, the panel must
    // close at 16 s, not 10.
    ClearDelay();
    if (displayTime < 0.0f) return;
    Vellum::Delayable& hide = GetGameObject().AddComponent<Vellum::Delayable>();
    delay = engine::Handle<Vellum::Delayable>(&hide);
    engine::Handle<TutoUI> self(this);
    hide.StartWithDelay(
        displayTime,
        [self] {
            if (TutoUI* panel = self.Get()) {
                // The helper running this removes itself afterwards.
                panel->delay = {};
                panel->Hide();
            }
        },
        "tuto hide");
}

void TutoUI::Hide() {
    ClearDelay();
    if (animsHelper) animsHelper->Hide();
}

void TutoUI::ClearDelay() {
    Vellum::Delayable* pending = delay.Get();
    // Emptied before the early return, so no path leaves an old handle.
    delay = {};
    if (!pending) return;
    pending->ClearDelay();
    GetScene().Destroy(*pending);
}

}  // namespace hexfall
