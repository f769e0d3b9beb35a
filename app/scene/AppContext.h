#pragma once
// What a scene builder gets to work with: the run's options, the platform services, the host
// whose scene it fills, and whether frames are drawn.

#include <functional>
#include <istream>
#include <string>

#include "app/cli/CommandLine.h"

namespace engine {
class Host;
class Scene;
struct Platform;
}  // namespace engine

namespace hexfall {

struct AppContext {
    const Options& options;
    engine::Platform& platform;
    engine::Host& host;
    /// False in --fast runs: nothing is drawn.
    bool rendering;
    /// Where a console script is read from (a replay's lines); null: standard input.
    std::istream* consoleInput = nullptr;
    /// The version of the content the run loaded (the daily challenge's seed depends on it).
    std::string contentVersion{};
    /// Ends this run and starts the game again from its data folder (after an import).
    std::function<void()> restart{};
};

using SceneBuilder = std::function<void(engine::Scene&, AppContext&)>;

}  // namespace hexfall
