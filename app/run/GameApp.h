#pragma once
// Runs the game: makes the platform services, the host and its engine systems (window or
// headless), builds the scene and drives frames until the player quits or the run is done.

#include <memory>

#include "app/cli/CommandLine.h"
#include "app/scene/AppContext.h"

namespace engine {
class Host;
}  // namespace engine

namespace hexfall {

struct PlayerSettings;

/// A run in four phases: prepare (refuse bad paths, open the replay, the platform, the logs,
/// check the content, build the scene), record or play back, the frame loop, and the report
/// (the status line, the replay's verdict).
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Exit status of the process. In the browser the frames go on after it returns, on what
    /// the app holds, so the app must outlive the page.
    int Run(const SceneBuilder& build);
    /// Whether the run ended to start the game again from its files (an import replaced them).
    bool RestartRequested() const { return restartRequested; }

private:
    struct Parts;

    /// Each returning an exit status stops the run when it is not 0.
    int Prepare(Parts& run, const SceneBuilder& build);
    int OpenPlatform(Parts& run);
    void StartLogs(Parts& run);
    int CheckGameContent(Parts& run);
    void BuildScene(Parts& run, const SceneBuilder& build);
    void RecordOrPlayBack(Parts& run);
    /// With a leaderboard server (--server, the settings, the build) and online scores on in the
    /// settings: the run's scores (and those still waiting) go to it, its boards to the screen.
    void GoOnline(Parts& run);
    /// Follows the settings: online scores on or off, and the server's address.
    void SetOnline(Parts& run, const PlayerSettings& settings);
    /// The number of frames run.
    long Loop(Parts& run);
    int Report(Parts& run, long frames);

    Options options;
    std::unique_ptr<Parts> parts;
    bool restartRequested = false;
};

/// True when a window can be opened here.
bool HasDisplay();

/// Adds the engine systems a game run needs to the host's scene: input (scripted when headless),
/// physics, audio, and, unless `options.fast`, rendering and the UI.
void AddEngineSystems(engine::Host& host, const Options& options);

}  // namespace hexfall
