/*
 * Turns each ad request into a recorded call, an immediate decision and one or more timed notices.
 * A public method takes the mutex, records its arguments, checks the session and posts notices
 * through Emit. The dispatcher later runs Deliver, which takes the mutex again, lets Admit drop
 * stale notices or apply their state change, records the callback, and calls the host after
 * unlocking. Session numbers and show ids are what tie a queued notice to the state it was made
 * for. Ads are granted only after Init was accepted and the SDKReady notice was delivered.
 */
#include "publisher/AdNetworkSimulator.h"

#include "publisher/PublisherLog.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace publisher {
namespace {

using nlohmann::json;

// These values also index displays, which has three slots, so each must stay within 0 to 2.
constexpr std::int32_t BANNER = DizedavedaVEV_AdType_BANNER;
constexpr std::int32_t INTERSTITIAL = DizedavedaVEV_AdType_INTERSTITIAL;
constexpr std::int32_t INCENTIVIZED = DizedavedaVEV_AdType_INCENTIVIZED;

// Building a std::string from a null pointer is undefined, so null becomes empty here and later
// checks treat both alike.
std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

bool IsPurchaseAction(std::int32_t action) {
    switch (action) {
        case DizedavedaVEV_PurchaseAction_NEW_PURCHASE:
        case DizedavedaVEV_PurchaseAction_REDEEM:
        case DizedavedaVEV_PurchaseAction_RENEW_SUBSCRIPTION:
        case DizedavedaVEV_PurchaseAction_RESTORE:
        case DizedavedaVEV_PurchaseAction_SUBSCRIBE:
            return true;
        default:
            return false;
    }
}

// A plain range test, so it relies on the language values being contiguous from ENGLISH to
// INDONESIAN.
bool IsLanguage(std::int32_t language) {
    return language >= DizedavedaVEV_GameLanguage_ENGLISH &&
           language <= DizedavedaVEV_GameLanguage_INDONESIAN;
}

}  // namespace

// The worker runs Deliver on this object, so it is stopped before any member is destroyed. This
// also runs when Close has already stopped it.
AdNetworkSimulator::~AdNetworkSimulator() {
    dispatcher.Stop();
}

// Works on a freshly loaded configuration held in a local, so it needs no lock and leaves a
// running session's config alone. Problems are only logged here; supportInit alone decides the
// answer.
bool AdNetworkSimulator::SupportInit() {
    PublisherLog::Refresh();
    const ConfigLoad load = LoadPublisherConfig();
    for (const std::string& problem : load.problems) PublisherLog::Line("{}", problem);
    PublisherLog::Line("platform support {}", load.config.supportInit ? "ready" : "refused");
    return load.config.supportInit;
}

