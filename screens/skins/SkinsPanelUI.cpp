/*
 * Loads the themes and balls, builds an item for each and keeps one of each kind equipped.
 * Start-up reads the saved ids, subscribes, waits for the end of the frame, links achievements and
 * only then equips, because linking decides which items are locked. A selection goes through
 * SelectTheme or SelectBall, which updates the equipped pointer and the profile, then through the
 * item's Equip, which comes back to ApplyTheme or ApplyBall to write the skin selection. The same
 * class opens and closes the panel, switches its tabs, refreshes badges and the counter, and
 * supplies reward pictures to the popup.
 */
#include "screens/skins/SkinsPanelUI.h"

#include <fmt/core.h>

#include "achievements/AchievementManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"
#include "screens/UIManager.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/ThemeUI.h"
#include "services/ads/AdsManager.h"
#include "skins/SkinSelection.h"
#include "skins/SkinnableObject.h"

namespace hexfall {

void SkinsPanelUI::DeclareDependencies(Vellum::IOC::SlotList<SkinsPanelUI>& slots) {
    slots.Property(&SkinsPanelUI::SetGameManager);
    slots.Property(&SkinsPanelUI::SetUIManager);
    slots.Property(&SkinsPanelUI::SetProfile);
    slots.Property(&SkinsPanelUI::SetAchievementsManager);
    slots.Property(&SkinsPanelUI::SetAdsManager);
    slots.Property(&SkinsPanelUI::SetSkinSelection);
}

const Theme* SkinsPanelUI::CurrentTheme() const {
    return equipedTheme ? equipedTheme->Theme() : nullptr;
}

const Ball* SkinsPanelUI::CurrentBall() const {
    return equipedBall ? equipedBall->Ball() : nullptr;
}

void SkinsPanelUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
}

void SkinsPanelUI::Start() {
    StartRoutine(StartUp());
}

engine::Routine SkinsPanelUI::StartUp() {
    // The lists must exist before the links and look-ups below, which search them.
    LoadSkins();
    if (profile) {
        // Read before anything is equipped, since SelectTheme and SelectBall overwrite these ids
        // in the profile. Without a profile both stay 0.
        savedTheme = profile->Data().themeId;
        savedBall = profile->Data().ballId;
    }
    SetBadge(themeNotification, false);
    SetBadge(ballNotification, false);
    if (closeButton)
        subscriptions.emplace_back(closeButton->OnClick.Subscribe([this] {
            if (uiManager) uiManager->HideSkinsMenu();
        }));
    if (uiManager) {
        subscriptions.emplace_back(
            uiManager->OnSkinPanelShown.Subscribe([this] { ShowSkinsPanel(); }));
        subscriptions.emplace_back(
            uiManager->OnSkinPanelHidden.Subscribe([this] { HideSkinsPanel(); }));
    }
    if (achievementsManager)
        subscriptions.emplace_back(
            achievementsManager->OnEquiped.Subscribe([this](Achievement::REWARD_TYPE type, int id) {
                AchievementsManagerOnEquiped(type, id);
            }));
    // Every listener subscribes and the registry registers its achievements during this frame;
    // their items then lock until they are achieved.
    co_await engine::EndOfFrame{};
    if (achievementsManager)
        for (const auto& a : achievementsManager->achievements) LinkAchievement(a.get());
    // FindTheme falls back to the first item when the saved id is unknown, and StartItem then
    // swaps a locked item for an unlocked one. With no themes at all the result is null, which
    // SelectTheme ignores.
    SelectTheme(StartItem(FindTheme(savedTheme), themeList));
    for (ThemeUI* item : themeList) {
        item->SetAlphaImage(item->IsLocked() ? LOCKED_ALPHA : UNLOCKED_ALPHA);
        // The equipped item is left out so that Unequip doesn't undo the selection just made, and
        // so that it gets no NEW mark.
        if (item == equipedTheme) continue;
        item->Unequip();
        if (item->Theme() && profile &&
            profile->Data().GetThemeState(item->Theme()->id) == SKIN_STATE::NEW)
            item->SetAsNew();
    }
    SelectBall(StartItem(FindBall(savedBall), ballList));
    for (BallUI* item : ballList) {
        if (item == equipedBall) continue;
        item->Unequip();
        if (item->Ball() && profile &&
            profile->Data().GetBallState(item->Ball()->id) == SKIN_STATE::NEW)
            item->SetAsNew();
    }
    started = true;
    // Counted after linking; before that, items still to be earned would not yet be locked by
    // their achievements.
    UpdateTotalSkins();
    // Last step of start-up: the panel stays inactive until ShowSkinsPanel activates it again.
    GetGameObject().SetActive(false);
}

