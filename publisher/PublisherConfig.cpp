/*
 * Builds the simulator's configuration by laying up to three sources over the built-in defaults: a
 * JSON file, the settings text handed over by the game, then environment variables, each
 * overriding the one before. One key table drives them all, and environment text is first turned
 * into JSON so that a single routine validates every value. A refused value leaves its field as it
 * was and adds a line to a problem list, which is returned to the caller. The game's settings sit
 * in a mutex-guarded store and count only for loads made after they are set.
 */
#include "publisher/PublisherConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include <unistd.h>

namespace publisher {
namespace {

using nlohmann::json;

// A configuration file larger than this is certainly not one of ours.
constexpr std::streamoff MAX_CONFIG_BYTES = 1 << 20;
// Parsed values are copied and destroyed recursively: deep nesting would exhaust the stack.
constexpr int MAX_DEPTH = 64;

// Scans the raw text before the parser sees it, because the depth must be known before nested
// values exist. Only brackets outside strings count: 64 open at once pass, the 65th returns true.
// Malformed text is left to the parser; a stray closing bracket just keeps the depth at 0.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and expose
            // brackets that are mere text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// The rule a value must meet beyond its C++ type. Apply needs it for the int32 fields, where
// delays, caps and named values share one type; FromEnvironment needs it to choose how to read the
// text. A new int32 kind needs a branch in Apply or a case in Named, otherwise its values are
// refused.
enum class Kind {
    Bool,
    Seed,
    Millis,          // >= 0
    OptionalMillis,  // >= 0, or -1 = off
    Cap,             // >= 0, or -1 = no cap
    Rate,            // [0, 1]
    Text,
    Reason,
    Orientation,
    FeedStatus,
    ErrorCode,
    Feed,
};

struct NamedValue {
    const char* name;
    std::int32_t value;
};

// The numbers are what ends up in the field; "none" is -1 because 0 is already a real reason.
// Problem messages list the names in this order.
constexpr std::array REASONS{
    NamedValue{"none", -1},           NamedValue{"INVALID_SERVER_RESPONSE", 0},
    NamedValue{"NETWORK_ERROR", 1},   NamedValue{"NO_AD_AVAILABLE", 2},
    NamedValue{"ALREADY_SHOWING", 3}, NamedValue{"CANCELLED", 4},
};
constexpr std::array ORIENTATIONS{
    NamedValue{"none", -1},
    NamedValue{"All", 0},
    NamedValue{"Portrait", 1},
    NamedValue{"Landscape", 2},
};
constexpr std::array FEED_STATUSES{
    NamedValue{"NOT_AVAILABLE", 0},
    NamedValue{"AVAILABLE", 1},
    NamedValue{"AVAILABLE_WITH_NEW_GAMES", 2},
};
constexpr std::array ERROR_CODES{
    NamedValue{"none", -1},         NamedValue{"ERROR_LOADING_NATIVE_LIBRARY", 0},
    NamedValue{"SDK_NOT_READY", 1}, NamedValue{"INVALID_PARAMETERS", 2},
    NamedValue{"SDK_IS_CLOSED", 3},
};

// The single list of keys, binding each name to its field and kind. visit must be generic, since
// the fields differ in type. A line added here makes the key readable from the file, the game's
// settings and the environment at once, and known to the checks for unknown names.
template <typename Visit>
void ForEachKey(PublisherConfig& c, Visit&& visit) {
    visit("seed", c.seed, Kind::Seed);
    visit("support_init", c.supportInit, Kind::Bool);
    visit("init_accepts", c.initAccepts, Kind::Bool);
    visit("sdk_ready", c.sdkReady, Kind::Bool);
    visit("ready_delay_ms", c.readyDelayMs, Kind::Millis);
    visit("offline", c.offline, Kind::Bool);
    visit("report_location", c.reportLocation, Kind::Text);
    visit("availability_delay_ms", c.availabilityDelayMs, Kind::Millis);
    visit("rewarded_available", c.rewardedAvailable, Kind::Bool);
    visit("display_delay_ms", c.displayDelayMs, Kind::Millis);
    visit("banner_fill_rate", c.banner.fillRate, Kind::Rate);
    visit("banner_fail_reason", c.banner.failReason, Kind::Reason);
    visit("banner_cap", c.banner.cap, Kind::Cap);
    visit("interstitial_fill_rate", c.interstitial.fillRate, Kind::Rate);
    visit("interstitial_fail_reason", c.interstitial.failReason, Kind::Reason);
    visit("interstitial_cap", c.interstitial.cap, Kind::Cap);
    visit("interstitial_duration_ms", c.interstitial.durationMs, Kind::Millis);
    visit("rewarded_fill_rate", c.rewarded.fillRate, Kind::Rate);
    visit("rewarded_fail_reason", c.rewarded.failReason, Kind::Reason);
    visit("rewarded_cap", c.rewarded.cap, Kind::Cap);
    visit("rewarded_duration_ms", c.rewarded.durationMs, Kind::Millis);
    visit("reward_rate", c.rewardRate, Kind::Rate);
    visit("banner_expand_after_ms", c.bannerExpandAfterMs, Kind::OptionalMillis);
    visit("banner_expanded_ms", c.bannerExpandedMs, Kind::Millis);
    visit("lock_orientation", c.lockOrientation, Kind::Orientation);
    visit("more_games_status", c.moreGamesStatus, Kind::FeedStatus);
    visit("more_games_delay_ms", c.moreGamesDelayMs, Kind::Millis);
    visit("more_games_feed", c.moreGamesFeed, Kind::Feed);
    visit("error_code", c.errorCode, Kind::ErrorCode);
    visit("error_message", c.errorMessage, Kind::Text);
    visit("error_delay_ms", c.errorDelayMs, Kind::Millis);
    visit("record_file", c.recordFile, Kind::Text);
}

// Accepts either form of an entry: the string "NO_AD_AVAILABLE" and the number 2 both give 2.
// Names must match in case, and a number in quotes is a string that matches no name.
template <std::size_t N>
std::optional<std::int32_t> FindNamed(const std::array<NamedValue, N>& table, const json& value) {
    for (const NamedValue& entry : table) {
        if (value.is_string() && value.get<std::string>() == entry.name) return entry.value;
        if (value.is_number_integer() && value.get<std::int64_t>() == entry.value)
            return entry.value;
    }
    return std::nullopt;
}

template <std::size_t N>
std::string NamesOf(const std::array<NamedValue, N>& table) {
    std::string names;
    for (const NamedValue& entry : table) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

// Fills expected before searching, so the caller can list the names when nothing matches.
std::optional<std::int32_t> Named(Kind kind, const json& value, std::string& expected) {
    switch (kind) {
        case Kind::Reason:
            expected = NamesOf(REASONS);
            return FindNamed(REASONS, value);
        case Kind::Orientation:
            expected = NamesOf(ORIENTATIONS);
            return FindNamed(ORIENTATIONS, value);
        case Kind::FeedStatus:
            expected = NamesOf(FEED_STATUSES);
            return FindNamed(FEED_STATUSES, value);
        case Kind::ErrorCode:
            expected = NamesOf(ERROR_CODES);
            return FindNamed(ERROR_CODES, value);
        default:
            return std::nullopt;
    }
}

std::optional<std::int64_t> IntegerOf(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// Stores value into field when it fits the key's kind; otherwise returns what was expected.
template <typename Field>
std::optional<std::string> Apply(Field& field, Kind kind, const json& value) {
    // The field's type picks the branch at compile time, so each instantiation holds only code
    // that can assign to that field. The checks come before the assignment: a refused value leaves
    // the field with what an earlier source or the default gave it.
    if constexpr (std::is_same_v<Field, bool>) {
        // A 1 in a file is refused here, while a 1 in the environment has already become true in
        // FromEnvironment.
        if (!value.is_boolean()) return "true or false";
        field = value.get<bool>();
    } else if constexpr (std::is_same_v<Field, std::uint32_t>) {
        const auto number = IntegerOf(value);
        if (!number || *number < 0 || *number > std::numeric_limits<std::uint32_t>::max()) {
            return "an integer from 0 to 4294967295";
        }
        field = static_cast<std::uint32_t>(*number);
    } else if constexpr (std::is_same_v<Field, double>) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. The integers 0 and 1 are accepted.
        if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0)) {
            return "a number from 0 to 1";
        }
        field = value.get<double>();
    } else if constexpr (std::is_same_v<Field, std::string>) {
        if (!value.is_string()) return "a string";
        field = value.get<std::string>();
    } else if constexpr (std::is_same_v<Field, std::vector<FeedGame>>) {
        if (!value.is_array()) return "a list of {\"title\", \"picture\"} objects or picture names";
        // Collected aside and moved in at the end, so one bad entry refuses the whole list instead
        // of leaving half of it. The result replaces the default feed rather than adding to it,
        // and an empty list empties the feed.
        std::vector<FeedGame> games;
        for (const json& entry : value) {
            if (entry.is_string() && !entry.get<std::string>().empty()) {
                games.push_back({entry.get<std::string>(), entry.get<std::string>()});
            } else if (entry.is_object() && entry.contains("picture") &&
                       entry["picture"].is_string() &&
                       (!entry.contains("title") || entry["title"].is_string())) {
                const std::string picture = entry["picture"].get<std::string>();
                games.push_back({entry.value("title", picture), picture});
            } else {
                return "a list of {\"title\", \"picture\"} objects or picture names";
            }
        }
        field = std::move(games);
    } else {
        static_assert(std::is_same_v<Field, std::int32_t>);
        if (kind == Kind::Millis || kind == Kind::OptionalMillis || kind == Kind::Cap) {
            // Only Millis excludes -1, which the other two kinds use for off and no cap. Both
            // upper limits fit in an int32, so the cast below loses nothing.
            const std::int64_t lowest = kind == Kind::Millis ? 0 : -1;
            // A day is far longer than any simulated delay needs to be.
            const std::int64_t highest = kind == Kind::Cap ? 1000000 : 86400000;
            const auto number = IntegerOf(value);
            if (!number || *number < lowest || *number > highest) {
                return "an integer from " + std::to_string(lowest) + " to " +
                       std::to_string(highest);
            }
            field = static_cast<std::int32_t>(*number);
        } else {
            std::string expected;
            const auto named = Named(kind, value, expected);
            if (!named) return "one of " + expected;
            field = *named;
        }
    }
    return std::nullopt;
}

// Maps a key to its variable: banner_cap becomes HEXFALL_PUBLISHER_BANNER_CAP. The cast to
// unsigned char matters because toupper is undefined for most negative char values.
std::string EnvName(std::string_view key) {
    std::string name = "HEXFALL_PUBLISHER_";
    for (char c : key)
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}

std::string Lower(std::string_view text) {
    std::string lower;
    for (char c : text)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower;
}

// The whole text must be the number: from_chars stops at the first foreign character, so 250ms
// leaves ptr short of end and gives nothing. Empty text, a leading space or plus sign, and values
// beyond 64 bits fail too.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return number;
}

