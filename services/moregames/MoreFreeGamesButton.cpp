/*
 * Shows, animates and hides a button according to the feed status that AdsManager announces. Start
 * subscribes to the status and to clicks, fills the two picture lists and hides the image; from
 * then on the status handler decides visibility and which list plays, and Update picks the picture
 * for the current frame. The lists and the notification flag are static, so all instances share
 * them.
 */
#include "services/moregames/MoreFreeGamesButton.h"

#include "engine/core/FrameClock.h"
#include "engine/render/PictureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

void MoreFreeGamesButton::DeclareDependencies(Vellum::IOC::SlotList<MoreFreeGamesButton>& slots) {
    slots.Property(&MoreFreeGamesButton::SetAdsManager);
}

// Without a picture library this gives an empty picture, so the lists still reach their full
// length.
engine::Picture MoreFreeGamesButton::CreateSprite(const std::string& filename) const {
    return pictures ? pictures->Load(filename) : engine::Picture();
}

void MoreFreeGamesButton::Start() {
    // The manager must be set before Start runs; otherwise no status arrives and the image stays
    // hidden.
    if (adsManager)
        statusSubscription = adsManager->OnMoreFreeGamesStatusChanged.Subscribe(
            [this](DizedavedaVEV::MoreFreeGamesStatus status) {
                OnMoreFreeGamesStatusChanged(status);
            });
    // The lists are shared by every button: each start loads them afresh from its own pictures.
    TAMBERgamesWithoutNotification.clear();
    TAMBERgamesWithNotification.clear();
    // The index is appended to the path, so the names end in 0 to 9.
    for (int i = 0; i < PICTURES_COUNT; ++i) {
        TAMBERgamesWithoutNotification.push_back(CreateSprite(PICTURE_PATH + std::to_string(i)));
        TAMBERgamesWithNotification.push_back(
            CreateSprite(NOTIFICATION_PICTURE_PATH + std::to_string(i)));
    }
    if (img) {
        img->SetPixelsPerUnit(PIXELS_PER_UNIT);
        img->SetEnabled(false);
    }
    if (button) clickSubscription = button->OnClick.Subscribe([this] { OnClick(); });
}

void MoreFreeGamesButton::OnDestroy() {
    // Both handlers capture this, so they must not outlive the component.
    statusSubscription.Unsubscribe();
    clickSubscription.Unsubscribe();
}

void MoreFreeGamesButton::OnMoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus status) {
    using Status = DizedavedaVEV::MoreFreeGamesStatus;
    switch (status) {
        case Status::AVAILABLE_WITH_NEW_GAMES:
            if (img) img->SetEnabled(true);
            hasNotification = true;
            break;
        case Status::AVAILABLE:
            if (img) img->SetEnabled(true);
            hasNotification = false;
            break;
        case Status::NOT_AVAILABLE:
            if (img) img->SetEnabled(false);
            hasNotification = false;
            break;
    }
}

void MoreFreeGamesButton::OnClick() {
    // The image's enabled state doubles as the availability flag: a click while it is hidden does
    // nothing.
    if (img && img->Enabled() && adsManager) adsManager->ShowMoreGames();
}

void MoreFreeGamesButton::Update() {
    // The empty check also protects the modulo below from a zero divisor.
    if (!img || !img->Enabled() || TAMBERgamesWithoutNotification.empty()) return;
    // At speed 0.11 a picture stays for about nine frames: frame 105 gives 11.55, cut to 11, and
    // 11 % 10 shows picture 1.
    const auto index = static_cast<std::size_t>(
        static_cast<long>(static_cast<float>(Clock().FrameCount()) * speed) %
        static_cast<long>(TAMBERgamesWithoutNotification.size()));
    const std::vector<engine::Picture>& shown =
        hasNotification ? TAMBERgamesWithNotification : TAMBERgamesWithoutNotification;
    // The index was computed from the size of the list without notification, so it is checked
    // against the list actually shown.
    if (index < shown.size()) img->SetSprite(shown[index]);
}

}  // namespace hexfall
