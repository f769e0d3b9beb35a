#pragma once
// Runs the game: makes the platform services, the host and its engine systems (window or
// headless), builds the scene and drives frames until the player quits or the run is done.

#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Host;
class Scene;
struct Platform;
}  // namespace engine

namespace hexfall {

/// What a scene builder gets to work with.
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
};

using SceneBuilder = std::function<void(engine::Scene&, AppContext&)>;

class GameApp {
public:
    explicit GameApp(Options options) : options(std::move(options)) {}
    /// Exit status of the process.
    int Run(const SceneBuilder& build);

private:
    Options options;
};

/// For runs that draw nothing: the stand-in ad network answers at once unless its timings were
/// set in the environment, so the headless wait for its answers costs nothing.
void UseInstantAdNetwork(const Options& options);

/// True when a window can be opened here.
bool HasDisplay();

/// Adds the engine systems a game run needs to the host's scene: input (scripted when headless),
/// physics, audio, and, unless `options.fast`, rendering and the UI.
void AddEngineSystems(engine::Host& host, const Options& options);

}  // namespace hexfall
