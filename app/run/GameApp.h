#pragma once
// Runs the game: makes the platform services, the host and its engine systems (window or
// headless), builds the scene and drives frames until the player quits or the run is done.

#include "app/cli/CommandLine.h"
#include "app/scene/AppContext.h"

namespace engine {
class Host;
}  // namespace engine

namespace hexfall {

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
