#pragma once
// Base of a skins panel item: the progress of the achievement that unlocks it, and its badge.
// An item linked to an achievement is locked exactly while the achievement is not achieved.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Picture.h"
#include "screens/skins/NotificationType.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class Achievement;

class RewardUI : public engine::Component {
public:
    // --- Template parts (scene data).
    /// Shown while the item is locked.
    engine::GameObject* progressBar = nullptr;
    engine::ui::Image* progressBarFill = nullptr;
    engine::ui::Text* progressBarText = nullptr;
    engine::GameObject* notification = nullptr;
    engine::ui::Image* notificationTypeIcon = nullptr;
    /// Badge pictures by NotificationType (NEW, EQUIPED).
    std::vector<engine::Picture> notificationTypeSprites;

    Achievement* LinkedAchievement() const { return linkedAchievement; }
    /// Links the achievement that unlocks this skin: follows its progress and locks the item
    /// until it is achieved.
    void SetLinkedAchievement(Achievement* achievement);
    bool IsLocked() const { return isLocked; }
    void SetNotification(NotificationType type);
    void ClearNotification() { SetNotification(NotificationType::NONE); }
    /// The badge shown now, NONE when hidden.
    NotificationType Notification() const { return notificationType; }

    virtual std::string SkinName() const = 0;
    /// The picture that may follow the theme (a ball's icon); none for themes.
    virtual engine::ui::Image* SkinnableImage() const { return nullptr; }
    virtual void SetAlphaImage(float f) = 0;
    virtual void SetAsThumbnail() = 0;
    virtual void Unlock() = 0;

    void OnDestroy() override;

protected:
    void ShowProgressBar(bool shown);
    void LinkedAchievementOnProgressed(Achievement* a);
    void LinkedAchievementOnAchieved(Achievement* a);

    Achievement* linkedAchievement = nullptr;
    bool isLocked = false;
    NotificationType notificationType = NotificationType::NONE;
    engine::ScopedSubscription progressed;
    engine::ScopedSubscription achieved;
};

/// The "{0} / {1}" progress text of an achievement.
std::string ProgressText(const Achievement& a);

}  // namespace hexfall
