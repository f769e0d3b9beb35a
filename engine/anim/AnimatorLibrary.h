#pragma once
// Controllers loaded from the assets folder once and shared by every animator that uses them.

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine {

class Assets;

class AnimatorLibrary {
public:
    explicit AnimatorLibrary(Assets& assets) : assets(assets) {}

    /// The controller at `path` (e.g. "Animations/panel"), or null with an error in the log when
    /// the file is missing or wrong; a failure is remembered and not retried.
    std::shared_ptr<const AnimatorController> Get(const std::string& path);

private:
    Assets& assets;
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
};

}  // namespace engine
