/*
 * Runs a delayed routine that switches the layout group off and, at the end of the frame, on
 * again; OnEnable and outside callers both start it through Use.
 */
#include "debug/DebugUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace hexfall {

namespace {
constexpr float REFRESH_DELAY = 0.5f;
}

void DebugUI::OnEnable() {
    Use();
}

void DebugUI::Use() {
    // An object inactive in the hierarchy starts no routine; its next OnEnable will.
    if (!GetGameObject().ActiveInHierarchy()) return;
    StartRoutine(Refresh());
}

engine::Routine DebugUI::Refresh() {
    if (!element) element = GetGameObject().GetComponent<engine::ui::HorizontalLayoutGroup>();
    co_await engine::WaitForSeconds{REFRESH_DELAY};
    if (!element) co_return;
    element->SetEnabled(false);
    co_await engine::EndOfFrame{};
    element->SetEnabled(true);
}

}  // namespace hexfall
