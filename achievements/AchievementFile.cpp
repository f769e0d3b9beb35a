/*
 * Turns one JSON object into an achievement of the kind it names, or into a failure that names the
 * asset. The kind picks a maker from a fixed table; the new object then takes the shared fields,
 * an optional play picture and, for one kind, an ad placement. A local unique_ptr owns it until
 * the end, so a failed check discards the half-filled object.
 */
#include "achievements/AchievementFile.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>

#include <fmt/core.h>

#include "achievements/CollectBubblesAchievement.h"
#include "achievements/ConsecutiveDaysAchievement.h"
#include "achievements/ExactScoreAchievement.h"
#include "achievements/GamePlayedAchievement.h"
#include "achievements/ScoreAchievement.h"
#include "achievements/WatchIVAchievement.h"
#include "engine/render/PictureGenerator.h"

namespace hexfall {

namespace {

using Maker = std::function<std::unique_ptr<Achievement>()>;

// Pairs a class with its name in the JSON. The lambda makes a new default-constructed T at each
// call and hands it out as the base type.
template <class T>
std::pair<const char*, Maker> Kind(const char* name) {
    return {name, [] { return std::make_unique<T>(); }};
}

// The result points into a static table, so it stays valid after the return. The match is exact:
// "scoreAchievement" gives null. A new kind needs a row here before an asset can name it.
const std::pair<const char*, Maker>* FindKind(const std::string& kind) {
    static const std::pair<const char*, Maker> kinds[] = {
        Kind<ScoreAchievement>("ScoreAchievement"),
        Kind<CollectBubblesAchievement>("CollectBubblesAchievement"),
        Kind<ConsecutiveDaysAchievement>("ConsecutiveDaysAchievement"),
        Kind<ExactScoreAchievement>("ExactScoreAchievement"),
        Kind<GamePlayedAchievement>("GamePlayedAchievement"),
        Kind<WatchIVAchievement>("WatchIVAchievement"),
    };
    for (const auto& k : kinds)
        if (kind == k.first) return &k;
    return nullptr;
}

}  // namespace

engine::Result<std::unique_ptr<Achievement>> LoadAchievement(const nlohmann::json& json,
                                                             const std::string& name,
                                                             engine::PictureGenerator& icons) {
    using R = engine::Result<std::unique_ptr<Achievement>>;
    auto fail = [&](const std::string& what) {
        return R::Failure(fmt::format("Achievements/{0}: {1}", name, what));
    };
    if (!json.is_object()) return fail("an achievement is a JSON object");
    const std::string kind = json.value("kind", std::string());
    const auto* maker = FindKind(kind);
    if (!maker) return fail(fmt::format("unknown kind \"{0}\"", kind));
    std::unique_ptr<Achievement> a = maker->second();
    a->name = name;
    try {
        // The key is checked first because operator[] on a const object needs it to exist. Both
        // "3" in quotes and 3.0 are refused, as neither is stored as an integer.
        if (!json.contains("id") || !json["id"].is_number_integer())
            return fail("needs an integer \"id\"");
        a->id = json["id"].get<std::int32_t>();
        a->description = json.value("description", std::string());
        // The object's own defaults are the fallbacks: a missing unlockId stays -1 and a missing
        // targetScore stays 0. A wrong type, such as "60" in quotes, throws and becomes a failure
        // in the catch below.
        a->unlockId = json.value("unlockId", a->unlockId);
        a->targetScore = json.value("targetScore", a->targetScore);
        a->socialRewardId = json.value("socialRewardId", std::string());
        const std::string reward = json.value("rewardType", std::string("BALL"));
        if (reward == "THEME")
            a->rewardType = Achievement::REWARD_TYPE::THEME;
        else if (reward == "BALL")
            a->rewardType = Achievement::REWARD_TYPE::BALL;
        else
            return fail(fmt::format("rewardType \"{0}\" is neither THEME nor BALL", reward));
        if (json.contains("playSprite")) {
            const std::string icon = json["playSprite"].get<std::string>();
            bool found = false;
            // Tries each value from 0 to Video, so the enum must have no gaps and Video must stay
            // its last entry; an icon added after it would not be found by name.
            for (int k = 0; k <= static_cast<int>(engine::IconKind::Video); ++k) {
                const auto kindOfIcon = static_cast<engine::IconKind>(k);
                if (icon == engine::IconName(kindOfIcon)) {
                    a->playSprite = icons.Icon(kindOfIcon, 128);
                    found = true;
                }
            }
            if (!found) return fail(fmt::format("no icon named \"{0}\"", icon));
        }
        // The cast gives null for the other kinds, which have no placement. The field has a
        // default, but the asset must still name one of the two.
        if (auto* watch = dynamic_cast<WatchIVAchievement*>(a.get())) {
            const std::string location = json.value("ivLocation", std::string());
            if (location == "unlock_theme_iv")
                watch->ivLocation = AdsManager::LocationList::unlock_theme_iv;
            else if (location == "unlock_ball_iv")
                watch->ivLocation = AdsManager::LocationList::unlock_ball_iv;
            else
                return fail(
                    "a WatchIVAchievement needs \"ivLocation\": unlock_theme_iv or "
                    "unlock_ball_iv");
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return R::Ok(std::move(a));
}

}  // namespace hexfall
