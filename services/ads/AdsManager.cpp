/*
 * Passes the game's ad requests to the ad bridge and turns the bridge's callbacks into events.
 * Update drains the bridge, and each callback first goes through Heard, which raises it as an
 * AdAnswer; after PlayAnswers, Update feeds a kept list through Handle into the same callbacks
 * instead. Requests raise the awaiting counts and answers lower them, and in lockstep Update waits
 * until none is open. The id of a rewarded video stays in pendingIVId from ShowIV until a reward,
 * close or refusal takes it.
 */
#include "services/ads/AdsManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/FrameClock.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/Listener.h"

namespace hexfall {

namespace {

// Strings from the ad library are logged escaped and cut.
constexpr std::size_t LOGGED_TEXT = 120;

}  // namespace

using DizedavedaVEV::AdAvailableStatus;
using DizedavedaVEV::AdType;
using Vellum::EnumExtensions;

AdsManager::~AdsManager() {
    Detach();
}

// The text sent with a request is also what answers are matched by, so each placement needs a
// description of its own.
std::string AdsManager::LocationText(LocationList location) {
    return EnumExtensions::GetDescription(location);
}

void AdsManager::Awake() {
    // Only a manager that finds no bridge creates one and sets attached; a later one leaves the
    // first one's listener and settings alone.
    if (!DizedavedaVEV::DizedavedaVEV::Instance()) {
        DizedavedaVEV::DizedavedaVEV::SetScreenSettings(platform ? platform->screen : nullptr);
        DizedavedaVEV::DizedavedaVEV::SetNetworkSettings(networkSettings);
        attached = true;
        sdk = DizedavedaVEV::DizedavedaVEV::CreateInstance(
            gameKey, GAME_VERSION, DizedavedaVEV::GameLanguage::ENGLISH, testMode, this);
        awaitingReady = sdk != nullptr;
    }
    // Answers are matched against this list: a placement missing here gets no reward and no
    // status.
    locationList = {LocationList::in_game_banner, LocationList::continue_iv,
                    LocationList::continue_interstitial, LocationList::unlock_theme_iv,
                    LocationList::unlock_ball_iv};
}

void AdsManager::Update() {
    if (playingAnswers) {
        const long frame = Clock().FrameCount();
        // Stops at the first answer of a later frame, so the list has to be in frame order. With
        // answers for frames 10, 10 and 14, frame 12 hands out both 10s and keeps the 14.
        for (; nextPlayed < playedAnswers.size() && playedAnswers[nextPlayed].frame <= frame;
             ++nextPlayed)
            Handle(playedAnswers[nextPlayed]);
        // Still drained for the bridge's own work; the answers in it find no listener.
        if (sdk) sdk->Update();
        return;
    }
    if (!sdk) return;
    hearing = true;
    sdk->Update();
    // Still inside hearing, so answers that come during the wait are reported as well.
    if (lockstep && Awaiting()) WaitForAnswers();
    hearing = false;
}

void AdsManager::PlayAnswers(std::vector<AdAnswer> answers) {
    playedAnswers = std::move(answers);
    nextPlayed = 0;
    playingAnswers = true;
    // Live answers must not mix with the played ones; the test leaves a listener set by another
    // object alone.
    if (DizedavedaVEV::Listener::GetListener() == this)
        DizedavedaVEV::Listener::SetListener(nullptr);
}

void AdsManager::Heard(AdAnswer::Kind kind, std::string text, std::int32_t first,
                       std::int32_t second) {
    // Played answers come through the same callbacks while hearing is false, so they are not
    // raised again as new ones.
    if (!hearing) return;
    OnAnswer.Raise(AdAnswer{Clock().FrameCount(), kind, std::move(text), first, second});
}

// The inverse of the Heard calls: for a refused ad, first is the type and second the reason,
// though the callback takes the reason before the type. A change in what a callback passes to
// Heard has to be made here too.
void AdsManager::Handle(const AdAnswer& a) {
    using K = AdAnswer::Kind;
    const auto type = static_cast<AdType>(a.first);
    switch (a.kind) {
        case K::READY:
            return SDKReady();
        case K::WILL_DISPLAY:
            return AdWillDisplay(a.text, type);
        case K::WILL_NOT_DISPLAY:
            return AdWillNotDisplay(a.text,
                                    static_cast<DizedavedaVEV::AdNotDisplayReason>(a.second), type);
        case K::CLOSED:
            return AdWasClosed(a.text, type);
        case K::REWARD:
            return AdReward(a.text);
        case K::BANNER_EXPANDED:
            return BannerWillExpand();
        case K::BANNER_MINIMIZED:
            return BannerWasMinimized();
        case K::AVAILABILITY:
            return ReceivedAdAvailableStatus(a.text, static_cast<AdAvailableStatus>(a.first));
        case K::MORE_GAMES:
            return MoreFreeGamesStatusChanged(
                static_cast<DizedavedaVEV::MoreFreeGamesStatus>(a.first));
        case K::ERROR:
            return OnError(static_cast<DizedavedaVEV::SDKErrorCode>(a.first), a.text);
    }
}

bool AdsManager::Awaiting() const {
    if (awaitingReady || awaitingFullScreen > 0) return true;
    // A count that falls to zero stays in the map, so the counts are looked at, not the size.
    for (const auto& [location, count] : awaitingAvailability)
        if (count > 0) return true;
    return false;
}

void AdsManager::WaitForAnswers() {
    // Short naps: an instant network answers within microseconds, a timed one within its delay.
    constexpr int NAP_US = 50;
    // Adds up the naps, not the clock, so the real wait is somewhat longer. A limit of 2 ms is
    // 2000 microseconds, or 40 naps.
    for (long waited = 0; Awaiting(); waited += NAP_US) {
        if (waited >= static_cast<long>(lockstepWaitMs) * 1000) {
            engine::Log::Warning(
                "ads: no answer from the ad network in {0} ms; going on without it",
                lockstepWaitMs);
            // Without this the next Update would wait the full time again for the same answer.
            awaitingReady = false;
            awaitingFullScreen = 0;
            awaitingAvailability.clear();
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(NAP_US));
        sdk->Update();
    }
}

void AdsManager::OnDestroy() {
    Detach();
    // The manager that opened the bridge closes it when the game ends.
    if (sdk) {
        sdk = nullptr;
        DizedavedaVEV::DizedavedaVEV::Shutdown();
    }
}

void AdsManager::Detach() {
    // The bridge outlives this component: results that arrive later must not reach it.
    if (!attached) return;
    // Makes a second call do nothing, such as the destructor's after OnDestroy.
    attached = false;
    if (DizedavedaVEV::Listener::GetListener() == this)
        DizedavedaVEV::Listener::SetListener(nullptr);
    // Takes back the screen pointer handed over in Awake, so the bridge does not keep it past this
    // component.
    DizedavedaVEV::DizedavedaVEV::SetScreenSettings(nullptr);
}

void AdsManager::OnApplicationPause(bool paused) {
    if (!sdk) return;
    if (paused)
        sdk->Pause();
    else
        sdk->Resume();
}

// A request made before SDKReady is dropped here, not kept for later.
bool AdsManager::CheckReady() const {
    if (sdkReady && sdk) return true;
    engine::Log::Debug("ads sdk not initialized");
    return false;
}

std::optional<AdsManager::LocationList> AdsManager::FindLocation(
    const std::string& location) const {
    for (LocationList candidate : locationList) {
        if (LocationText(candidate) == location) return candidate;
    }
    return std::nullopt;
}

void AdsManager::ShowBanner(LocationList location) {
    if (!CheckReady()) return;
    sdk->ShowBanner(LocationText(location), 0, 0, DizedavedaVEV::AdAlign::BOTTOM_CENTER);
}

void AdsManager::HideBanner() {
    if (!CheckReady()) return;
    sdk->HideBanner();
}

void AdsManager::ShowIV(LocationList location, const std::string& ivID) {
    // Kept before the ad is asked for, because the reward, close and refusal callbacks take the id
    // from here. There is room for one: a second call replaces the first id.
    pendingIVId = ivID;
    OnAdsRewardRequest.Raise(location, ivID);
    if (!CheckReady()) return;
    sdk->ShowIncentivizedAd(LocationText(location));
    // Lowered by AdWasClosed or AdWillNotDisplay; videos and interstitials share the count, and
    // banners are not in it.
    ++awaitingFullScreen;
}

void AdsManager::ShowInterstitial(LocationList location) {
    if (!CheckReady()) return;
    sdk->ShowInterstitial(LocationText(location));
    ++awaitingFullScreen;
}

void AdsManager::ShowMoreGames() {
    if (!CheckReady()) return;
    sdk->ShowMoreFreeGames();
}

void AdsManager::CheckAdAvailable(LocationList location) {
    if (!CheckReady()) return;
    // Keeps an earlier answer in place until the new one arrives; only a placement without a
    // status starts as not available.
    locationToStatus.try_emplace(location, AdAvailableStatus::NOT_AVAILABLE);
    engine::Log::Debug("CheckAdAvailable {0}", LocationText(location));
    sdk->CheckIncentivizedAdAvailable(LocationText(location));
    ++awaitingAvailability[LocationText(location)];
}

// Answers before it returns, on every path, so the lambda may hold del by reference. Unless a
// debug state forces the answer, true needs more than a network: the last status received for the
// placement must be AVAILABLE, and a placement with no status yet gives false.
void AdsManager::CheckInternetConnection(LocationList location,
                                         const CheckInternetConnectionDelegate& del) {
    auto answer = [&del](bool hasConnection) {
        if (del) del(hasConnection);
    };
    // Comes before the debug states, so FORCE_INTERNET cannot give true without a ready bridge.
    if (!CheckReady()) return answer(false);
    if (debugDeactivateInternetConnection == DEBUG_STATE::NO_INTERNET) return answer(false);
    if (debugDeactivateInternetConnection == DEBUG_STATE::FORCE_INTERNET) return answer(true);

    engine::NetworkReachability* network = platform ? platform->network : nullptr;
    if (!network) {
        engine::Log::Debug("no network reachability service");
        return answer(false);
    }
    engine::Reachability reachability = network->Current();
    engine::Log::Debug("{0}", engine::ReachabilityName(reachability));
    if (reachability == engine::Reachability::NotReachable) return answer(false);

    auto found = locationToStatus.find(location);
    AdAvailableStatus status =
        found == locationToStatus.end() ? AdAvailableStatus::NOT_AVAILABLE : found->second;
    engine::Log::Debug("locationToStatus[{0}] = {1}", LocationText(location),
                       EnumExtensions::GetDescription(status));
    answer(status == AdAvailableStatus::AVAILABLE);
}

void AdsManager::DebugDeactivateInternetConnection(DEBUG_STATE value) {
    debugDeactivateInternetConnection = value;
}

void AdsManager::SDKReady() {
    Heard(AdAnswer::Kind::READY);
    engine::Log::Debug("SDKReady");
    sdkReady = true;
    awaitingReady = false;
    OnReady.Raise();
}

void AdsManager::AdWillDisplay(const std::string& location, AdType adType) {
    Heard(AdAnswer::Kind::WILL_DISPLAY, location, static_cast<std::int32_t>(adType));
    engine::Log::Debug("AdWillDisplay location : {0}",
                       engine::PrintableText(location, LOGGED_TEXT));
    OnAdsWillDisplay.Raise(location, adType);
}

void AdsManager::AdWillNotDisplay(const std::string& location,
                                  DizedavedaVEV::AdNotDisplayReason reason, AdType adType) {
    Heard(AdAnswer::Kind::WILL_NOT_DISPLAY, location, static_cast<std::int32_t>(adType),
          static_cast<std::int32_t>(reason));
    engine::Log::Debug("AdWillNotDisplay location : {0}",
                       engine::PrintableText(location, LOGGED_TEXT));
    // The test for zero matters when WaitForAnswers or OnError has already cleared the count and
    // the answer comes late.
    if (adType != AdType::BANNER && awaitingFullScreen > 0) --awaitingFullScreen;
    OnAdsWillNotDisplay.Raise(location, adType);
    // Only a refused rewarded video ends the pending request: a banner or interstitial refused
    // meanwhile must not cancel a video that is still on its way.
    if (adType != AdType::INCENTIVIZED) return;
    for (LocationList placement : locationList) {
        if (LocationText(placement) != location || pendingIVId.empty()) continue;
        // Moved out and cleared before the event, so a listener that calls ShowIV from it does not
        // have its new id wiped.
        std::string ivID = std::move(pendingIVId);
        pendingIVId.clear();
        OnAdsRewardNotReceived.Raise(placement, ivID);
    }
}

void AdsManager::AdWasClosed(const std::string& location, AdType adType) {
    Heard(AdAnswer::Kind::CLOSED, location, static_cast<std::int32_t>(adType));
    engine::Log::Debug("AdWasClosed location : {0}", engine::PrintableText(location, LOGGED_TEXT));
    if (adType != AdType::BANNER && awaitingFullScreen > 0) --awaitingFullScreen;
    OnAdsClosedDisplay.Raise(location, adType);
    if (adType != AdType::INCENTIVIZED) return;
    std::optional<LocationList> placement = FindLocation(location);
    if (!placement) return;
    // A reward is expected before its close: AdReward and then AdWasClosed for one placement raise
    // only the received event, while a close alone raises the not-received one.
    auto delivered = std::find(distributedRewards.begin(), distributedRewards.end(), *placement);
    if (delivered != distributedRewards.end()) {
        distributedRewards.erase(delivered);
        return;
    }
    std::string ivID = std::move(pendingIVId);
    pendingIVId.clear();
    OnAdsRewardNotReceived.Raise(*placement, ivID);
}

void AdsManager::AdReward(const std::string& location) {
    Heard(AdAnswer::Kind::REWARD, location);
    engine::Log::Debug("AdReward location : {0}", engine::PrintableText(location, LOGGED_TEXT));
    std::optional<LocationList> placement = FindLocation(location);
    if (!placement) return;
    // Noted for the close that follows, which uses up one entry for each reward.
    distributedRewards.push_back(*placement);
    std::string ivID = std::move(pendingIVId);
    pendingIVId.clear();
    OnAdsRewardReceived.Raise(*placement, ivID);
}

void AdsManager::BannerWillExpand() {
    Heard(AdAnswer::Kind::BANNER_EXPANDED);
    engine::Log::Debug("BannerWillExpand");
    OnBannerExpanded.Raise();
}

void AdsManager::BannerWasMinimized() {
    Heard(AdAnswer::Kind::BANNER_MINIMIZED);
    engine::Log::Debug("BannerWasMinimized");
    OnBannerMinimized.Raise();
}

void AdsManager::ReceivedAdAvailableStatus(const std::string& location, AdAvailableStatus status) {
    Heard(AdAnswer::Kind::AVAILABILITY, location, static_cast<std::int32_t>(status));
    engine::Log::Debug("ReceivedAdAvailableStatus location : {0} status : {1}",
                       engine::PrintableText(location, LOGGED_TEXT),
                       EnumExtensions::GetDescription(status));
    if (std::optional<LocationList> placement = FindLocation(location))
        locationToStatus[*placement] = status;
    // An answer under another location name (the network may report one) still answers.
    auto open = awaitingAvailability.find(location);
    // With one check open and an answer under another name, that count goes from 1 to 0, so
    // lockstep does not wait out its limit.
    if (open == awaitingAvailability.end() || open->second == 0)
        open = std::find_if(awaitingAvailability.begin(), awaitingAvailability.end(),
                            [](const auto& entry) { return entry.second > 0; });
    if (open != awaitingAvailability.end() && open->second > 0) --open->second;
    // Carries no placement, and is raised even when the name matched none and no status was
    // stored.
    OnAdsAvailableStatusChanged.Raise();
}

void AdsManager::MoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus status) {
    Heard(AdAnswer::Kind::MORE_GAMES, {}, static_cast<std::int32_t>(status));
    engine::Log::Debug("MoreFreeGamesStatusChanged status : {0}",
                       EnumExtensions::GetDescription(status));
    OnMoreFreeGamesStatusChanged.Raise(status);
}

void AdsManager::OnError(DizedavedaVEV::SDKErrorCode errorCode, const std::string& errorMessage) {
    Heard(AdAnswer::Kind::ERROR, errorMessage, static_cast<std::int32_t>(errorCode));
    engine::Log::Warning("OnError errorCode : {0} errorMessage: {1}",
                         EnumExtensions::GetDescription(errorCode),
                         engine::PrintableText(errorMessage, LOGGED_TEXT));
    // A refused request is not answered otherwise.
    awaitingReady = false;
    // The error does not say which request it belongs to, so every open wait is dropped.
    awaitingFullScreen = 0;
    awaitingAvailability.clear();
}

}  // namespace hexfall
