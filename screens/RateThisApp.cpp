/*
 * Shows the rate prompt on a return home once the games played in the profile reach Threshold().
 * The player's answer changes hideRate or rateLater in that profile, and Finish() then saves it
 * and hides the prompt.
 */
#include "screens/RateThisApp.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PackageInfo.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"

namespace hexfall {

void RateThisApp::DeclareDependencies(Vellum::IOC::SlotList<RateThisApp>& slots) {
    slots.Property(&RateThisApp::SetProfile);
    slots.Property(&RateThisApp::SetGameManager);
}

void RateThisApp::Awake() {
    ah = GetGameObject().GetComponent<AnimsHelper>();
}

bool RateThisApp::Displayed() const {
    // A prompt ended for good is switched off without ever being hidden.
    return ah && ah->Displayed() && GetGameObject().ActiveSelf();
}

void RateThisApp::Start() {
    if (profile && profile->Data().hideRate) {
        // Never to be asked again: the prompt stays as built, switched off.
        GetGameObject().SetActive(false);
        // Leaving before the subscription below means that no return home can bring the prompt up
        // again.
        return;
    }
    if (gameManager) onGoToHome = gameManager->OnGoToHome.Subscribe([this] { OnGoToHome(); });
    if (ah) ah->Hide();
}

int RateThisApp::Threshold() const {
    const int later = profile ? profile->Data().rateLater : 0;
    // With the defaults, no postponement gives 5 games, one gives 5 + 50 = 55 and two give 105.
    return gameplayedCount + (later > 0 ? laterGameplayedCount * later : 0);
}

void RateThisApp::OnGoToHome() {
    // The subscription outlives a final answer given during this session, so hideRate is checked
    // again here.
    if (!profile || profile->Data().hideRate) return;
    if (profile->Data().gamePlayed >= Threshold() && ah) ah->Show();
}

void RateThisApp::Close() {
    if (!profile) return;
    profile->Data().hideRate = true;
    Finish();
}

void RateThisApp::RemindMeLater() {
    if (!profile) return;
    ProfileData::CountOne(profile->Data().rateLater);
    Finish();
}

void RateThisApp::Rate() {
    if (platform && platform->urlOpener) {
        const std::string id = platform->package
                                   ? platform->package->Identifier()
                                   : std::string(engine::PackageInfo::DefaultIdentifier);
        platform->urlOpener->Open(std::string(RATE_BASE_URL) + id);
    }
    if (!profile) return;
    profile->Data().hideRate = true;
    Finish();
}

void RateThisApp::Finish() {
    // The callers have already checked profile and changed the answer in it, so this save must
    // come after their change.
    profile->Save();
    if (ah) ah->Hide();
}

}  // namespace hexfall
