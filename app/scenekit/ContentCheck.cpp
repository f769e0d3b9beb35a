/*
 * Gathers problems from two passes, first the tuning files and then the animation controllers,
 * into one list. A bad file doesn't stop its pass, so a single run can report several mistakes at
 * once.
 */
#include "app/scenekit/ContentCheck.h"

#include "app/scenekit/TuningRanges.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace hexfall {

std::vector<std::string> CheckContent(engine::Assets& assets) {
    std::vector<std::string> problems;
    // Every tuning file is required: a game on built-in values is not the game designed.
    for (const std::string& file : TuningFiles()) {
        auto loaded = assets.LoadJson("Tuning/" + file);
        if (!loaded) {
            problems.push_back(loaded.Error());
            continue;
        }
        for (std::string& error : CheckTuning(file, loaded.Value())) {
            // Logged before the move below, which may leave the string empty.
            engine::Log::Error("{0}", error);
            problems.push_back(std::move(error));
        }
    }

    auto controllers = assets.LoadJsonFolder("Animations");
    if (!controllers) {
        problems.push_back(controllers.Error());
        // With no folder listing there are no controllers to parse, but the tuning problems found
        // so far are still returned.
        return problems;
    }
    for (const engine::JsonAsset& asset : controllers.Value()) {
        // Each file carries its own load result, so one unreadable controller doesn't hide the
        // others.
        if (!asset.json) {
            problems.push_back(asset.json.Error());
            continue;
        }
        auto parsed = engine::AnimatorController::FromJson(asset.json.Value(), asset.name);
        if (!parsed) {
            engine::Log::Error("animation controller: {0}", parsed.Error());
            problems.push_back(parsed.Error());
        }
    }
    return problems;
}

}  // namespace hexfall
