/*
 * Keeps the home screen's daily status line and the in-game tag in step with the daily challenge.
 * Start subscribes to its changes and Update polls it on frames; both end in Refresh, which
 * remembers the seconds it drew so that Update redraws only when they differ.
 */
#include "screens/DailyPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/DailyChallenge.h"
#include "screens/HomeUI.h"

namespace hexfall {

void DailyPanel::Start() {
    if (!daily || !home) {
        engine::Log::Error("daily panel: no {0}; the daily button does nothing",
                           daily ? "home screen" : "daily challenge");
        return;
    }
    if (button) subscriptions.emplace_back(button->OnClick.Subscribe([this] { home->TapDaily(); }));
    subscriptions.emplace_back(daily->OnChanged.Subscribe([this] { Refresh(); }));
    Refresh();
}

void DailyPanel::OnDestroy() {
    subscriptions.clear();
}

std::string DailyPanel::StatusLine() const {
    if (!daily) return {};
    const long left = daily->SecondsUntilNext();
    // With 3725 seconds left, the parts are 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5,
    // giving NEXT 1:02:05.
    const std::string next =
        fmt::format("NEXT {0}:{1:02}:{2:02}", left / 3600, left / 60 % 60, left % 60);
    const auto* result = daily->TodayResult();
    const std::string today =
        result ? fmt::format("TODAY WAVE {0}", result->wave) : std::string("NEW TODAY");
    return fmt::format("{0}  ·  STREAK {1}  ·  {2}", today, daily->Streak(), next);
}

void DailyPanel::Refresh() {
    shownSeconds = daily ? daily->SecondsUntilNext() : -1;
    if (statusText) statusText->SetText(StatusLine());
}

void DailyPanel::Update() {
    if (!daily) return;
    // The countdown runs on frame time; the calendar is read again when home shows.
    if (daily->SecondsUntilNext() != shownSeconds) Refresh();
    const bool playing = daily->Playing();
    if (playing == tagShown || !playTag) return;
    // The text is chosen only as the tag goes up, so a result stored while the game is still
    // running does not turn DAILY into PRACTICE.
    tagShown = playing;
    if (playing && playTagText)
        playTagText->SetText(daily->TodayResult() ? "DAILY · PRACTICE" : "DAILY");
    playTag->SetActive(playing);
}

}  // namespace hexfall