// Runs in two locked stages with the dispatcher started between them. The first loads the
// configuration and decides on acceptance, the second resets the session state and schedules the
// first notices. A true result means only that a session exists: ad requests are still refused
// until the Ready transition is delivered.
bool AdNetworkSimulator::Init(const char* gameKey, const char* gameVersion,
                              std::int32_t gameLanguage, bool enableTestMode) {
    PublisherLog::Refresh();
    ConfigLoad load = LoadPublisherConfig();
    const std::string key = Text(gameKey);
    const std::string version = Text(gameVersion);
    {
        std::lock_guard lock(mutex);
        // A second Init keeps the running session and its config; the configuration just loaded is
        // discarded and the call is not recorded.
        if (initialised) {
            PublisherLog::Line("Init: a session is already running");
            return true;
        }
        config = load.config;
        // Opened before RecordCall so that this Init goes to the newly configured file. A failure
        // here does not refuse Init, but it counts as a configuration problem and keeps the
        // session from becoming ready.
        if (!recorder.Open(config.recordFile)) {
            load.problems.push_back("cannot open record file '" + config.recordFile + "'");
        }
        const bool accepted = config.initAccepts && !key.empty() && !version.empty();
        RecordCall({{"call", "Init"},
                    {"gameKey", key},
                    {"gameVersion", version},
                    {"gameLanguage", gameLanguage},
                    {"enableTestMode", enableTestMode},
                    {"accepted", accepted}});
        // With no session there is nobody to deliver errors to, since Deliver drops notices while
        // initialised is false, so problems go to the log only.
        if (!accepted) {
            for (const std::string& problem : load.problems) PublisherLog::Line("{}", problem);
            PublisherLog::Line("Init refused (game key '{}', version '{}')", key, version);
            return false;
        }
    }
    // Without our lock: starting may wait for a worker that was stopped from a callback.
    if (!dispatcher.Start()) {
        PublisherLog::Line("Init refused: called from a callback while the session was closing");
        return false;
    }

    std::lock_guard lock(mutex);
    // The lock was released around Start, so another thread's Init may have completed meanwhile.
    // Its session is kept rather than reset.
    if (initialised) return true;
    // Reseeding for each session makes the same seed and the same order of requests give the same
    // fills and rewards.
    random.seed(config.seed);
    initialised = true;
    ready = false;
    // Must come before the first Emit below, because Emit captures the current number and Deliver
    // drops notices carrying an older one.
    ++session;
    displays = {};
    banner.reset();
    fullScreen.reset();
    orientationLocked = false;
    moreGamesStatus = config.moreGamesStatus;
    // Taken before the language check adds its own entry: an unknown language is reported as an
    // error and replaced by ENGLISH, but does not stop the session from becoming ready.
    const bool configRejected = !load.problems.empty();
    if (!IsLanguage(gameLanguage)) {
        load.problems.push_back("unknown game language " + std::to_string(gameLanguage) +
                                "; using ENGLISH");
        gameLanguage = DizedavedaVEV_GameLanguage_ENGLISH;
    }
    language = gameLanguage;
    PublisherLog::Line("Init accepted: game key '{}', version '{}', language {}, test mode {}", key,
                       version, gameLanguage, enableTestMode);

    // Configuration mistakes reach the host through its error callback, which it logs, and
    // the session never becomes ready with them.
    for (const std::string& problem : load.problems) {
        PublisherLog::Line("{}", problem);
        EmitError(DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, "publisher config: " + problem);
    }
    const Millis readyDelay{config.readyDelayMs};
    // The host gets one INVALID_PARAMETERS error per problem without delay, then this
    // SDK_NOT_READY error after readyDelayMs. Init still returns true, while ready stays false for
    // the whole session.
    if (configRejected) {
        Emit(readyDelay, {Signal::OnError, "publisher config rejected",
                          DizedavedaVEV_SDKErrorCode_SDK_NOT_READY, 0});
        return true;
    }
    if (!config.sdkReady) {
        Emit(readyDelay, {Signal::OnError, "SDK initialisation failed",
                          DizedavedaVEV_SDKErrorCode_SDK_NOT_READY, 0});
        return true;
    }
    // Delays add up from now: with readyDelayMs 500 and moreGamesDelayMs 200, SDKReady is due at
    // 500 ms and the status at 700 ms.
    Emit(readyDelay, {Signal::SDKReady, {}, 0, 0}, Transition::Ready);
    Emit(readyDelay + Millis{config.moreGamesDelayMs},
         {Signal::MoreFreeGamesStatusChanged, {}, moreGamesStatus, 0});
    // A negative errorCode turns the extra error off; 0 is a real code and is sent.
    if (config.errorCode >= 0) {
        Emit(readyDelay + Millis{config.errorDelayMs},
             {Signal::OnError, config.errorMessage, config.errorCode, 0});
    }
    return true;
}

