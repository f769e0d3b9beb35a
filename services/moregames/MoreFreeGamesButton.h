#pragma once
// The corner button that opens the publisher's more-games feed. Invisible until the feed is
// reported available; then it plays a ten-picture animation, the one with the notification mark
// while the feed has new games. A click opens the feed through the ads manager.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Picture.h"
#include "framework/ioc/Dependency.h"
#include "services/publishing/PublishingTypes.h"

namespace engine {
class PictureLibrary;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace hexfall {

class AdsManager;

class MoreFreeGamesButton : public engine::Component {
    VELLUM_DEPENDENCIES(MoreFreeGamesButton, engine::Component)

public:
    static constexpr const char* PICTURE_PATH =
        "TamberMoreGames/TAMBER_Games_Button_UpperRightCorner_";
    static constexpr const char* NOTIFICATION_PICTURE_PATH =
        "TamberMoreGames/TAMBER_Games_Button_notif_UpperRightCorner_";
    static constexpr int PICTURES_COUNT = 10;
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    /// Animation pictures per frame.
    inline static float speed = 0.11f;
    /// The feed has new games.
    inline static bool hasNotification = false;
    inline static std::vector<engine::Picture> TAMBERgamesWithoutNotification;
    inline static std::vector<engine::Picture> TAMBERgamesWithNotification;

    // Scene data.
    /// Shows the animation; enabled means visible.
    engine::ui::Image* img = nullptr;
    engine::ui::Button* button = nullptr;
    /// Where the pictures are loaded from by path.
    const engine::PictureLibrary* pictures = nullptr;

    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    void OnMoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus status);
    void OnClick();

    /// The picture of `filename`, as a sprite over the whole texture.
    engine::Picture CreateSprite(const std::string& filename) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    hexfall::AdsManager* adsManager = nullptr;
    engine::ScopedSubscription statusSubscription;
    engine::ScopedSubscription clickSubscription;
};

}  // namespace hexfall
