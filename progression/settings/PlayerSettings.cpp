/*
 * Turns the player's settings into JSON text and back. Decoding runs from the outside in: the text
 * must parse to an object, hold no unknown member and lack no required one, and carry the right
 * format number before a single value is read. Values then go into a local object that is returned
 * only when all have passed, so a failure yields just the reason.
 */
#include "progression/settings/PlayerSettings.h"

#include <cmath>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/ServerAddress.h"

namespace hexfall {

namespace {

using Json = nlohmann::json;

const std::set<std::string> MEMBERS = {"format",      "musicVolume", "effectsVolume",
                                       "screenShake", "shapeMarks",  "boosterSide",
                                       "language"};
// Members a file written before them does not have: their defaults hold then.
const std::set<std::string> LATER_MEMBERS = {"onlineScores", "server"};

// The member must exist, since at() throws otherwise; Decode checks the required names first. Both
// ends of the range are accepted, so 0 and 1 are valid volumes.
bool ReadVolume(const Json& j, const char* name, float& out, std::string& error) {
    const Json& v = j.at(name);
    if (!v.is_number()) {
        error = fmt::format("{0} is not a number", name);
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0.0 || d > 1.0) {
        error = fmt::format("{0} is {1}, not between 0 and 1", name, v.dump());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadBool(const Json& j, const char* name, bool& out, std::string& error) {
    const Json& v = j.at(name);
    if (!v.is_boolean()) {
        error = fmt::format("{0} is not true or false", name);
        return false;
    }
    out = v.get<bool>();
    return true;
}

// An empty code passes, as it means following the system. "fr" passes too, while "pt-BR" fails on
// the hyphen and the capitals.
bool ValidLanguage(const std::string& code) {
    if (code.size() > 8) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

// Each name written here must also be in MEMBERS or LATER_MEMBERS, or Decode would refuse the file
// as having an unknown member.
std::string PlayerSettings::Encode() const {
    Json j;
    j["format"] = FORMAT;
    j["musicVolume"] = musicVolume;
    j["effectsVolume"] = effectsVolume;
    j["screenShake"] = screenShake;
    j["shapeMarks"] = shapeMarks;
    j["boosterSide"] = boosterSide == BoosterSide::LEFT ? "left" : "right";
    j["language"] = language;
    j["onlineScores"] = onlineScores;
    j["server"] = server;
    return j.dump(2) + "\n";
}

std::optional<PlayerSettings> PlayerSettings::Decode(std::string_view text, std::string& error) {
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : j.items()) {
        if (!MEMBERS.count(key) && !LATER_MEMBERS.count(key)) {
            error = fmt::format("it has an unknown member \"{0}\"", key);
            return std::nullopt;
        }
    }
    // Must run before the lookups below: indexing a non-const JSON object with an absent name
    // would insert a null.
    for (const std::string& member : MEMBERS) {
        if (!j.contains(member)) {
            error = fmt::format("it has no {0}", member);
            return std::nullopt;
        }
    }
    // Read as long long so that a large number is not narrowed into a match: 4294967297 cut to 32
    // bits would be 1.
    if (!j["format"].is_number_integer() || j["format"].get<long long>() != FORMAT) {
        error = fmt::format("its format is {0}; this build reads format {1}", j["format"].dump(),
                            FORMAT);
        return std::nullopt;
    }
    PlayerSettings s;
    if (!ReadVolume(j, "musicVolume", s.musicVolume, error) ||
        !ReadVolume(j, "effectsVolume", s.effectsVolume, error) ||
        !ReadBool(j, "screenShake", s.screenShake, error) ||
        !ReadBool(j, "shapeMarks", s.shapeMarks, error))
        return std::nullopt;
    const Json& side = j["boosterSide"];
    // A value that is not a string compares unequal to both words and so ends in the error branch.
    if (side == "left") {
        s.boosterSide = BoosterSide::LEFT;
    } else if (side == "right") {
        s.boosterSide = BoosterSide::RIGHT;
    } else {
        error = fmt::format("boosterSide is {0}, not \"left\" or \"right\"", side.dump());
        return std::nullopt;
    }
    if (!j["language"].is_string() || !ValidLanguage(j["language"].get<std::string>())) {
        error = fmt::format("language is {0}, not a language code", j["language"].dump());
        return std::nullopt;
    }
    s.language = j["language"].get<std::string>();
    if (j.contains("onlineScores") && !ReadBool(j, "onlineScores", s.onlineScores, error))
        return std::nullopt;
    if (j.contains("server")) {
        const Json& server = j["server"];
        // The type test comes first because get<std::string>() throws on other types. An empty
        // address is accepted and means none is set here.
        if (!server.is_string() ||
            (!server.get<std::string>().empty() &&
             !engine::IsServerAddress(server.get<std::string>()))) {
            error = fmt::format("server is {0}, not http://host[:port] or https://host[:port]",
                                server.dump());
            return std::nullopt;
        }
        s.server = server.get<std::string>();
    }
    return s;
}

}  // namespace hexfall