// A banner has no end time of its own. It stays until HideBanner, a request for another location
// or Close, and only its optional expansion is scheduled here.
void AdNetworkSimulator::ShowBanner(const char* location, std::int32_t xOffset,
                                    std::int32_t yOffset, std::int32_t align) {
    std::lock_guard lock(mutex);
    RecordCall({{"call", "ShowBanner"},
                {"location", Text(location)},
                {"xOffset", xOffset},
                {"yOffset", yOffset},
                {"align", align}});
    if (!AcceptsAdRequest(location)) return;
    if (align < DizedavedaVEV_AdAlign_TOP_LEFT || align > DizedavedaVEV_AdAlign_BOTTOM_RIGHT) {
        EmitError(DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, "Invalid align");
        return;
    }
    // Comparing with location is valid because AcceptsAdRequest has already ruled out null. The
    // match also covers a banner that is still pending, and such a repeat neither draws a number
    // nor counts towards the cap.
    if (banner && banner->location == location) {
        PublisherLog::Line("ShowBanner {}: that banner is already up", location);
        return;
    }
    // The old banner ends before the new request is judged, so it is gone even when the new one is
    // then refused.
    if (banner) EndBanner();

    const std::string reported = Reported(location);
    const Millis delay{config.displayDelayMs};
    if (const auto reason = Refusal(BANNER)) {
        Emit(delay, {Signal::AdWillNotDisplay, reported, *reason, BANNER});
        return;
    }
    // Counted when granted, not when shown, so a banner hidden while still pending has used up one
    // display of its cap.
    ++displays[BANNER];
    // The increment comes first, so ids start at 1 and 0 stays free to mean "no ad" in Emit and
    // Admit.
    banner = ActiveAd{++nextShowId, location, BANNER, Phase::Pending, false};
    const std::uint64_t id = banner->id;
    Emit(delay, {Signal::AdWillDisplay, reported, BANNER, 0}, Transition::AdShown, id);
    if (config.bannerExpandAfterMs >= 0) {
        // With displayDelayMs 100, bannerExpandAfterMs 2000 and bannerExpandedMs 3000, the banner
        // shows at 100 ms, expands at 2100 ms and minimises at 5100 ms.
        const Millis expandAt = delay + Millis{config.bannerExpandAfterMs};
        Emit(expandAt, {Signal::BannerWillExpand, {}, 0, 0}, Transition::BannerExpanded, id);
        Emit(expandAt + Millis{config.bannerExpandedMs}, {Signal::BannerWasMinimized, {}, 0, 0},
             Transition::BannerMinimized, id);
    }
}

void AdNetworkSimulator::ShowInterstitial(const char* location) {
    std::lock_guard lock(mutex);
    ShowFullScreen(INTERSTITIAL, "ShowInterstitial", location);
}

void AdNetworkSimulator::ShowIncentivizedAd(const char* location) {
    std::lock_guard lock(mutex);
    ShowFullScreen(INCENTIVIZED, "ShowIncentivizedAd", location);
}

// Shared by both full-screen types; the caller holds the lock. The whole run of the ad, from lock
// to restore, is posted at once under one id, so a single Cancel can remove what is left of it.
void AdNetworkSimulator::ShowFullScreen(std::int32_t adType, const char* call,
                                        const char* location) {
    RecordCall({{"call", call}, {"location", Text(location)}});
    if (!AcceptsAdRequest(location)) return;
    const std::string reported = Reported(location);
    // An ad in any phase blocks the next one, even one still pending or closing. This is tested
    // before Refusal, so a blocked request draws no random number.
    if (fullScreen) {
        Emit(Millis{0}, {Signal::AdWillNotDisplay, reported,
                         DizedavedaVEV_AdNotDisplayReason_ALREADY_SHOWING, adType});
        return;
    }
    const Millis delay{config.displayDelayMs};
    if (const auto reason = Refusal(adType)) {
        Emit(delay, {Signal::AdWillNotDisplay, reported, *reason, adType});
        return;
    }
    ++displays[adType];
    // The reward is settled at the request. Only a granted incentivized ad makes this second draw;
    // an interstitial stops at the type test and leaves the sequence untouched.
    const bool rewarded = adType == INCENTIVIZED && Draw() < config.rewardRate;
    fullScreen = ActiveAd{++nextShowId, location, adType, Phase::Pending, false};
    const std::uint64_t id = fullScreen->id;
    const AdRules& rules = adType == INCENTIVIZED ? config.rewarded : config.interstitial;
    const Millis end = delay + Millis{rules.durationMs};

    if (config.lockOrientation >= 0) {
        Emit(delay, {Signal::LockOrientation, {}, config.lockOrientation, 0}, Transition::Locked,
             id);
    }
    Emit(delay, {Signal::AdWillDisplay, reported, adType, 0}, Transition::AdShown, id);
    // Posted ahead of the close because AdEnded clears fullScreen, after which Admit would reject
    // a reward carrying this id.
    if (rewarded) Emit(end, {Signal::AdReward, reported, 0, 0}, Transition::None, id);
    Emit(end, {Signal::AdWasClosed, reported, adType, 0}, Transition::AdEnded, id);
    // The restore follows the close, when the ad is already gone: it is cancelled with the ad
    // but admitted by the outstanding lock, not by the ad.
    if (config.lockOrientation >= 0) {
        // The zero is showId, so Admit skips the ad check; the last argument is the tag, so
        // Cancel(id) still removes this notice.
        Emit(end, {Signal::RestoreOrientation, {}, 0, 0}, Transition::Restored, 0, id);
    }
}