// A decimal number, the whole text and nothing else (no sign, spaces, hex or "inf").
std::optional<double> ParseReal(std::string_view text) {
    double number = 0.0;
#if defined(_LIBCPP_VERSION)
    // libc++ (the browser build's) cannot read floating-point numbers with from_chars.
    const bool decimal = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
               c == 'E';
    });
    const std::string copy(text);
    char* parsed = nullptr;
    // parsed is set only when strtod runs, so the next line tests decimal first. The character
    // filter keeps out the spaces, hex and infinities strtod would take, and the end pointer
    // catches leftovers such as the e of 1e.
    if (decimal) number = std::strtod(copy.c_str(), &parsed);
    if (!decimal || parsed != copy.c_str() + copy.size()) return std::nullopt;
#else
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
#endif
    return number;
}

// An environment value becomes the JSON value a file would hold for the same key, so both
// sources go through one validation. Unparsable text stays a string and fails there.
json FromEnvironment(Kind kind, const std::string& text) {
    switch (kind) {
        case Kind::Bool: {
            const std::string lower = Lower(text);
            if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") return true;
            if (lower == "0" || lower == "false" || lower == "no" || lower == "off") return false;
            return text;
        }
        case Kind::Seed:
        case Kind::Millis:
        case Kind::OptionalMillis:
        case Kind::Cap:
        case Kind::Reason:
        case Kind::Orientation:
        case Kind::FeedStatus:
        case Kind::ErrorCode: {
            // A name such as NO_AD_AVAILABLE is no number and stays a string, which FindNamed then
            // matches; 2 becomes an integer and matches by value. For a delay or a cap, text left
            // as a string is refused by Apply.
            const auto number = ParseInteger(text);
            return number ? json(*number) : json(text);
        }
        case Kind::Rate: {
            const auto number = ParseReal(text);
            return number ? json(*number) : json(text);
        }
        case Kind::Text:
            return text;
        case Kind::Feed: {
            json list = json::array();
            std::stringstream stream(text);
            std::string picture;
            // Splits at commas and drops empty parts, so a,,b gives two entries. Spaces stay part
            // of a name, and an empty variable gives an empty list, which clears the feed.
            while (std::getline(stream, picture, ',')) {
                if (!picture.empty()) list.push_back(picture);
            }
            return list;
        }
    }
    return text;
}

