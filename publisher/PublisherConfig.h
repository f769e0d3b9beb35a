#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace publisher {

/// Behaviour of the simulated ad network for one ad type.
struct AdRules {
    /// Probability in [0, 1] that a show request is filled.
    double fillRate = 1.0;
    /// AdNotDisplayReason forced on every show request; -1 = none.
    std::int32_t failReason = -1;
    /// Displays allowed per session; -1 = no cap.
    std::int32_t cap = -1;
    /// Time an interstitial or rewarded video stays on screen.
    std::int32_t durationMs = 0;
};

/// One entry of the more-games feed: a game title and the picture the feed shows for it.
struct FeedGame {
    std::string title;
    std::string picture;
};

/// Everything the substitute library can be told, with the defaults it uses when told nothing.
/// Read at every Init (and at the platform-support step) from the JSON file named by
/// HEXFALL_PUBLISHER_CONFIG, then from HEXFALL_PUBLISHER_<KEY> variables, which win.
struct PublisherConfig {
    std::uint32_t seed = 1;
    bool supportInit = true;
    bool initAccepts = true;
    /// False: the session reports OnError(SDK_NOT_READY) in place of SDKReady.
    bool sdkReady = true;
    std::int32_t readyDelayMs = 200;
    bool offline = false;
    /// When not empty, every callback names this location instead of the requested one.
    std::string reportLocation;

    std::int32_t availabilityDelayMs = 100;
    bool rewardedAvailable = true;
    std::int32_t displayDelayMs = 300;
    AdRules banner{1.0, -1, -1, 0};
    AdRules interstitial{1.0, -1, -1, 1500};
    AdRules rewarded{1.0, -1, -1, 3000};
    /// Probability in [0, 1] that a watched rewarded video grants its reward.
    double rewardRate = 1.0;
    /// After a banner is displayed: expand it after this delay (-1 = never) for bannerExpandedMs.
    std::int32_t bannerExpandAfterMs = -1;
    std::int32_t bannerExpandedMs = 1000;
    /// Orientation asked for while a full-screen ad shows; -1 = no request.
    std::int32_t lockOrientation = 1;

    std::int32_t moreGamesStatus = 2;
    std::int32_t moreGamesDelayMs = 500;
    std::vector<FeedGame> moreGamesFeed;

    /// SDKErrorCode reported once after readiness; -1 = none.
    std::int32_t errorCode = -1;
    std::string errorMessage;
    std::int32_t errorDelayMs = 0;

    /// File receiving one JSON line per call and per callback; empty = none.
    std::string recordFile;

    PublisherConfig();
};

/// A loaded configuration and what was wrong with its sources (each problem one sentence; the
/// offending key keeps its default).
struct ConfigLoad {
    PublisherConfig config;
    std::vector<std::string> problems;
};

/// Reads the JSON file named by HEXFALL_PUBLISHER_CONFIG (when set), then the game's settings
/// (SetGameSettings), then the HEXFALL_PUBLISHER_<KEY> variables. Never throws.
ConfigLoad LoadPublisherConfig();

/// Settings the game passes in: one JSON object with the config file's keys, applied at every
/// later load over the file and under the variables. Empty clears them. Returns the problems
/// found (each one sentence); settings with a problem are not kept. Any thread.
std::vector<std::string> SetGameSettings(const std::string& settings);

}  // namespace publisher