// Looks at the cap without drawing or counting, so asking never changes later outcomes. AVAILABLE
// is no promise: fillRate and failReason are consulted only when the ad is requested.
void AdNetworkSimulator::CheckIncentivizedAdAvailable(const char* location) {
    std::lock_guard lock(mutex);
    RecordCall({{"call", "CheckIncentivizedAdAvailable"}, {"location", Text(location)}});
    if (!AcceptsAdRequest(location)) return;
    std::int32_t status = DizedavedaVEV_AdAvailableStatus_AVAILABLE;
    if (config.offline || !config.rewardedAvailable) {
        status = DizedavedaVEV_AdAvailableStatus_NOT_AVAILABLE;
    } else if (config.rewarded.cap >= 0 && displays[INCENTIVIZED] >= config.rewarded.cap) {
        status = DizedavedaVEV_AdAvailableStatus_CAPPING_REACHED;
    }
    Emit(Millis{config.availabilityDelayMs},
         {Signal::ReceivedAdAvailableStatus, Reported(location), status, 0});
}

void AdNetworkSimulator::HideBanner() {
    std::lock_guard lock(mutex);
    RecordCall({{"call", "HideBanner"}});
    if (!initialised || !banner) return;
    EndBanner();
}

// Needs the lock held and a banner present. Its remaining schedule is cancelled first, then the
// closing notices are posted without a show id, since one tied to the banner would be rejected
// once it is reset below.
void AdNetworkSimulator::EndBanner() {
    dispatcher.Cancel(banner->id);
    const std::string reported = Reported(banner->location);
    // A banner the host never saw is reported as cancelled, so AdWasClosed goes out only for one
    // whose AdWillDisplay was admitted.
    if (banner->phase == Phase::Pending) {
        Emit(Millis{0}, {Signal::AdWillNotDisplay, reported,
                         DizedavedaVEV_AdNotDisplayReason_CANCELLED, BANNER});
    } else {
        // The host muted its sound for the expansion; give it the matching minimise first.
        if (banner->expanded) Emit(Millis{0}, {Signal::BannerWasMinimized, {}, 0, 0});
        Emit(Millis{0}, {Signal::AdWasClosed, reported, BANNER, 0});
    }
    banner.reset();
}

void AdNetworkSimulator::Pause() {
    {
        std::lock_guard lock(mutex);
        RecordCall({{"call", "Pause"}});
    }
    // Called after our lock is released, as with Start and Stop. The call is recorded whether or
    // not a session runs.
    dispatcher.Pause();
}

void AdNetworkSimulator::Resume() {
    {
        std::lock_guard lock(mutex);
        RecordCall({{"call", "Resume"}});
    }
    dispatcher.Resume();
}

// Returns true when the press was used up by a full-screen ad. A second press while the close is
// still queued returns false.
bool AdNetworkSimulator::OnBackPressed() {
    std::lock_guard lock(mutex);
    RecordCall({{"call", "OnBackPressed"}});
    if (!initialised || !fullScreen || fullScreen->phase == Phase::Closing) return false;
    // The restore carries the same tag and is cancelled too, so both paths below post a new one.
    // Admit drops it if no lock was delivered.
    dispatcher.Cancel(fullScreen->id);
    // Location and type are copied out before the reset below destroys the ad they come from.
    const std::string reported = Reported(fullScreen->location);
    const std::int32_t adType = fullScreen->adType;
    if (fullScreen->phase == Phase::Pending) {
        // Nothing reached the screen: the show is cancelled (with its lock, if one went out).
        fullScreen.reset();
        Emit(Millis{0}, {Signal::AdWillNotDisplay, reported,
                         DizedavedaVEV_AdNotDisplayReason_CANCELLED, adType});
        Emit(Millis{0}, {Signal::RestoreOrientation, {}, 0, 0}, Transition::Restored);
        return true;
    }
    // The player left before the end: closed, and no reward. A fresh id drops any notice of the
    // original schedule that the worker had already taken.
    fullScreen->id = ++nextShowId;
    // The ad keeps its slot until AdEnded is delivered, so a show requested in between is answered
    // with ALREADY_SHOWING.
    fullScreen->phase = Phase::Closing;
    const std::uint64_t id = fullScreen->id;
    Emit(Millis{0}, {Signal::AdWasClosed, reported, adType, 0}, Transition::AdEnded, id);
    Emit(Millis{0}, {Signal::RestoreOrientation, {}, 0, 0}, Transition::Restored);
    return true;
}