// Returns an empty string after adding a problem. An empty file gives the same result with no
// problem, so ApplyFile then leaves the config as it is without a word.
std::string ReadConfigFile(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problems.push_back("cannot open config file '" + path + "'");
        return {};
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure; the size is tested before it decides how much memory to allocate.
    if (size < 0 || size > MAX_CONFIG_BYTES) {
        problems.push_back("config file '" + path + "' is not a small JSON file");
        return {};
    }
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), size);
    if (!file) {
        problems.push_back("cannot read config file '" + path + "'");
        return {};
    }
    return text;
}

/// Applies one JSON object of config keys; `source` names it in the problems ("config file
/// 'x.json'").
void ApplyText(PublisherConfig& config, const std::string& text, const std::string& source,
               std::vector<std::string>& problems) {
    if (NestsTooDeep(text)) {
        problems.push_back(source + " nests deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return;
    }
    // With false as the last argument, bad syntax gives a discarded value instead of an exception,
    // so it becomes one reported problem and the config keeps what it had.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problems.push_back(source + " is not valid JSON; using defaults");
        return;
    }
    if (!document.is_object()) {
        problems.push_back(source + " must hold one JSON object");
        return;
    }
    std::vector<std::string> known;
    // Keys are applied one by one: with {"seed": 5, "banner_cap": -2} the seed is set, the cap is
    // reported and keeps its value. The name is noted even when the key is absent, because the
    // loop below needs the full list.
    ForEachKey(config, [&](const char* key, auto& field, Kind kind) {
        known.emplace_back(key);
        const auto found = document.find(key);
        if (found == document.end()) return;
        if (const auto expected = Apply(field, kind, *found)) {
            problems.push_back(source + ": key '" + key + "' must be " + *expected + ", got " +
                               found->dump());
        }
    });
    for (const auto& [key, value] : document.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            problems.push_back(source + ": unknown key '" + key + "'");
        }
    }
}

