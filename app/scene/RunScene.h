#pragma once
// The run around the games: the kept run a killed game goes on from, its report (per-game
// lines, the summary, quitting when done) and, with --bot, the bot that plays through the
// scripted input.

namespace engine {
class Scene;
}

namespace hexfall {

struct AppContext;
class BubbleGrid;
class GameManager;
class Launcher;
class MultiplierBooster;
class RunReport;

/// What the report and the bot watch and play (non-owning; the scene owns them).
struct RunTargets {
    GameManager* gameManager = nullptr;
    BubbleGrid* grid = nullptr;
    Launcher* launcher = nullptr;
    MultiplierBooster* booster = nullptr;
};

/// Returns the report, for collaborators built after the run (the achievements).
RunReport& BuildRun(engine::Scene& scene, AppContext& context, const RunTargets& targets);

}  // namespace hexfall