template <class Item>
Item* SkinsPanelUI::StartItem(Item* saved, const std::vector<Item*>& list) const {
    // A null passes straight through, as does an unlocked item. Otherwise the first unlocked item
    // in list order wins, and when all are locked the saved one is returned after all.
    if (!saved || !saved->IsLocked()) return saved;
    // A saved skin that is locked now (its achievement no longer in the profile) would open its
    // popup at start and leave the game unpainted.
    for (Item* item : list) {
        if (!item->IsLocked()) {
            engine::Log::Warning("skins: saved {0} is locked; {1} is equipped instead",
                                 saved->SkinName(), item->SkinName());
            return item;
        }
    }
    return saved;
}

// Skins already placed in the vectors come before the loaded ones, so they win when ids clash and
// supply the first item that FindTheme and FindBall fall back to. Each skin sits behind a
// unique_ptr, so its address holds while the vector grows.
void SkinsPanelUI::LoadSkins() {
    if (assets) {
        LoadFolder(THEMES_FOLDER, true);
        LoadFolder(BALLS_FOLDER, false);
    }
    for (const auto& t : themes) themeList.push_back(MakeThemeItem(*t, themesParent, true));
    for (const auto& b : balls) ballList.push_back(MakeBallItem(*b, ballsParent, true));
}

// A folder that can't be read is logged and adds nothing; a bad file costs only itself, and the
// loop goes on with the next.
void SkinsPanelUI::LoadFolder(const char* folder, bool themesFolder) {
    engine::Result<std::vector<engine::JsonAsset>> files = assets->LoadJsonFolder(folder);
    if (!files) {
        engine::Log::Error("skins: {0}", files.Error());
        return;
    }
    for (const engine::JsonAsset& file : files.Value()) {
        if (!file.json) continue;  // the loader has logged what is wrong with it
        if (themesFolder) {
            engine::Result<Theme> t = Theme::FromJson(file.json.Value(), file.name);
            if (!t) {
                engine::Log::Error("skins: {0}", t.Error());
                continue;
            }
            // Look-ups stop at the first match, so a second theme with the same id could never be
            // found by id. The earlier one keeps the id: if two files both say 4, the one read
            // first stays.
            bool taken = false;
            for (const auto& other : themes) taken = taken || other->id == t.Value().id;
            if (taken) {
                engine::Log::Error("skins: {0}: theme id {1} is taken; left out", file.name,
                                   t.Value().id);
                continue;
            }
            themes.push_back(std::make_unique<Theme>(std::move(t).Value()));
        } else {
            engine::Result<Ball> b = Ball::FromJson(file.json.Value(), file.name);
            if (!b) {
                engine::Log::Error("skins: {0}", b.Error());
                continue;
            }
            // Ball ids are checked against balls only; a theme and a ball may share a number, as
            // each kind has its own list and its own profile field.
            bool taken = false;
            for (const auto& other : balls) taken = taken || other->id == b.Value().id;
            if (taken) {
                engine::Log::Error("skins: {0}: ball id {1} is taken; left out", file.name,
                                   b.Value().id);
                continue;
            }
            balls.push_back(std::make_unique<Ball>(std::move(b).Value()));
        }
    }
}

