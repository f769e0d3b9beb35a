/*
 * Takes one run of the game from its options to the process's exit status. Run refuses bad paths
 * and replays first, then builds in layers, each resting on the one before: platform services, log
 * sinks, content, host and engine systems, analytics, scene. A run is either recorded or played
 * back. For that, the clock and network are swapped before the scene is built and the input source
 * after it. The frame loop then drives the host until someone quits, the replay is done or the
 * frame limit is reached.
 */
#include "app/GameApp.h"

#include "app/ContentCheck.h"
#include "app/ContentVersion.h"
#include "app/DebugConsoleScene.h"
#include "app/ReplayClock.h"
#include "app/ReplayNetwork.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/RunStatus.h"
#include "app/StartupChecks.h"
#include "app/WatchedBotInput.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>
#if defined(__EMSCRIPTEN__)
#include "app/BrowserLoop.h"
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
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/JsonLinesAnalyticsSink.h"
#include "hexfall/Version.h"

namespace hexfall {

// Judges by the environment, without trying to open a window: an X11 or Wayland display counts
// when its variable is set and not empty, so an empty DISPLAY alone is no display. Run turns a
// false answer into a headless run.
bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;
#endif
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

void UseInstantAdNetwork(const Options& options) {
    if (!options.fast) return;
    // The last argument of setenv, 0, keeps a value that is already there: with only the ready
    // delay set to 50 beforehand, it stays 50 and the other five become 0.
    for (const char* name :
         {"HEXFALL_PUBLISHER_READY_DELAY_MS", "HEXFALL_PUBLISHER_AVAILABILITY_DELAY_MS",
          "HEXFALL_PUBLISHER_DISPLAY_DELAY_MS", "HEXFALL_PUBLISHER_INTERSTITIAL_DURATION_MS",
          "HEXFALL_PUBLISHER_REWARDED_DURATION_MS", "HEXFALL_PUBLISHER_MORE_GAMES_DELAY_MS"})
        setenv(name, "0", 0);
}

void AddEngineSystems(engine::Host& host, const Options& options) {
    engine::Scene& scene = host.GetScene();
    std::unique_ptr<engine::InputSource> source;
    // Headless wins over the bot flag: a headless bot gets the plain scripted source, and only a
    // bot with a window gets WatchedBotInput. BuildGameScene looks for exactly these two types to
    // find where the bot's input goes, so a new source type needs a matching case there.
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
    // Fast runs end here with input, physics and audio only. Nothing below is made, so a
    // screenshot asked for in such a run is never requested.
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
        // The mapping keeps a bare pointer to the render system's window, so it must not be called
        // once that system is gone.
        sdl->SetViewMapping([w](engine::Vec2 p) { return w->WindowToScreen(p); });
    }
    if (!options.screenshotPath.empty())
        render.RequestScreenshot(options.screenshotPath, options.screenshotFrame);
    scene.AddSystem<engine::ui::UISystem>(scene);
}

