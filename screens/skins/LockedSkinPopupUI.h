#pragma once
// The popup of a locked skin: its name, the achievement that unlocks it with its progress, and a
// play button that works toward it (a game, or a rewarded video for the video achievements).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Picture.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class Achievement;
class AdsManager;
class AnimsHelper;
class GameManager;
class MenuButton;
class SkinsPanelUI;
class UIManager;

class LockedSkinPopupUI : public engine::Component {
    VELLUM_DEPENDENCIES(LockedSkinPopupUI, engine::Component)
public:
    // --- Scene data.
    engine::ui::Text* title = nullptr;
    engine::ui::Text* desc = nullptr;
    /// Slot of the reward picture.
    engine::Transform* image = nullptr;
    engine::ui::Image* progressFill = nullptr;
    engine::ui::Text* progressText = nullptr;
    /// The progress bar with its text, set below the description as the text measures.
    engine::Transform* progressGroup = nullptr;
    /// Card units: the description's top edge (from the card's top), its room at most, the
    /// gap to the progress group and that group's height.
    float descTop = -627.0f;
    float descMaxHeight = 170.0f;
    float descGap = 24.0f;
    float progressHeight = 100.0f;

    /// Sizes the description to its text (smaller type, to 80 %, when it would not fit) and
    /// puts the progress group under it.
    void LayOut();
    MenuButton* playButton = nullptr;
    engine::ui::Image* playButtonImage = nullptr;

    hexfall::UIManager* UIManager() const { return uiManager; }
    void SetUIManager(hexfall::UIManager* v) { uiManager = v; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }
    /// The skins panel, which makes the reward pictures.
    SkinsPanelUI* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinsPanelUI* v) { skinsUI = v; }

    /// Shows the popup for `a`, following its progress while shown.
    void Display(Achievement* a);
    void Hide();
    bool Displayed() const;
    Achievement* Shown() const { return achievement; }
    /// The play button's click.
    void PlayClicked();

    void Awake() override;
    void Start() override;

private:
    void AchievementOnProgressed(Achievement* a);

    hexfall::UIManager* uiManager = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    hexfall::AdsManager* adsManager = nullptr;
    SkinsPanelUI* skinsUI = nullptr;
    AnimsHelper* animsHelper = nullptr;
    /// The description's type size as built; LayOut shrinks from it.
    float descFontSize = 0.0f;
    Achievement* achievement = nullptr;
    engine::Picture initialSprite;
    engine::ScopedSubscription progressed;
    engine::ScopedSubscription achieved;
    engine::ScopedSubscription playClicked;
};

}  // namespace hexfall