ThemeUI* SkinsPanelUI::MakeThemeItem(const Theme& t, engine::Transform* parent, bool updateState) {
    engine::Scene& scene = GetScene();
    // Without a template name, or when instantiating gives nothing, a bare object takes its place.
    // The item component is likewise added only if the object lacks one, so the code below can
    // count on having both.
    engine::GameObject* object =
        themeItemTemplate.empty() ? nullptr : scene.Instantiate(themeItemTemplate, parent);
    if (!object) object = &scene.CreateObject(fmt::format("Theme {0}", t.id), parent);
    ThemeUI* item = object->GetComponent<ThemeUI>();
    if (!item) item = &object->AddComponent<ThemeUI>();
    // The panel pointer is set before Init, so it is already there while the item sets itself up.
    item->panel = this;
    item->Init(t, updateState);
    return item;
}

BallUI* SkinsPanelUI::MakeBallItem(const Ball& b, engine::Transform* parent, bool updateState) {
    engine::Scene& scene = GetScene();
    engine::GameObject* object =
        ballItemTemplate.empty() ? nullptr : scene.Instantiate(ballItemTemplate, parent);
    if (!object) object = &scene.CreateObject(fmt::format("Ball {0}", b.id), parent);
    BallUI* item = object->GetComponent<BallUI>();
    if (!item) item = &object->AddComponent<BallUI>();
    item->panel = this;
    item->Init(b, updateState);
    return item;
}

// The fallback to the first item suits start-up, where something has to be equipped. EquipTheme
// searches by itself because an unknown id must not equip a different skin.
ThemeUI* SkinsPanelUI::FindTheme(int i) const {
    for (ThemeUI* item : themeList)
        if (item->Theme() && item->Theme()->id == i) return item;
    return themeList.empty() ? nullptr : themeList.front();
}

BallUI* SkinsPanelUI::FindBall(int i) const {
    for (BallUI* item : ballList)
        if (item->Ball() && item->Ball()->id == i) return item;
    return ballList.empty() ? nullptr : ballList.front();
}

// With theme 3 equipped and an unlocked theme 5 selected, 3 is unequipped, the pointer moves to 5,
// id 5 is saved and 5 is equipped. For a locked theme the pointer and the profile stay untouched
// and only its Equip runs.
void SkinsPanelUI::SelectTheme(ThemeUI* s) {
    if (!s) return;
    if (!s->IsLocked()) {
        if (equipedTheme && equipedTheme != s) equipedTheme->Unequip();
        // Must be set before Equip below: the item ends its Equip in ApplyTheme, whose
        // RecolorButtons reads the colours through this pointer.
        equipedTheme = s;
        if (profile && s->Theme()) {
            profile->Data().themeId = s->Theme()->id;
            profile->Save();
        }
    }
    s->Equip();
}

// Works as SelectTheme does, on the ball pointer and the ball id. Choosing the ball that is
// already equipped skips Unequip but saves and equips again.
void SkinsPanelUI::SelectBall(BallUI* s) {
    if (!s) return;
    if (!s->IsLocked()) {
        if (equipedBall && equipedBall != s) equipedBall->Unequip();
        equipedBall = s;
        if (profile && s->Ball()) {
            profile->Data().ballId = s->Ball()->id;
            profile->Save();
        }
    }
    s->Equip();
}

void SkinsPanelUI::ApplyTheme(const Theme& t) {
    if (skinSelection) skinSelection->SelectTheme(t);
    // The tab buttons take their colours from the equipped theme, so they follow each theme
    // change. A ball has no say in them, so ApplyBall skips this.
    RecolorButtons();
}

void SkinsPanelUI::ApplyBall(const Ball& b) {
    if (skinSelection) skinSelection->SelectBall(b);
}

void SkinsPanelUI::EquipTheme(int themeId) {
    for (ThemeUI* item : themeList) {
        if (item->Theme() && item->Theme()->id == themeId) {
            item->Equip();
            SelectTheme(item);
            return;
        }
    }
}

