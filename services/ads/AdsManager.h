#pragma once
// The game's one facade over the publishing bridge. It creates the bridge when the scene is
// built, is the bridge's listener, drains the bridge's queue every frame (so every advertising
// result reaches the game here, on the main thread, in arrival order) and turns the library's
// callbacks into game events. Ads are addressed by placement; a placement's description text is
// the location string the library sees.
//
// It also keeps the book of rewarded videos: each video the game asks for through ShowIV ends
// with exactly one OnAdsRewardReceived or OnAdsRewardNotReceived carrying the reward id the
// caller passed, whatever mix of display, refusal, reward and close the library reports.
//
// Until the library reports readiness every operation only logs "ads sdk not initialized"; when
// the library cannot be loaded that stays so for the whole run and the game plays without ads.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/util/EnumExtensions.h"
#include "services/ads/AdAnswer.h"
#include "services/publishing/IPublishingListener.h"
#include "services/publishing/PublishingTypes.h"

namespace engine {
struct Platform;
}

namespace DizedavedaVEV {
class DizedavedaVEV;
}

namespace hexfall {

class AdsManager : public engine::Component, public DizedavedaVEV::IPublishingListener {
public:
    /// The game's ad placements; each one's description text is its name.
    enum class LocationList {
        in_game_banner = 0,
        continue_iv = 1,
        continue_interstitial = 2,
        unlock_theme_iv = 3,
        unlock_ball_iv = 4
    };
    /// Debug override of CheckInternetConnection.
    enum class DEBUG_STATE { NONE = 0, NO_INTERNET = 1, FORCE_INTERNET = 2 };

    using CheckInternetConnectionDelegate = std::function<void(bool hasConnection)>;

    static constexpr const char* GAME_VERSION = "1.0.0";

    ~AdsManager() override;

    // Scene data.
    /// Passed to the library as its test-mode switch.
    bool testMode = false;
    /// The game's identifier at the publisher: four digits, a colon, five digits.
    std::string gameKey = "4817:20931";
    /// Network reachability and the screen settings orientation requests act on; set by the
    /// scene before it is built. Without it the connection check answers false.
    engine::Platform* platform = nullptr;
    /// Headless runs: every frame waits until the ad network has answered each request still
    /// open (at most `lockstepWaitMs` milliseconds in all), so its answers land on the same
    /// frame however fast the machine runs. A full-screen ad so holds the game while it shows,
    /// as it covers the game on a phone. Never in a window: the window would stop answering.
    bool lockstep = false;
    int lockstepWaitMs = 10000;
    /// The stand-in ad network's settings (JSON, its config file's keys), passed to the bridge
    /// when this manager creates it; empty: its own.
    std::string networkSettings;

    engine::Event<> OnReady;
    engine::Event<> OnBannerExpanded;
    engine::Event<> OnBannerMinimized;
    /// An availability answer arrived, for any placement (stored or not).
    engine::Event<> OnAdsAvailableStatusChanged;
    /// A rewarded video was asked for by the game; raised before any answer.
    engine::Event<LocationList, const std::string&> OnAdsRewardRequest;
    engine::Event<LocationList, const std::string&> OnAdsRewardReceived;
    /// A requested rewarded video ended or failed without its reward.
    engine::Event<LocationList, const std::string&> OnAdsRewardNotReceived;
    engine::Event<DizedavedaVEV::MoreFreeGamesStatus> OnMoreFreeGamesStatusChanged;
    engine::Event<const std::string&, DizedavedaVEV::AdType> OnAdsWillDisplay;
    /// The library refused an ad; the reason is not passed on.
    engine::Event<const std::string&, DizedavedaVEV::AdType> OnAdsWillNotDisplay;
    engine::Event<const std::string&, DizedavedaVEV::AdType> OnAdsClosedDisplay;
    /// Each answer of the network as it reaches the game, before its handling (a replay keeps
    /// them).
    engine::Event<const AdAnswer&> OnAnswer;

    /// From now on the network's own answers are dropped and `answers` (in frame order) are
    /// handled instead, each at the start of this manager's Update in its frame, where the
    /// network's answers would come: a replay brings back the answers its run had, whenever
    /// the network would give them now. No lockstep wait applies any more.
    void PlayAnswers(std::vector<AdAnswer> answers);

    /// The placement's location string.
    static std::string LocationText(LocationList location);

