/*
 * Ties the panel's controls to the settings keeper and holds no copy of the values. A slider move
 * or a click goes through Edit to the keeper; the keeper's OnChanged brings the new settings back
 * to Show, which redraws the controls. The panel's own state is whether it is open, and edits made
 * while it is closed are dropped.
 */
#include "screens/SettingsUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/settings/SettingsKeeper.h"
#include "screens/AnimsHelper.h"

namespace hexfall {

// A code not listed here reads AUTOMATIC, so a language added to the list needs its own line too.
std::string SettingsUI::LanguageName(const std::string& code) {
    if (code == "en") return "English";
    if (code == "fr") return "Français";
    if (code == "de") return "Deutsch";
    if (code == "es") return "Español";
    return "AUTOMATIC";
}

void SettingsUI::Start() {
    // The online switch is not part of this test because it is optional: its button and its label
    // are each tested where they are used.
    if (!keeper || !animsHelper || !music || !effects || !closeButton || !shake.button ||
        !marks.button || !boosterSide.button || !language.button) {
        engine::Log::Error("SettingsUI: the panel is missing its keeper, its animations or a "
                           "control; it stays closed");
        SetEnabled(false);
        return;
    }
    // Labels are refreshed from here and not in the click handlers, so a change made outside the
    // panel shows as well.
    subscriptions.emplace_back(
        keeper->OnChanged.Subscribe([this](const PlayerSettings& s) { Show(s); }));
    subscriptions.emplace_back(music->OnValueChanged.Subscribe(
        [this](float v) { Edit([v](PlayerSettings& s) { s.musicVolume = v; }); }));
    subscriptions.emplace_back(effects->OnValueChanged.Subscribe(
        [this](float v) { Edit([v](PlayerSettings& s) { s.effectsVolume = v; }); }));
    subscriptions.emplace_back(shake.button->OnClick.Subscribe(
        [this] { Edit([](PlayerSettings& s) { s.screenShake = !s.screenShake; }); }));
    subscriptions.emplace_back(marks.button->OnClick.Subscribe(
        [this] { Edit([](PlayerSettings& s) { s.shapeMarks = !s.shapeMarks; }); }));
    subscriptions.emplace_back(boosterSide.button->OnClick.Subscribe([this] {
        Edit([](PlayerSettings& s) {
            s.boosterSide =
                s.boosterSide == BoosterSide::LEFT ? BoosterSide::RIGHT : BoosterSide::LEFT;
        });
    }));
    subscriptions.emplace_back(language.button->OnClick.Subscribe([this] {
        Edit([this](PlayerSettings& s) {
            // Steps to the next code and wraps round: with the default list, "de" gives "es", and
            // "es", the last, gives the first entry. A saved code that is not in the list also
            // restarts at the first. The list must not be empty.
            auto at = std::find(languages.begin(), languages.end(), s.language);
            s.language = at == languages.end() || at + 1 == languages.end() ? languages.front()
                                                                             : *(at + 1);
        });
    }));
    if (online.button)
        subscriptions.emplace_back(online.button->OnClick.Subscribe([this] {
            // Asked at each click, so a server that becomes known later enables the switch without
            // a new subscription.
            if (HasServer(keeper->Current()))
                Edit([](PlayerSettings& s) { s.onlineScores = !s.onlineScores; });
        }));
    subscriptions.emplace_back(closeButton->OnClick.Subscribe([this] { Close(); }));
    Show(keeper->Current());
}

template <class F>
void SettingsUI::Edit(F edit) {
    if (!open || !keeper) return;
    PlayerSettings s = keeper->Current();
    edit(s);
    keeper->Change(s);
}

void SettingsUI::Show(const PlayerSettings& s) {
    // The sliders' change events feed Edit, so a notifying call here would send the value straight
    // back to the keeper.
    music->SetValueWithoutNotify(s.musicVolume);
    effects->SetValueWithoutNotify(s.effectsVolume);
    shake.state->SetText(s.screenShake ? "ON" : "OFF");
    marks.state->SetText(s.shapeMarks ? "ON" : "OFF");
    boosterSide.state->SetText(s.boosterSide == BoosterSide::LEFT ? "LEFT" : "RIGHT");
    language.state->SetText(LanguageName(s.language));
    if (online.state)
        online.state->SetText(!HasServer(s) ? "NO SERVER" : s.onlineScores ? "ON" : "OFF");
}

bool SettingsUI::HasServer(const PlayerSettings& s) const {
    return serverKnown || !s.server.empty();
}

void SettingsUI::Open() {
    if (!keeper || !animsHelper) return;
    open = true;
    // Refreshed before the animation starts, so the panel appears with current values.
    Show(keeper->Current());
    animsHelper->Show();
}

void SettingsUI::Close() {
    // Keeps OnClosed to one raise per opening; the flag is cleared first, so listeners already see
    // the panel as closed.
    if (!open) return;
    open = false;
    if (animsHelper) animsHelper->Hide();
    OnClosed.Raise();
}

bool SettingsUI::Displayed() const {
    return open;
}

}  // namespace hexfall