void ApplyFile(PublisherConfig& config, const std::string& path,
               std::vector<std::string>& problems) {
    const std::string text = ReadConfigFile(path, problems);
    if (text.empty()) return;
    ApplyText(config, text, "config file '" + path + "'", problems);
}

constexpr const char* GAME_SETTINGS = "the game's settings";

// Holds the raw text rather than a parsed config, so each load can lay it over that load's own
// file values. lock guards text.
struct GameSettings {
    std::mutex lock;
    std::string text;
};

GameSettings& StoredGameSettings() {
    // Never destroyed: a worker thread may load the config while the process exits.
    static GameSettings* settings = new GameSettings();
    return *settings;
}

// The copy is made while the lock is held, so the caller can parse it without blocking
// SetGameSettings.
std::string GameSettingsText() {
    GameSettings& stored = StoredGameSettings();
    std::lock_guard hold(stored.lock);
    return stored.text;
}

void ApplyEnvironment(PublisherConfig& config, std::vector<std::string>& problems) {
    // Read by the loader and the log themselves, not configuration keys.
    std::vector<std::string> known{"HEXFALL_PUBLISHER_CONFIG", "HEXFALL_PUBLISHER_VERBOSE"};
    ForEachKey(config, [&](const char* key, auto& field, Kind kind) {
        const std::string name = EnvName(key);
        known.push_back(name);
        const char* text = std::getenv(name.c_str());
        // Null means unset. A variable set to nothing still counts: it gives a text key an empty
        // string and is refused for a number.
        if (text == nullptr) return;
        if (const auto expected = Apply(field, kind, FromEnvironment(kind, text))) {
            problems.push_back(name + " must be " + *expected + ", got '" + text + "'");
        }
    });
    // A misspelt variable would otherwise be ignored without a word.
    constexpr std::string_view PREFIX = "HEXFALL_PUBLISHER_";
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (variable.substr(0, PREFIX.size()) != PREFIX) continue;
        const std::string name(variable.substr(0, variable.find('=')));
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            problems.push_back("unknown variable " + name);
        }
    }
}

}  // namespace

