#pragma once
// The game's bootstrapper: binds the scene's single service instances, each under the class of
// its field, before the container injects every component of the scene.

#include "framework/ioc/AbstractBootstrapper.h"

namespace hexfall {

class AchievementManager;
class AdsManager;
class AverageFpsLogger;
class BubbleGrid;
class BubblesCollector;
class CameraScaleManager;
class CameraScreenShaker;
class GameBalance;
class GameManager;
class Launcher;
class Profile;
class SkinSelection;
class SkinsPanelUI;
class SocialManager;
class SoundManager;
class UIManager;

class Bootstrapper : public Vellum::IOC::AbstractBootstrapper {
public:
    // Scene references, in the order they are bound.
    BubblesCollector* bubblesCollector = nullptr;
    GameManager* gameManager = nullptr;
    BubbleGrid* grid = nullptr;
    Profile* profile = nullptr;
    Launcher* launcher = nullptr;
    CameraScreenShaker* screenShake = nullptr;
    UIManager* uiManager = nullptr;
    CameraScaleManager* cameraScaleManager = nullptr;
    AdsManager* adsManager = nullptr;
    SkinsPanelUI* skinsUI = nullptr;
    AchievementManager* achievementsManager = nullptr;
    SocialManager* socialManager = nullptr;
    GameBalance* gameBalance = nullptr;
    SoundManager* soundManager = nullptr;
    AverageFpsLogger* avgFpsLogger = nullptr;
    /// The equipped skins the field reads and the panel writes.
    SkinSelection* skinSelection = nullptr;

protected:
    void Configure(Vellum::IOC::IOCContainer& container) override;
};

}  // namespace hexfall