void SkinsPanelUI::EquipBall(int ballId) {
    for (BallUI* item : ballList) {
        if (item->Ball() && item->Ball()->id == ballId) {
            item->Equip();
            SelectBall(item);
            return;
        }
    }
}

// The item is unlocked and its id saved, but equipedTheme is not moved here; the saved id is what
// StartUp reads the next time it runs.
void SkinsPanelUI::UnlockTheme(int themeId) {
    for (ThemeUI* item : themeList) {
        if (!item->Theme() || item->Theme()->id != themeId) continue;
        item->Unlock();
        if (profile) {
            profile->Data().themeId = themeId;
            profile->Save();
        }
        return;
    }
}

void SkinsPanelUI::UnlockBall(int ballId) {
    for (BallUI* item : ballList) {
        if (!item->Ball() || item->Ball()->id != ballId) continue;
        item->Unlock();
        if (profile) {
            profile->Data().ballId = ballId;
            profile->Save();
        }
        return;
    }
}

// Searches the skin data rather than the items. The clone is not added to themeList, so it stays
// out of the counter, the look-ups and the equip loops.
ThemeUI* SkinsPanelUI::GetThemeUIClone(int id) {
    for (const auto& t : themes) {
        if (t->id != id) continue;
        // A picture, not an item of the panel: a click on it selects nothing.
        ThemeUI* clone = MakeThemeItem(*t, nullptr, false);
        clone->panel = nullptr;
        return clone;
    }
    return nullptr;
}

BallUI* SkinsPanelUI::GetBallUIClone(int id) {
    for (const auto& b : balls) {
        if (b->id != id) continue;
        BallUI* clone = MakeBallItem(*b, nullptr, false);
        clone->panel = nullptr;
        return clone;
    }
    return nullptr;
}

// The subscriptions are made even if no item matches the reward. A reward type other than THEME is
// handled as a ball, here as well as in LinkItem.
void SkinsPanelUI::LinkAchievement(Achievement* achievement) {
    if (!achievement) return;
    subscriptions.emplace_back(
        achievement->OnEquipReward.Subscribe([this](Achievement::REWARD_TYPE type, int id) {
            if (type == Achievement::REWARD_TYPE::THEME)
                EquipTheme(id);
            else
                EquipBall(id);
        }));
    // After the item's own unlock (it subscribed when linked, below): a skin won while the
    // panel is open (a video watched from its popup) counts at once.
    LinkItem(achievement);
    subscriptions.emplace_back(
        achievement->OnAchieved.Subscribe([this](Achievement*) { UpdateTotalSkins(); }));
}

// Expects a non-null achievement, which LinkAchievement has checked. The first item with the
// reward's id gets it, and without a match nothing is linked.
void SkinsPanelUI::LinkItem(Achievement* achievement) {
    if (achievement->rewardType == Achievement::REWARD_TYPE::THEME) {
        for (ThemeUI* item : themeList) {
            if (item->Theme() && item->Theme()->id == achievement->unlockId) {
                item->SetLinkedAchievement(achievement);
                return;
            }
        }
    } else {
        for (BallUI* item : ballList) {
            if (item->Ball() && item->Ball()->id == achievement->unlockId) {
                item->SetLinkedAchievement(achievement);
                return;
            }
        }
    }
}

RewardUI* SkinsPanelUI::RewardGraphic(const Achievement& achievement) {
    // The index operator adds an empty handle for an achievement seen for the first time. GetLive
    // gives null for that one and for a picture destroyed since, so both cases build a new picture
    // below.
    engine::Handle<RewardUI>& cached = rewardGraphics[&achievement];
    if (RewardUI* live = cached.GetLive()) return live;
    RewardUI* made = achievement.rewardType == Achievement::REWARD_TYPE::THEME
                         ? static_cast<RewardUI*>(GetThemeUIClone(achievement.unlockId))
                         : static_cast<RewardUI*>(GetBallUIClone(achievement.unlockId));
    // A null result is stored too, but since it is not live the next call tries again.
    cached = made;
    return made;
}