void AdNetworkSimulator::SetGameLanguage(std::int32_t gameLanguage) {
    std::lock_guard lock(mutex);
    RecordCall({{"call", "SetGameLanguage"}, {"gameLanguage", gameLanguage}});
    // An invalid value leaves the current language in place, whereas Init falls back to ENGLISH.
    if (!IsLanguage(gameLanguage)) {
        if (initialised)
            EmitError(DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, "Invalid gameLanguage");
        return;
    }
    language = gameLanguage;
    PublisherLog::Line("game language {}", language);
}

// Checks and logs the purchase even without a session; only the error callback needs one. The
// arguments are recorded before validation, so refused purchases are recorded too.
void AdNetworkSimulator::SendPurchaseEvent(const char* contentID, std::int32_t purchaseAction,
                                           float pricePaid, const char* currency) {
    std::lock_guard lock(mutex);
    const std::string content = Text(contentID);
    const std::string money = Text(currency);
    // A NaN or infinite price has no JSON form; it is recorded as null.
    const json price = std::isfinite(pricePaid) ? json(pricePaid) : json(nullptr);
    RecordCall({{"call", "SendPurchaseEvent"},
                {"contentID", content},
                {"purchaseAction", purchaseAction},
                {"pricePaid", price},
                {"currency", money}});
    // Only the first problem found is reported, in the order content, currency, action, price.
    const char* problem = nullptr;
    if (content.empty()) {
        problem = "Invalid contentID";
    } else if (money.empty()) {
        problem = "Invalid currency";
    } else if (!IsPurchaseAction(purchaseAction)) {
        problem = "Invalid purchaseAction";
    } else if (!std::isfinite(pricePaid) || pricePaid < 0.0f) {
        problem = "Invalid pricePaid";
    }
    if (problem != nullptr) {
        PublisherLog::Line("SendPurchaseEvent refused: {}", problem);
        if (initialised) EmitError(DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, problem);
        return;
    }
    PublisherLog::Line("purchase {} action {} price {} {}", content, purchaseAction, pricePaid,
                       money);
}

void AdNetworkSimulator::ShowMoreFreeGames() {
    std::lock_guard lock(mutex);
    json games = json::array();
    // The list is built before the checks so that the record shows what the host's player would
    // see: an empty array when the call is refused or no feed is available.
    if (initialised && ready &&
        moreGamesStatus != DizedavedaVEV_MoreFreeGamesStatus_NOT_AVAILABLE) {
        for (const FeedGame& game : config.moreGamesFeed) {
            games.push_back({{"title", game.title}, {"picture", game.picture}});
        }
    }
    RecordCall({{"call", "ShowMoreFreeGames"}, {"games", games}});
    if (!initialised) return;
    if (!ready) {
        EmitError(DizedavedaVEV_SDKErrorCode_SDK_NOT_READY, "SDK not ready");
        return;
    }
    if (moreGamesStatus == DizedavedaVEV_MoreFreeGamesStatus_NOT_AVAILABLE) {
        PublisherLog::Line("more games: the feed is not available");
        return;
    }
    for (const FeedGame& game : config.moreGamesFeed) {
        PublisherLog::Line("more games: '{}' ({})", game.title, game.picture);
    }
    // Once the feed was seen, its games are no longer new.
    if (moreGamesStatus == DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE_WITH_NEW_GAMES) {
        // Changed before the notice is posted, so a second call finds AVAILABLE and announces
        // nothing.
        moreGamesStatus = DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE;
        Emit(Millis{0}, {Signal::MoreFreeGamesStatusChanged, {}, moreGamesStatus, 0});
    }
}

void AdNetworkSimulator::Close() {
    {
        std::lock_guard lock(mutex);
        RecordCall({{"call", "Close"}});
        if (initialised) PublisherLog::Line("Close");
        initialised = false;
        ready = false;
        // A notice the worker has already taken from the queue still holds the old number, so
        // Deliver drops it even if a new Init follows quickly.
        ++session;
        banner.reset();
        fullScreen.reset();
    }
    // Without our lock: a callback running on the worker may be waiting for it.
    dispatcher.Stop();
}

