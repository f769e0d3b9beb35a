#pragma once
// Reads one achievement asset ("Achievements/<name>.json") into the kind it names:
//   {"kind": "ScoreAchievement", "id": 3, "description": "Reach wave 60", "targetScore": 60,
//    "rewardType": "THEME", "unlockId": 2, "socialRewardId": "score_60", "playSprite": "play"}
// A WatchIVAchievement also names its placement ("ivLocation": "unlock_theme_iv").

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "engine/platform/Result.h"

namespace engine {
class PictureGenerator;
}

namespace hexfall {

class Achievement;

/// `name` is the asset's name without folder and extension; `icons` draws the play picture.
engine::Result<std::unique_ptr<Achievement>> LoadAchievement(const nlohmann::json& json,
                                                             const std::string& name,
                                                             engine::PictureGenerator& icons);

}  // namespace hexfall