void SkinsPanelUI::AttachGraphicTo(const Achievement& achievement, engine::Transform& attachTo,
                                   bool skinColor) {
    // Earlier pictures are switched off, not destroyed, because rewardGraphics hands the same
    // objects out again. If the wanted picture is among them, it is switched back on below.
    for (engine::Transform* child : attachTo.Children()) {
        if (child->GetGameObject().GetComponent<RewardUI>())
            child->GetGameObject().SetActive(false);
    }
    RewardUI* reward = RewardGraphic(achievement);
    if (!reward) return;
    if (skinColor) {
        // The picture is reused between popups, so the check keeps a second SkinnableObject from
        // being added each time it is shown. Items without a skinnable image, such as themes, skip
        // this step.
        if (engine::ui::Image* image = reward->SkinnableImage();
            image && !image->GetGameObject().GetComponent<SkinnableObject>()) {
            auto& skinnable = image->GetGameObject().AddComponent<SkinnableObject>();
            skinnable.image = image;
            skinnable.colorType = ColorType::COLOR_TEXT;
            skinnable.EquipTheme();
        }
    }
    reward->ClearNotification();
    engine::GameObject& object = reward->GetGameObject();
    object.SetActive(true);
    reward->SetAsThumbnail();
    engine::Transform& t = object.GetTransform();
    t.SetParent(&attachTo, false);
    // The picture may come from another slot, so scale and position are reset after the new parent
    // is set.
    t.SetLocalScale(engine::Vec3::One());
    t.SetLocalPosition({});
}

// An item without a linked achievement passes null, for which Display opens nothing.
void SkinsPanelUI::ShowLockedPopup(RewardUI* rewardUI) {
    if (lockedSkinPopup && rewardUI) lockedSkinPopup->Display(rewardUI->LinkedAchievement());
}

void SkinsPanelUI::HidePopUp() {
    if (lockedSkinPopup) lockedSkinPopup->Hide();
}

void SkinsPanelUI::ShowSkinsPanel() {
    if (animsHelper) animsHelper->WillDisplay();
    // The object is off after start-up, so it is activated before ShowRoutine is started on it.
    GetGameObject().SetActive(true);
    shown = true;
    if (adsManager) {
        adsManager->HideBanner();
        // Both video placements are checked as the panel opens, ahead of a popup that may offer
        // one.
        adsManager->CheckAdAvailable(AdsManager::LocationList::unlock_ball_iv);
        adsManager->CheckAdAvailable(AdsManager::LocationList::unlock_theme_iv);
    }
    StartRoutine(ShowRoutine());
}

engine::Routine SkinsPanelUI::ShowRoutine() {
    co_await engine::WaitForSeconds{SHOW_WAIT};
    if (animsHelper) animsHelper->Show();
    if (closeButtonAnimator) closeButtonAnimator->SetBool(b_SHOWN, true);
    ChangePanel();
    RecolorButtons();
    // ChangePanel refreshes only the open tab's badge; these two calls cover both, since
    // HideSkinsPanel turned both off.
    RefreshBallBadge();
    RefreshThemeBadge();
    // Skins won since the last look count at once.
    UpdateTotalSkins();
}

// Both lists are told to hide, whichever tab is open. selectedCategory is kept, so the next
// opening shows the same tab.
void SkinsPanelUI::HideSkinsPanel() {
    shown = false;
    if (animsHelper) animsHelper->Hide();
    if (closeButtonAnimator) closeButtonAnimator->SetBool(b_SHOWN, false);
    if (themePanelAnimator) themePanelAnimator->SetBool(b_SHOWN, false);
    if (ballsPanelAnimator) ballsPanelAnimator->SetBool(b_SHOWN, false);
    SetBadge(themeNotification, false);
    SetBadge(ballNotification, false);
}