PublisherConfig::PublisherConfig() {
    // The feed shows the game's own more-games pictures, so the game can display every entry.
    moreGamesFeed = {
        {"Hex Drop", "TamberMoreGames/TAMBER_Games_Button_UpperRightCorner_0"},
        {"Bubble Lines", "TamberMoreGames/TAMBER_Games_Button_UpperRightCorner_1"},
        {"Orbit Volley", "TamberMoreGames/TAMBER_Games_Button_UpperRightCorner_2"},
    };
}

// The order of the steps is the precedence: each writes only the fields its source names, so if
// all three set seed, the environment's value stands. An empty HEXFALL_PUBLISHER_CONFIG counts as
// unset. Bad values do not stop the load; the caller learns of them from problems.
ConfigLoad LoadPublisherConfig() {
    ConfigLoad load;
    try {
        const char* path = std::getenv("HEXFALL_PUBLISHER_CONFIG");
        if (path != nullptr && *path != '\0') ApplyFile(load.config, path, load.problems);
        if (const std::string settings = GameSettingsText(); !settings.empty())
            ApplyText(load.config, settings, GAME_SETTINGS, load.problems);
        ApplyEnvironment(load.config, load.problems);
    } catch (const std::exception& error) {
        // An exception can come midway through a source, so the half-filled config is dropped for
        // plain defaults, while problems found earlier are kept.
        load.config = PublisherConfig();
        load.problems.push_back(std::string("config could not be read: ") + error.what());
    }
    return load;
}

// Tries the settings on a throwaway config and stores the text only when no problem turns up, so
// one bad key rejects the whole text and the former settings stay. Empty text skips the trial and
// clears the store. A config already loaded does not change.
std::vector<std::string> SetGameSettings(const std::string& settings) {
    std::vector<std::string> problems;
    try {
        PublisherConfig scratch;
        if (!settings.empty()) ApplyText(scratch, settings, GAME_SETTINGS, problems);
    } catch (const std::exception& error) {
        problems.push_back(std::string(GAME_SETTINGS) + " could not be read: " + error.what());
    }
    if (!problems.empty()) return problems;
    GameSettings& stored = StoredGameSettings();
    std::lock_guard hold(stored.lock);
    stored.text = settings;
    return problems;
}

}  // namespace publisher
