/*
 * Hands the container the scene's existing instances, keyed by class, so that injected components
 * share these objects. Nothing is created here: the fields have to be filled in by whoever builds
 * the scene before Configure runs.
 */
#include "app/scene/Bootstrapper.h"

#include "achievements/AchievementManager.h"
#include "debug/AverageFpsLogger.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Profile.h"
#include "screens/UIManager.h"
#include "screens/skins/SkinsPanelUI.h"
#include "services/ads/AdsManager.h"
#include "services/social/SocialManager.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall {

// The class named in the angle brackets is the key a component is matched by, so it has to be the
// type that components ask for. A new service needs both a field in the header and a line here.
void Bootstrapper::Configure(Vellum::IOC::IOCContainer& container) {
    container.Bind<BubblesCollector>(bubblesCollector);
    container.Bind<GameManager>(gameManager);
    container.Bind<BubbleGrid>(grid);
    container.Bind<Profile>(profile);
    container.Bind<Launcher>(launcher);
    container.Bind<CameraScreenShaker>(screenShake);
    container.Bind<UIManager>(uiManager);
    container.Bind<CameraScaleManager>(cameraScaleManager);
    container.Bind<AdsManager>(adsManager);
    container.Bind<SkinsPanelUI>(skinsUI);
    container.Bind<AchievementManager>(achievementsManager);
    container.Bind<SocialManager>(socialManager);
    container.Bind<GameBalance>(gameBalance);
    container.Bind<SoundManager>(soundManager);
    container.Bind<AverageFpsLogger>(avgFpsLogger);
    container.Bind<SkinSelection>(skinSelection);
}

}  // namespace hexfall