void SkinsPanelUI::SelectCategory(int category) {
    // Only 1 means balls; every other number selects the themes.
    selectedCategory = category == 1 ? BUTTON_CATEGORY::BALL : BUTTON_CATEGORY::THEME;
    ChangePanel();
    RecolorButtons();
}

// Exactly one of the two lists is shown, and the badge of that same tab is recounted from the
// profile.
void SkinsPanelUI::ChangePanel() {
    const bool balls = selectedCategory == BUTTON_CATEGORY::BALL;
    if (themePanelAnimator) themePanelAnimator->SetBool(b_SHOWN, !balls);
    if (ballsPanelAnimator) ballsPanelAnimator->SetBool(b_SHOWN, balls);
    if (balls)
        RefreshBallBadge();
    else
        RefreshThemeBadge();
}

void SkinsPanelUI::RecolorButtons() {
    const Theme* t = CurrentTheme();
    // Before the first theme is equipped there are no colours to take, so the buttons keep theirs.
    if (!t) return;
    const bool balls = selectedCategory == BUTTON_CATEGORY::BALL;
    const engine::Color on = t->Get(ColorType::COLOR_UI_BUTTONS);
    const engine::Color off = t->Get(ColorType::COLOR_TEXT);
    if (themeButtonImage) themeButtonImage->SetColor(balls ? off : on);
    if (ballsButtonImage) ballsButtonImage->SetColor(balls ? on : off);
    // On a dark theme the text colour is the brighter one: the open tab's bar is also the
    // thick one, so it reads as open whatever the colours.
    auto thickness = [](engine::ui::Image* bar, bool open) {
        if (bar) bar->GetTransform().SetLocalScale({1.0f, open ? 1.0f : CLOSED_TAB_BAR, 1.0f});
    };
    thickness(themeButtonImage, !balls);
    thickness(ballsButtonImage, balls);
}

// Only the kind of reward matters: the badge is recounted from the profile, so the id isn't
// needed.
void SkinsPanelUI::AchievementsManagerOnEquiped(Achievement::REWARD_TYPE type, int rewardId) {
    (void)rewardId;
    if (type == Achievement::REWARD_TYPE::BALL)
        RefreshBallBadge();
    else
        RefreshThemeBadge();
}

void SkinsPanelUI::SetBadge(engine::ui::Image* badge, bool visible) {
    if (badge) badge->GetGameObject().SetActive(visible);
}

// Without a profile the badge is hidden, as it is at a count of zero.
void SkinsPanelUI::RefreshThemeBadge() {
    SetBadge(themeNotification, profile && profile->Data().GetNewThemesCount() > 0);
}

void SkinsPanelUI::RefreshBallBadge() {
    SetBadge(ballNotification, profile && profile->Data().GetNewBallsCount() > 0);
}

// Counts panel items, not loaded skins, so clones made for popups don't raise the number.
int SkinsPanelUI::UnlockedCount() const {
    int n = 0;
    for (ThemeUI* item : themeList) n += item->IsLocked() ? 0 : 1;
    for (BallUI* item : ballList) n += item->IsLocked() ? 0 : 1;
    return n;
}

int SkinsPanelUI::TotalCount() const {
    return static_cast<int>(themeList.size() + ballList.size());
}

void SkinsPanelUI::UpdateTotalSkins() {
    const int unlocked = UnlockedCount(), total = TotalCount();
    if (totalSkinText) totalSkinText->SetText(fmt::format("{0}/{1}", unlocked, total));
    // The cast keeps the division from being a whole-number one: 5 of 25 fills 0.2, where integers
    // would give 0. With no skins at all the bar is empty instead of dividing by zero.
    if (totalSkinFill)
        totalSkinFill->SetFillAmount(total > 0 ? static_cast<float>(unlocked) / total : 0.0f);
}

}  // namespace hexfall
