/*
 * Shows or hides the licence panel at start according to the profile's hideCLUF flag, and sets and
 * saves that flag on acceptance. Awake must run before Start, because without the AnimsHelper it
 * fetches nothing is shown or hidden.
 */
#include "screens/CLUF.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"

namespace hexfall {

void CLUF::DeclareDependencies(Vellum::IOC::SlotList<CLUF>& slots) {
    slots.Property(&CLUF::SetProfile);
}

void CLUF::Awake() {
    ah = GetGameObject().GetComponent<AnimsHelper>();
}

bool CLUF::Displayed() const {
    return ah && ah->Displayed();
}

// With no profile the panel hides, since there is no sign that acceptance is still due.
void CLUF::Start() {
    if (!ah) return;
    if (profile && !profile->Data().hideCLUF)
        ah->Show();
    else
        ah->Hide();
}

// HomeUI refuses to start or resume a game while hideCLUF is false, so setting it here also
// unlocks play.
void CLUF::Accept() {
    if (ah) ah->ShowHide(false);
    if (!profile) return;
    profile->Data().hideCLUF = true;
    profile->Save();
}

void CLUF::PrivacyPolicy() {
    Open(PRIVACY_POLICY);
}

void CLUF::TermsOfUse() {
    Open(TERMS_OF_USE);
}

void CLUF::Eula() {
    Open(EULA);
}

void CLUF::Open(const std::string& address) {
    if (address.empty()) {
        engine::Log::Warning("licence panel: no address configured");
        return;
    }
    if (platform && platform->urlOpener) platform->urlOpener->Open(address);
}

}  // namespace hexfall
