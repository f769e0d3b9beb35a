/*
 * Builds the "Run" object that carries the run keeper and the report, and adds a bot with its
 * pilot when the options ask for one. The report is created first because the pilot needs it, and
 * it is returned in every case. The components hold plain pointers to the targets, the platform's
 * files and the host, so these must outlive the scene's use of them.
 */
#include "app/scene/RunScene.h"

#include "app/bot/Bot.h"
#include "app/bot/BotPilot.h"
#include "app/scene/AppContext.h"
#include "app/report/RunReport.h"
#include "app/bot/WatchedBotInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"
#include "gameplay/RunKeeper.h"
#include "screens/HomeUI.h"

namespace hexfall {

namespace {

/// The scripted source the bot drives, whether it is the input itself or is watched.
engine::ScriptedInputSource* BotInput(engine::Scene& scene) {
    // The watched source is tried first because it wraps the scripted one. Any other kind of
    // source gives null, and BuildRun then adds no bot.
    auto* input = scene.GetSystem<engine::InputSystem>();
    if (!input) return nullptr;
    if (auto* watched = dynamic_cast<WatchedBotInput*>(input->Source())) return &watched->Bot();
    return dynamic_cast<engine::ScriptedInputSource*>(input->Source());
}

}  // namespace

RunReport& BuildRun(engine::Scene& scene, AppContext& context, const RunTargets& targets) {
    engine::GameObject& runObject = scene.CreateObject("Run");
    // The run kept beside the profile, for the home screen's continue button.
    auto& keeper = runObject.AddComponent<RunKeeper>();
    keeper.files = context.platform.files;
    keeper.folder = context.platform.dataFolder;
    keeper.gameManager = targets.gameManager;
    // The home screen must already exist here, or its `runKeeper` is not set.
    if (auto* home = scene.FindObjectOfType<HomeUI>(true)) home->runKeeper = &keeper;
    auto& report = runObject.AddComponent<RunReport>();
    report.gameManager = targets.gameManager;
    report.host = &context.host;
    report.gamesToPlay = context.options.games;
    // A bot run prints even with a window, but only a bot run quits when its games are done.
    report.print = context.options.headless || context.options.bot;
    report.printTurns = context.options.reportTurns;
    report.bubbleGrid = targets.grid;
    report.quitWhenDone = context.options.bot;
    if (!context.options.bot) return report;
    engine::ScriptedInputSource* scripted = BotInput(scene);
    if (!scripted) return report;
    // The bot is given the same field, launcher and manager that the report watches, so both
    // follow one game.
    auto& bot = runObject.AddComponent<Bot>();
    bot.SetInput(scripted);
    bot.SetLauncher(targets.launcher);
    bot.SetBubbleGrid(targets.grid);
    bot.SetBooster(targets.booster);
    bot.SetGameManager(targets.gameManager);
    auto& pilot = runObject.AddComponent<BotPilot>();
    pilot.bot = &bot;
    pilot.report = &report;
    pilot.revive = context.options.revive;
    return report;
}

}  // namespace hexfall
