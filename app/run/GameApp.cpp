#include "app/run/GameApp.h"

#include "app/bot/WatchedBotInput.h"
#include "app/cli/StartupChecks.h"
#include "app/online/ScoreSubmitter.h"
#include "app/online/ServerBoards.h"
#include "app/scene/SettingsScene.h"
#include "app/replay/ReplayClock.h"
#include "app/replay/ReplayNetwork.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRecorder.h"
#include "app/report/RunStatus.h"
#include "app/scenekit/ContentCheck.h"
#include "app/scenekit/ContentVersion.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>
#if defined(__EMSCRIPTEN__)
#include "app/run/BrowserLoop.h"
#endif

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/log/FileSink.h"
#include "engine/log/LineStamp.h"
#include "engine/log/Log.h"
#include "engine/log/StderrSink.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "progression/settings/SettingsKeeper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/social/SocialManager.h"
#include "services/analytics/JsonLinesAnalyticsSink.h"
#include "hexfall/Version.h"
#include "screens/HomeUI.h"

namespace hexfall {

namespace {
// A log past this moves to log.1.txt within the run: a long session keeps two such files.
constexpr std::size_t MAX_LOG_BYTES = std::size_t{4} << 20;
// How long the end of a run waits for the server to take the scores still waiting; those it
// does not take are sent by the next run. A window closing should not hang.
constexpr double FINISH_HEADLESS_SECONDS = 20;
constexpr double FINISH_WINDOW_SECONDS = 2;
}  // namespace

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;
#endif
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

void AddEngineSystems(engine::Host& host, const Options& options) {
    engine::Scene& scene = host.GetScene();
    std::unique_ptr<engine::InputSource> source;
    if (options.headless)
        source = std::make_unique<engine::ScriptedInputSource>();
    else if (options.bot)
        source = std::make_unique<WatchedBotInput>(std::make_unique<engine::SdlInputSource>());
    else
        source = std::make_unique<engine::SdlInputSource>();
    scene.AddSystem<engine::InputSystem>(std::move(source));
    scene.AddSystem<engine::PhysicsSystem>(engine::Vec2{0.0f, -9.81f});
    engine::AudioSystemSettings audio;
    audio.headless = options.headless;
    scene.AddSystem<engine::AudioSystem>(scene, audio);
    if (options.fast) return;
    engine::WindowSettings window =
        options.headless ? engine::HeadlessWindow() : engine::WindowSettings{};
    // In the browser the window's title is the page's.
    window.title = fmt::format("Hexfall {0}", VERSION);
    auto& render = scene.AddSystem<engine::RenderSystem>(scene, window);
    // Headless frames are drawn in software; SDL's smoothing rotation allocates a surface per
    // rotated picture, which costs more than the rest of the frame.
    if (options.headless) render.GetRenderer().SetSmoothRotation(false);
    if (auto* sdl = dynamic_cast<engine::SdlInputSource*>(
            scene.GetSystem<engine::InputSystem>()->Source())) {
        // A player's mouse is mapped through the letterbox; the bot already aims in game pixels.
        engine::Window* w = &render.GetWindow();
        sdl->SetViewMapping([w](engine::Vec2 p) { return w->WindowToScreen(p); });
    }
    if (!options.screenshotPath.empty())
        render.RequestScreenshot(options.screenshotPath, options.screenshotFrame);
    scene.AddSystem<engine::ui::UISystem>(scene);
}

/// What a run holds from its set-up to its verdict, declared in the order it is made, so it
/// goes in the reverse order: the recorder before the scene, the host before the platform.
struct GameApp::Parts {
    std::unique_ptr<ReplayPlayback> playback;
    bool noDisplay = false;
    std::unique_ptr<engine::DesktopPlatform> desktop;
    engine::Platform platform;
    // The bot plays in the game only: an address it taps (the rate prompt's store page) goes
    // to the log instead of the desktop's browser.
    engine::DesktopUrlOpener botUrlOpener{nullptr, false};
    std::optional<ReplayClock> recordingClock;
    std::optional<ReplayNetwork> recordingNetwork;
    engine::ScopedLogSink consoleLog;
    engine::ScopedLogSink fileLog;
    std::string contentVersion;
    engine::HostSettings hostSettings;
    std::unique_ptr<engine::Host> host;
    std::vector<engine::ScopedSubscription> subscriptions;
    std::optional<AnalyticsManager::RunScope> analytics;
    std::optional<AppContext> context;
    /// The data files the run starts from, taken before the scene reads them; none when they
    /// could not be copied (the run is not recorded then).
    std::optional<std::vector<ReplayDataFile>> startFiles;
    std::optional<ReplayRecorder> recorder;
    std::unique_ptr<ScoreSubmitter> submitter;
    std::unique_ptr<ServerBoards> boards;
    /// Online scores are on in the settings and a server is known.
    bool online = false;
    std::string onlineServer;
    std::vector<engine::ScopedSubscription> onlineSubscriptions;
};

GameApp::GameApp(Options options) : options(std::move(options)) {}
GameApp::~GameApp() = default;

int GameApp::Run(const SceneBuilder& build) {
    // Kept beyond Run in the browser, which goes on running frames after Run returns.
    parts = std::make_unique<Parts>();
    if (const int status = Prepare(*parts, build)) return status;
    RecordOrPlayBack(*parts);
    GoOnline(*parts);
    const long frames = Loop(*parts);
    // (The browser's run goes on after Loop: its scores are sent between its frames.)
    if (parts->submitter)
        parts->submitter->Finish(options.headless ? FINISH_HEADLESS_SECONDS
                                                  : FINISH_WINDOW_SECONDS);
    return Report(*parts, frames);
}

int GameApp::Prepare(Parts& run, const SceneBuilder& build) {
    // Refused before anything runs: a bad path would otherwise cost a whole game first.
    for (const std::string& problem :
         {options.screenshotPath.empty() ? std::string()
                                         : CheckScreenshotPath(options.screenshotPath),
          options.dataDir.empty() ? std::string() : CheckDataFolder(options.dataDir)}) {
        if (problem.empty()) continue;
        engine::Log::Error("{0}", problem);
        return 1;
    }
    if (!options.replayPath.empty()) {
        std::string problem;
        run.playback = ReplayPlayback::Open(options, problem);
        if (!run.playback) {
            engine::Log::Error("{0}", problem);
            return 1;
        }
    }
    run.noDisplay = !options.headless && !HasDisplay();
    if (run.noDisplay) options.headless = true;
    // A console script drives the game itself; the bot plays only when asked to.
    if (options.headless && !options.consoleStdin && !run.playback) options.bot = true;

    if (const int status = OpenPlatform(run)) return status;
    StartLogs(run);
    if (const int status = CheckGameContent(run)) return status;
    BuildScene(run, build);
    return 0;
}

int GameApp::OpenPlatform(Parts& run) {
    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    auto created = engine::DesktopPlatform::Create(dataDir);
    if (!created) {
        engine::Log::Error("cannot set up the data folder: {0}", created.Error());
        return 1;
    }
    run.desktop = std::move(created).Value();
    // What one frame writes (an end of turn's profile, kept run and services) is made durable
    // together after the frame; a playback's scratch folder is never made durable at all.
    run.desktop->files.SetDurability(run.playback ? engine::Durability::NONE
                                                  : engine::Durability::BATCHED);
    run.platform = run.desktop->View();
    if (options.bot || run.playback) run.platform.urlOpener = &run.botUrlOpener;
    // The calendar and the network's reachability are outside the game too: their readings are
    // recorded, or played back.
    if (run.playback) {
        run.platform.clock = &run.playback->Clock();
        run.platform.network = &run.playback->Network();
    } else {
        run.recordingClock.emplace(*run.platform.clock);
        run.platform.clock = &*run.recordingClock;
        if (run.platform.network) {
            run.recordingNetwork.emplace(run.platform.network);
            run.platform.network = &*run.recordingNetwork;
        }
    }
    return 0;
}

void GameApp::StartLogs(Parts& run) {
    // The console shows warnings and errors (HEXFALL_LOG=debug shows everything); the log file
    // in the data folder keeps every line.
    const engine::LogSeverity consoleMinimum = std::getenv("HEXFALL_LOG")
                                                   ? engine::StderrSink::MinimumFromEnvironment()
                                                   : engine::LogSeverity::Warning;
    run.consoleLog = engine::ScopedLogSink(std::make_shared<engine::StderrSink>(consoleMinimum));
    engine::DataFolder& folder = *run.platform.dataFolder;
    if (auto logPath = folder.Resolve("log.txt"))
        run.fileLog = engine::ScopedLogSink(std::make_shared<engine::FileSink>(
            logPath.Value(), folder.Root() / "log.1.txt", &engine::LineStamp::Now, MAX_LOG_BYTES));
    // Every log starts with the version that wrote it.
    engine::Log::Debug("Hexfall {0}", VERSION);
    // Said only now, so the log file keeps it too.
    if (run.noDisplay) engine::Log::Debug("no display: running headless with the bot");
}

int GameApp::CheckGameContent(Parts& run) {
    engine::Assets content(engine::Assets::DefaultRoot());
    engine::Log::Debug("assets from {0}", content.Root().string());
    if (std::vector<std::string> problems = CheckContent(content); !problems.empty()) {
        engine::Log::Error("refusing to start: the game's data has {0} error(s), listed above",
                           problems.size());
        return 2;
    }
    run.contentVersion = ContentVersion(content);
    if (run.playback && run.playback->Recorded().contentVersion != run.contentVersion) {
        engine::Log::Error(
            "--replay \"{0}\" was recorded with content {1}, and this build's content is {2}: "
            "it would not play the same",
            options.replayPath, run.playback->Recorded().contentVersion, run.contentVersion);
        return 1;
    }
    return 0;
}

void GameApp::BuildScene(Parts& run, const SceneBuilder& build) {
    run.hostSettings.seed = options.seed;
    // The browser paces frames itself (BrowserLoop), at the fixed frame time.
#if !defined(__EMSCRIPTEN__)
    run.hostSettings.realTime = !options.headless;
#endif
    run.host = std::make_unique<engine::Host>(run.hostSettings);
    engine::Host& host = *run.host;
    AddEngineSystems(host, options);
    auto* input = host.GetScene().GetSystem<engine::InputSystem>();
    run.subscriptions.emplace_back(input->OnQuit.Subscribe([&host] { host.RequestQuit(); }));
    run.subscriptions.emplace_back(
        input->OnFocusChanged.Subscribe([&host](bool f) { host.SetApplicationFocus(f); }));
    run.subscriptions.emplace_back(
        input->OnPauseChanged.Subscribe([&host](bool p) { host.SetApplicationPause(p); }));
    run.analytics.emplace(&host.Clock(),
                          JsonLinesAnalyticsSink::InDataFolder(*run.platform.dataFolder));

    run.context.emplace(AppContext{options, run.platform, host, !options.fast});
    if (run.playback) run.context->consoleInput = run.playback->ConsoleInput();
    run.context->contentVersion = run.contentVersion;
#if defined(__EMSCRIPTEN__)
    run.context->restart = [] { ReloadPage(); };
#else
    run.context->restart = [this, &host] {
        restartRequested = true;
        host.RequestQuit();
    };
#endif
    if (!run.playback)
        run.startFiles =
            ReplayRecorder::SnapshotDataFiles(*run.platform.files, *run.platform.dataFolder);
    host.GetScene().Build([&](engine::Scene& s) { build(s, *run.context); });
}

void GameApp::RecordOrPlayBack(Parts& run) {
    // From the first frame on, the run is recorded, or played back.
    engine::Host& host = *run.host;
    auto* input = host.GetScene().GetSystem<engine::InputSystem>();
    if (run.playback) {
        input->SetSource(run.playback->MakeInput(input->TakeSource()));
        run.playback->Attach(host);
        // Nobody looks at a headless playback (a server's check, a script's): the UI keeps its
        // layout and the game moves the same, but no frame is drawn unless a screenshot is asked.
        if (options.headless && options.screenshotPath.empty())
            if (auto* render = host.GetScene().GetSystem<engine::RenderSystem>())
                render->SetDrawingEnabled(false);
        return;
    }
    if (!run.startFiles) return;  // no memory to record this run
    auto recording = std::make_unique<engine::RecordingInputSource>(input->TakeSource());
    engine::RecordingInputSource& recorded = *recording;
    input->SetSource(std::move(recording));
    Replay start;
    start.seed = options.seed;
    start.contentVersion = run.contentVersion;
    start.flags = (options.headless ? Replay::HEADLESS | Replay::ADS_LOCKSTEP : 0u) |
                  (options.bot ? Replay::BOT : 0u) |
                  (ConsoleEnabled(options) ? Replay::CONSOLE : 0u) |
                  (options.consoleStdin ? Replay::CONSOLE_SCRIPT : 0u) |
                  (options.fast ? Replay::NO_UI : 0u) | (options.daily ? Replay::DAILY_RUN : 0u);
    start.fixedDeltaTime = run.hostSettings.fixedDeltaTime;
    start.dataFiles = std::move(*run.startFiles);
    run.recorder.emplace(std::move(start), host, recorded, *run.recordingClock,
                         run.recordingNetwork ? &*run.recordingNetwork : nullptr,
                         *run.platform.files, run.platform.dataFolder->Root());
    run.recorder->Watch(host.GetScene());
}

void GameApp::GoOnline(Parts& run) {
    // A playback sends nothing and reads no board: it only checks the recorded run.
    if (run.playback) return;
    engine::Scene& scene = run.host->GetScene();
    if (run.recorder)
        run.onlineSubscriptions.emplace_back(run.recorder->OnScoreKept.Subscribe(
            [&run](const std::string& board, const std::string& replay) {
                if (run.online && run.submitter) run.submitter->Add({board, replay});
            }));
    // The keeper reads the settings file as the scene starts, then tells every change.
    if (auto* keeper = scene.FindObjectOfType<SettingsKeeper>(true))
        run.onlineSubscriptions.emplace_back(keeper->OnChanged.Subscribe(
            [this, &run](const PlayerSettings& settings) { SetOnline(run, settings); }));
    else
        SetOnline(run, PlayerSettings());
}

void GameApp::SetOnline(Parts& run, const PlayerSettings& settings) {
    const std::string server = LeaderboardServer(options, settings);
    if (!server.empty() && !IsServerAddress(server)) {
        engine::Log::Warning("online: \"{0}\" is not a server address; scores stay here", server);
        return;
    }
    const bool wanted = settings.onlineScores && !server.empty();
    if (wanted == run.online && (server == run.onlineServer || run.onlineServer.empty())) return;
    if (!settings.onlineScores && !options.server.empty())
        engine::Log::Debug("online: scores are off in the settings; --server is not used");
    engine::Scene& scene = run.host->GetScene();
    if (wanted && !run.submitter) {
        run.onlineServer = server;
        run.submitter = std::make_unique<ScoreSubmitter>(server, *run.platform.files,
                                                         run.platform.dataFolder->Root());
        // The boards' "today" comes from the device's own clock: reading a board is no part of
        // the recorded game.
        const engine::SystemClock* clock = run.desktop->View().clock;
        run.boards = std::make_unique<ServerBoards>(
            server, *run.platform.files, run.platform.dataFolder->Root(),
            [clock] { return clock->UtcNow().date; });
        run.onlineSubscriptions.emplace_back(
            run.submitter->OnRefused.Subscribe([&scene](const std::string& reason) {
                if (auto* home = scene.FindObjectOfType<HomeUI>(true))
                    home->ShowNotice("Score refused: " + reason);
            }));
    } else if (wanted && server != run.onlineServer) {
        engine::Log::Warning("online: the server changed to {0}; it is used from the next start",
                             server);
    }
    run.online = wanted;
    if (auto* social = scene.FindObjectOfType<SocialManager>(true))
        social->SetGlobalBoards(wanted ? run.boards.get() : nullptr);
    engine::Log::Debug("online: scores {0}", wanted ? "go to " + server : std::string("stay here"));
}

long GameApp::Loop(Parts& run) {
    engine::Host& host = *run.host;
    engine::Application& application = *run.platform.application;
#if defined(__EMSCRIPTEN__)
    RunInBrowser(host, options.frames, [&run, &host, &application] {
        if (run.recorder) run.recorder->EndFrame();
        if (run.submitter) run.submitter->EndFrame(host.Clock().FrameCount());
        run.desktop->files.EndBatch();
        return application.QuitRequested();
    });
#endif
    auto started = std::chrono::steady_clock::now();
    long frames = 0;
    while (!host.QuitRequested() && !application.QuitRequested()) {
        engine::LineStamp::SetFrame(host.Clock().FrameCount());
        host.RunFrame();
        ++frames;
        if (run.recorder) run.recorder->EndFrame();
        if (run.submitter) run.submitter->EndFrame(host.Clock().FrameCount());
        run.desktop->files.EndBatch();
        if (run.playback) run.playback->EndFrame();
        if (run.playback && run.playback->Done()) break;
        if (options.frames > 0 && frames >= options.frames) break;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Debug("ran {0} frames in {1:.2f} s", frames, seconds);
    return frames;
}

int GameApp::Report(Parts& run, long frames) {
    if (options.frames > 0 && frames >= options.frames)
        fmt::print("{0}\n", RunStatusLine(run.host->GetScene(), frames));
    if (!run.playback) return 0;
    bool matched = false;
    const std::string verdict = run.playback->Verdict(matched);
    if (!matched) {
        engine::Log::Error("{0}", verdict);
        return 1;
    }
    fmt::print("{0}\n", verdict);
    std::fflush(stdout);
    return 0;
}

}  // namespace hexfall