// Returns 0 for a finished run, 1 for a bad path, data folder or replay, and 2 for bad content.
// The order of the locals matters: they are destroyed in reverse, so the recorder goes before the
// host, and the host before the content, the log sinks, the clock and network wrappers and the
// platform.
int GameApp::Run(const SceneBuilder& build) {
    // Refused before anything runs: a bad path would otherwise cost a whole game first.
    for (const std::string& problem :
         {options.screenshotPath.empty() ? std::string()
                                         : CheckScreenshotPath(options.screenshotPath),
          options.dataDir.empty() ? std::string() : CheckDataFolder(options.dataDir)}) {
        // Both checks have run by the time the loop starts, but only the first problem found is
        // logged.
        if (problem.empty()) continue;
        engine::Log::Error("{0}", problem);
        return 1;
    }
    std::unique_ptr<ReplayPlayback> playback;
    if (!options.replayPath.empty()) {
        std::string problem;
        playback = ReplayPlayback::Open(options, problem);
        if (!playback) {
            engine::Log::Error("{0}", problem);
            return 1;
        }
    }
    const bool noDisplay = !options.headless && !HasDisplay();
    // Changes the stored options rather than a local copy, so every later choice agrees: the bot,
    // the input source, the window, the frame pacing and the flags written to the recording.
    if (noDisplay) options.headless = true;
    // A console script drives the game itself; the bot plays only when asked to.
    if (options.headless && !options.consoleStdin && !playback) options.bot = true;

    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    auto created = engine::DesktopPlatform::Create(dataDir);
    if (!created) {
        engine::Log::Error("cannot set up the data folder: {0}", created.Error());
        return 1;
    }
    std::unique_ptr<engine::DesktopPlatform> desktop = std::move(created).Value();
    // The view is a set of pointers to services that desktop owns. Swapping a pointer here changes
    // what the game sees and leaves desktop's own service as it was.
    engine::Platform platform = desktop->View();
    // The bot plays in the game only: an address it taps (the rate prompt's store page) goes to
    // the log instead of the desktop's browser.
    engine::DesktopUrlOpener botUrlOpener(nullptr, false);
    if (options.bot || playback) platform.urlOpener = &botUrlOpener;
    // The calendar and the network's reachability are outside the game too: their readings are
    // recorded, or played back.
    std::optional<ReplayClock> recordingClock;
    // Declared out here and not in the branch that fills them, because platform and the recorder
    // point at them until Run ends. This one stays empty when the platform has no network, and the
    // recorder then gets null.
    std::optional<ReplayNetwork> recordingNetwork;
    if (playback) {
        platform.clock = &playback->Clock();
        platform.network = &playback->Network();
    } else {
        recordingClock.emplace(*platform.clock);
        platform.clock = &*recordingClock;
        if (platform.network) {
            recordingNetwork.emplace(platform.network);
            platform.network = &*recordingNetwork;
        }
    }

    // The console shows warnings and errors (HEXFALL_LOG=debug shows everything); the log file
    // in the data folder keeps every line.
    const engine::LogSeverity consoleMinimum = std::getenv("HEXFALL_LOG")
                                                   ? engine::StderrSink::MinimumFromEnvironment()
                                                   : engine::LogSeverity::Warning;
    engine::ScopedLogSink consoleLog(std::make_shared<engine::StderrSink>(consoleMinimum));
    // Starts empty and is filled only if log.txt resolves to a path; otherwise the run goes on
    // with the console sink alone.
    engine::ScopedLogSink fileLog;
    if (auto logPath = platform.dataFolder->Resolve("log.txt"))
        fileLog = engine::ScopedLogSink(std::make_shared<engine::FileSink>(
            logPath.Value(), platform.dataFolder->Root() / "log.1.txt", &engine::LineStamp::Now));
    // Every log starts with the version that wrote it.
    engine::Log::Debug("Hexfall {0}", VERSION);
    // Said only now, so the log file keeps it too.
    if (noDisplay) engine::Log::Debug("no display: running headless with the bot");

    engine::Assets content(engine::Assets::DefaultRoot());
    engine::Log::Debug("assets from {0}", content.Root().string());
    if (std::vector<std::string> problems = CheckContent(content); !problems.empty()) {
        engine::Log::Error("refusing to start: the game's data has {0} error(s), listed above",
                           problems.size());
        // A status of its own, so a script can tell broken content from the other failures, which
        // return 1.
        return 2;
    }
    // Also stored in a new recording, which is what lets a later replay make the comparison below.
    const std::string contentVersion = ContentVersion(content);
    if (playback && playback->Recorded().contentVersion != contentVersion) {
        engine::Log::Error(
            "--replay \"{0}\" was recorded with content {1}, and this build's content is {2}: "
            "it would not play the same",
            options.replayPath, playback->Recorded().contentVersion, contentVersion);
        return 1;
    }

    engine::HostSettings hostSettings;
    hostSettings.seed = options.seed;
    // The browser paces frames itself (BrowserLoop), at the fixed frame time.
#if !defined(__EMSCRIPTEN__)
    hostSettings.realTime = !options.headless;
#endif
    engine::Host host(hostSettings);
    engine::Scene& scene = host.GetScene();

    const bool rendering = !options.fast;
    // Has to come before the lookup below: it adds an InputSystem on every path, fast runs
    // included, which is why input is used without a null check.
    AddEngineSystems(host, options);
    auto* input = scene.GetSystem<engine::InputSystem>();
    auto quitSub = input->OnQuit.Subscribe([&] { host.RequestQuit(); });
    auto focusSub = input->OnFocusChanged.Subscribe([&](bool f) { host.SetApplicationFocus(f); });
    auto pauseSub = input->OnPauseChanged.Subscribe([&](bool p) { host.SetApplicationPause(p); });

    AnalyticsManager::RunScope analytics(
        &host.Clock(), JsonLinesAnalyticsSink::InDataFolder(*platform.dataFolder));

    // Done before the scene is built, so the variables are already set when its ad service is
    // created.
    UseInstantAdNetwork(options);
    AppContext context{options, platform, host, rendering};
    if (playback) context.consoleInput = playback->ConsoleInput();
    // Taken before the scene reads them.
    std::vector<ReplayDataFile> startFiles;
    if (!playback)
        startFiles = ReplayRecorder::SnapshotDataFiles(*platform.files, *platform.dataFolder);
    scene.Build([&](engine::Scene& s) { build(s, context); });

    // From the first frame on, the run is recorded, or played back.
    std::optional<ReplayRecorder> recorder;
    if (playback) {
        // The source is swapped only after the build, here and in the other branch. BuildGameScene
        // recognises the bot's source by its type, and a wrapper put on earlier would hide it,
        // leaving the run without its bot.
        input->SetSource(playback->MakeInput(input->TakeSource()));
        playback->Attach(host);
    } else {
        auto recording = std::make_unique<engine::RecordingInputSource>(input->TakeSource());
        // Taken before the move: the input system then owns the source, but the object stays at
        // the same address, so the recorder can go on reading from it.
        const engine::RecordingInputSource& recorded = *recording;
        input->SetSource(std::move(recording));
        Replay start;
        start.seed = options.seed;
        start.contentVersion = contentVersion;
        // A headless bot run, for example, gives HEADLESS, ADS_LOCKSTEP and BOT. Headless brings
        // ADS_LOCKSTEP along because BuildGameScene puts the ads manager in lockstep for such
        // runs.
        start.flags = (options.headless ? Replay::HEADLESS | Replay::ADS_LOCKSTEP : 0u) |
                      (options.bot ? Replay::BOT : 0u) |
                      (ConsoleEnabled(options) ? Replay::CONSOLE : 0u) |
                      (options.consoleStdin ? Replay::CONSOLE_SCRIPT : 0u) |
                      (options.fast ? Replay::NO_UI : 0u);
        start.fixedDeltaTime = hostSettings.fixedDeltaTime;
        start.dataFiles = std::move(startFiles);
        recorder.emplace(std::move(start), host, recorded, *recordingClock,
                         recordingNetwork ? &*recordingNetwork : nullptr, *platform.files,
                         platform.dataFolder->Root());
        recorder->Watch(scene);
    }

#if defined(__EMSCRIPTEN__)
    RunInBrowser(host, options.frames, [&] {
        if (recorder) recorder->EndFrame();
        return platform.application->QuitRequested();
    });
#endif
    auto started = std::chrono::steady_clock::now();
    long frames = 0;
    while (!host.QuitRequested() && !platform.application->QuitRequested()) {
        // Set before the frame runs, so that lines logged during it carry its number.
        engine::LineStamp::SetFrame(host.Clock().FrameCount());
        host.RunFrame();
        ++frames;
        if (recorder) recorder->EndFrame();
        if (playback) playback->EndFrame();
        if (playback && playback->Done()) break;
        // Zero or less means no limit. With 300, the loop ends right after the 300th frame, once
        // the recorder or playback has closed it.
        if (options.frames > 0 && frames >= options.frames) break;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Debug("ran {0} frames in {1:.2f} s", frames, seconds);
    // Printed only when the limit was reached; a run that quits sooner gives no status line.
    if (options.frames > 0 && frames >= options.frames)
        fmt::print("{0}\n", RunStatusLine(scene, frames));
    if (playback) {
        bool matched = false;
        const std::string verdict = playback->Verdict(matched);
        if (!matched) {
            engine::Log::Error("{0}", verdict);
            return 1;
        }
        fmt::print("{0}\n", verdict);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace hexfall
