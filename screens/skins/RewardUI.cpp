/*
 * Keeps an item's lock, progress bar and badge in step with one achievement. SetLinkedAchievement
 * subscribes to it and copies its present state; later progress events refill the bar, and
 * completion hides the bar, calls the subclass's Unlock and raises the NEW badge.
 */
#include "screens/skins/RewardUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "achievements/Achievement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hexfall {

std::string ProgressText(const Achievement& a) {
    return a.ProgressLabel();
}

void RewardUI::SetLinkedAchievement(Achievement* achievement) {
    // Relinking ends the old subscriptions first, so one item never follows two achievements. A
    // null link stops there and leaves the lock and bar as they were.
    progressed.Unsubscribe();
    achieved.Unsubscribe();
    linkedAchievement = achievement;
    if (!achievement) return;
    achieved = achievement->OnAchieved.Subscribe(
        [this](Achievement* a) { LinkedAchievementOnAchieved(a); });
    progressed = achievement->OnProgressed.Subscribe(
        [this](Achievement* a) { LinkedAchievementOnProgressed(a); });
    // Events report only later changes, so the present progress is drawn by hand once.
    LinkedAchievementOnProgressed(achievement);
    isLocked = !achievement->Achieved();
    ShowProgressBar(isLocked);
}

void RewardUI::SetNotification(NotificationType type) {
    notificationType = type;
    if (notification) notification->SetActive(type != NotificationType::NONE);
    // NONE is -1 and would become a huge index in the cast below, so it has to leave here.
    if (type == NotificationType::NONE || !notificationTypeIcon) return;
    const auto index = static_cast<std::size_t>(type);
    if (index < notificationTypeSprites.size())
        notificationTypeIcon->SetSprite(notificationTypeSprites[index]);
}

void RewardUI::ShowProgressBar(bool shown) {
    if (progressBar) progressBar->SetActive(shown);
}

void RewardUI::LinkedAchievementOnProgressed(Achievement* a) {
    if (!a) return;
    if (progressBarFill) {
        progressBarFill->SetFillAmount(a->ProgressFill());
    }
    if (progressBarText) progressBarText->SetText(a->ShortProgressLabel());
}

void RewardUI::LinkedAchievementOnAchieved(Achievement* a) {
    (void)a;
    ShowProgressBar(false);
    Unlock();
    // Comes after Unlock, so NEW is the badge that stays whatever Unlock does to it.
    SetNotification(NotificationType::NEW);
}

void RewardUI::OnDestroy() {
    progressed.Unsubscribe();
    achieved.Unsubscribe();
}

}  // namespace hexfall