// The caller holds the lock. A true result guarantees a non-empty location, which callers rely on
// when they turn it into a string. Without a session the request is only logged, as an error
// notice would be dropped anyway.
bool AdNetworkSimulator::AcceptsAdRequest(const char* location) {
    if (!initialised) {
        PublisherLog::Line("ignored: no session (Init first)");
        return false;
    }
    if (location == nullptr || *location == '\0') {
        EmitError(DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, "Invalid location");
        return false;
    }
    if (!ready) {
        EmitError(DizedavedaVEV_SDKErrorCode_SDK_NOT_READY, "SDK not ready");
        return false;
    }
    return true;
}

// Returns the reason to refuse, or nothing when the ad may show. The first matching rule wins:
// offline, forced failure, cap, then chance.
std::optional<std::int32_t> AdNetworkSimulator::Refusal(std::int32_t adType) {
    const AdRules& rules = adType == BANNER         ? config.banner
                           : adType == INTERSTITIAL ? config.interstitial
                                                    : config.rewarded;
    // Drawn on every request, so one seed gives one sequence of outcomes whatever the rules.
    const double fill = Draw();
    if (config.offline) return DizedavedaVEV_AdNotDisplayReason_NETWORK_ERROR;
    // Negative means no forced failure; 0 counts as a reason.
    if (rules.failReason >= 0) return rules.failReason;
    // With a cap of 2, requests pass at counts 0 and 1 and the third is refused. A cap of 0
    // refuses all, a negative one sets no limit.
    if (rules.cap >= 0 && displays[adType] >= rules.cap) {
        return DizedavedaVEV_AdNotDisplayReason_NO_AD_AVAILABLE;
    }
    // fill is below 1, so a rate of 1 never refuses here and a rate of 0 always does.
    if (fill >= rules.fillRate) return DizedavedaVEV_AdNotDisplayReason_NO_AD_AVAILABLE;
    return std::nullopt;
}

// A configured reportLocation replaces the requested one in callbacks only; matching against the
// current banner still uses the requested location.
std::string AdNetworkSimulator::Reported(const std::string& location) const {
    return config.reportLocation.empty() ? location : config.reportLocation;
}

double AdNetworkSimulator::Draw() {
    // 24 bits from the engine itself: the standard distributions differ between libraries.
    return static_cast<double>(random() >> 8) * (1.0 / 16777216.0);
}

void AdNetworkSimulator::Emit(Millis delay, Notice notice, Transition transition,
                              std::uint64_t showId, std::uint64_t tag) {
    // The session number is copied now, under the caller's lock, and compared at delivery. The
    // notice is moved into the closure, so its text lives as long as the queued task.
    dispatcher.Post(delay, tag != 0 ? tag : showId,
                    [this, owner = session, notice = std::move(notice), transition, showId] {
                        Deliver(owner, notice, transition, showId);
                    });
}

void AdNetworkSimulator::EmitError(std::int32_t code, std::string message) {
    Emit(Millis{0}, {Signal::OnError, std::move(message), code, 0});
}

// Runs under the lock taken by Deliver. Show id 0 skips the ad check and leaves ad null, which is
// why the cases below test it.
bool AdNetworkSimulator::Admit(Transition transition, std::uint64_t showId) {
    ActiveAd* ad = nullptr;
    if (showId != 0) {
        if (banner && banner->id == showId) {
            ad = &*banner;
        } else if (fullScreen && fullScreen->id == showId) {
            ad = &*fullScreen;
        } else {
            return false;  // the ad was hidden, cancelled or closed meanwhile
        }
    }
    switch (transition) {
        case Transition::None:
            break;
        case Transition::Ready:
            ready = true;
            break;
        case Transition::AdShown:
            if (ad != nullptr) ad->phase = Phase::Shown;
            break;
        case Transition::AdEnded:
            // Only the full-screen slot is cleared here. This happens before the host hears of the
            // close, so its callback can already request the next ad.
            if (ad != nullptr && ad == (fullScreen ? &*fullScreen : nullptr)) fullScreen.reset();
            break;
        case Transition::BannerExpanded:
            if (ad != nullptr) ad->expanded = true;
            break;
        case Transition::BannerMinimized:
            if (ad != nullptr) ad->expanded = false;
            break;
        case Transition::Locked:
            orientationLocked = true;
            break;
        case Transition::Restored:
            // Every restore answers one lock; none goes out without it.
            if (!orientationLocked) return false;
            orientationLocked = false;
            break;
    }
    return true;
}