    /// Anchored bottom-centre, without offsets.
    void ShowBanner(LocationList location);
    void HideBanner();
    /// Remembers `ivID` as the pending reward and raises OnAdsRewardRequest before the readiness
    /// test, so a request before readiness is announced but never answered.
    void ShowIV(LocationList location, const std::string& ivID);
    void ShowInterstitial(LocationList location);
    void ShowMoreGames();
    /// Asks the library whether a rewarded video can play at `location`; a placement never seen
    /// counts as NOT_AVAILABLE until the answer comes.
    void CheckAdAvailable(LocationList location);
    /// Answers at once, through `del`: true when the network is reachable and the last
    /// availability answer for `location` was AVAILABLE (or when the debug override forces it).
    void CheckInternetConnection(LocationList location, const CheckInternetConnectionDelegate& del);
    void DebugDeactivateInternetConnection(DEBUG_STATE value);

    // IPublishingListener: called by the bridge's queue during Update.
    void SDKReady() override;
    void AdWillDisplay(const std::string& location, DizedavedaVEV::AdType adType) override;
    void AdWillNotDisplay(const std::string& location, DizedavedaVEV::AdNotDisplayReason reason,
                          DizedavedaVEV::AdType adType) override;
    void AdWasClosed(const std::string& location, DizedavedaVEV::AdType adType) override;
    void AdReward(const std::string& location) override;
    void BannerWillExpand() override;
    void BannerWasMinimized() override;
    void ReceivedAdAvailableStatus(const std::string& location,
                                   DizedavedaVEV::AdAvailableStatus status) override;
    void MoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus status) override;
    void OnError(DizedavedaVEV::SDKErrorCode errorCode, const std::string& errorMessage) override;

    /// The bridge, or null when this manager did not create it or creation failed.
    DizedavedaVEV::DizedavedaVEV* Sdk() const { return sdk; }
    bool SdkReady() const { return sdkReady; }
    const std::string& PendingIVId() const { return pendingIVId; }
    /// Placements whose reward came and whose close has not been seen yet.
    const std::vector<LocationList>& DistributedRewards() const { return distributedRewards; }
    const std::map<LocationList, DizedavedaVEV::AdAvailableStatus>& LocationToStatus() const {
        return locationToStatus;
    }
    DEBUG_STATE DebugInternetConnectionState() const { return debugDeactivateInternetConnection; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    /// The first placement whose text equals `location`.
    std::optional<LocationList> FindLocation(const std::string& location) const;
    /// Logs "ads sdk not initialized" and answers false until the library is ready.
    bool CheckReady() const;
    void Detach();
    /// Announces an answer that came from the network (not one played back).
    void Heard(AdAnswer::Kind kind, std::string text = {}, std::int32_t first = 0,
               std::int32_t second = 0);
    void Handle(const AdAnswer& answer);
    /// Requests the ad network has not answered yet.
    bool Awaiting() const;
    void WaitForAnswers();

    DizedavedaVEV::DizedavedaVEV* sdk = nullptr;
    bool sdkReady = false;
    std::vector<LocationList> locationList;
    std::vector<LocationList> distributedRewards;
    std::string pendingIVId;
    DEBUG_STATE debugDeactivateInternetConnection = DEBUG_STATE::NONE;
    std::map<LocationList, DizedavedaVEV::AdAvailableStatus> locationToStatus;
    bool attached = false;
    bool awaitingReady = false;
    /// Availability requests still open, by location text.
    std::map<std::string, int> awaitingAvailability;
    /// Full-screen ads asked for and not yet closed or refused.
    int awaitingFullScreen = 0;
    /// The network's queue is being drained: the answers handled now are its own.
    bool hearing = false;
    bool playingAnswers = false;
    std::vector<AdAnswer> playedAnswers;
    std::size_t nextPlayed = 0;
};

}  // namespace hexfall

template <>
struct Vellum::EnumDescriptions<hexfall::AdsManager::LocationList> {
    using E = hexfall::AdsManager::LocationList;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {
        {E::in_game_banner, "in_game_banner", "in_game_banner"},
        {E::continue_iv, "continue_iv", "continue_iv"},
        {E::continue_interstitial, "continue_interstitial", "continue_interstitial"},
        {E::unlock_theme_iv, "unlock_theme_iv", "unlock_theme_iv"},
        {E::unlock_ball_iv, "unlock_ball_iv", "unlock_ball_iv"}};
};

template <>
struct Vellum::EnumDescriptions<hexfall::AdsManager::DEBUG_STATE> {
    using E = hexfall::AdsManager::DEBUG_STATE;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {
        {E::NONE, "NONE"}, {E::NO_INTERNET, "NO_INTERNET"}, {E::FORCE_INTERNET, "FORCE_INTERNET"}};
};