// Runs on the dispatcher's worker. The lock covers the checks, the state change and the record,
// and is released before the host is called, because a callback may call back into this class and
// the mutex is not recursive.
void AdNetworkSimulator::Deliver(std::uint64_t owner, const Notice& notice, Transition transition,
                                 std::uint64_t showId) {
    CallbackTable table;
    {
        std::lock_guard lock(mutex);
        // Admit stands last because it changes state: a notice from an old session must fail the
        // earlier tests before it can touch the current one.
        if (owner != session || !initialised || !Admit(transition, showId)) return;
        table = callbacks;
        // Recorded even when the host registered no callback for this signal.
        RecordNotice(notice);
    }
    // Points into the notice, so the host may use the text only during the callback.
    const char* text = notice.text.c_str();
    switch (notice.signal) {
        case Signal::SDKReady:
            if (table.sdkReady) table.sdkReady();
            break;
        case Signal::AdWillDisplay:
            if (table.adWillDisplay) table.adWillDisplay(text, notice.first);
            break;
        case Signal::AdWillNotDisplay:
            if (table.adWillNotDisplay) table.adWillNotDisplay(text, notice.first, notice.second);
            break;
        case Signal::AdWasClosed:
            if (table.adWasClosed) table.adWasClosed(text, notice.first);
            break;
        case Signal::AdReward:
            if (table.adReward) table.adReward(text);
            break;
        case Signal::BannerWillExpand:
            if (table.bannerWillExpand) table.bannerWillExpand();
            break;
        case Signal::BannerWasMinimized:
            if (table.bannerWasMinimized) table.bannerWasMinimized();
            break;
        case Signal::ReceivedAdAvailableStatus:
            if (table.receivedAdAvailableStatus)
                table.receivedAdAvailableStatus(text, notice.first);
            break;
        case Signal::MoreFreeGamesStatusChanged:
            if (table.moreFreeGamesStatusChanged) table.moreFreeGamesStatusChanged(notice.first);
            break;
        case Signal::OnError:
            if (table.onError) table.onError(notice.first, text);
            break;
        case Signal::LockOrientation:
            if (table.lockOrientation) table.lockOrientation(notice.first);
            break;
        case Signal::RestoreOrientation:
            if (table.restoreOrientation) table.restoreOrientation();
            break;
    }
}

void AdNetworkSimulator::RecordCall(json entry) {
    // The Enabled test avoids serialising the entry when logging is off; the recorder receives it
    // either way.
    if (PublisherLog::Enabled()) PublisherLog::Line("call {}", entry.dump());
    recorder.Write(entry);
}

void AdNetworkSimulator::RecordNotice(const Notice& notice) {
    // Indexed by the numeric value of Signal, so the order must match the enum exactly. A new
    // signal needs its name at the same position.
    static constexpr const char* NAMES[] = {
        "SDKReady",
        "AdWillDisplay",
        "AdWillNotDisplay",
        "AdWasClosed",
        "AdReward",
        "BannerWillExpand",
        "BannerWasMinimized",
        "ReceivedAdAvailableStatus",
        "MoreFreeGamesStatusChanged",
        "OnError",
        "LockOrientation",
        "RestoreOrientation",
    };
    json entry{{"callback", NAMES[static_cast<int>(notice.signal)]}};
    switch (notice.signal) {
        case Signal::AdWillDisplay:
        case Signal::AdWasClosed:
            entry["location"] = notice.text;
            entry["adType"] = notice.first;
            break;
        // Here first is the reason and second the ad type, while the two signals above carry the
        // ad type in first.
        case Signal::AdWillNotDisplay:
            entry["location"] = notice.text;
            entry["reason"] = notice.first;
            entry["adType"] = notice.second;
            break;
        case Signal::AdReward:
            entry["location"] = notice.text;
            break;
        case Signal::ReceivedAdAvailableStatus:
            entry["location"] = notice.text;
            entry["status"] = notice.first;
            break;
        case Signal::MoreFreeGamesStatusChanged:
            entry["status"] = notice.first;
            break;
        case Signal::OnError:
            entry["errorCode"] = notice.first;
            entry["errorMessage"] = notice.text;
            break;
        case Signal::LockOrientation:
            entry["orientation"] = notice.first;
            break;
        // The remaining signals have no arguments, so the callback name is the whole entry.
        default:
            break;
    }
    if (PublisherLog::Enabled()) PublisherLog::Line("callback {}", entry.dump());
    recorder.Write(entry);
}

}  // namespace publisher
