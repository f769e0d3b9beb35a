#pragma once
// The whole game scene, headless, with the bot playing and the profile in memory.

#include <functional>
#include <memory>

#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "app/report/RunReport.h"
#include "engine/core/Host.h"
#include "engine/platform/FakePlatform.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/NativeApi.h"

namespace hexfall::test {

class GameSceneFixture {
public:
    /// With `shared`, the scene keeps its files there, so a later scene finds them. `drawn`
    /// gives the scene a headless renderer (text is measured with the real font).
    /// `adjust` changes the options before the scene is built.
    explicit GameSceneFixture(int games, std::uint32_t seed = 1,
                              engine::FakePlatform* shared = nullptr, bool drawn = false,
                              const std::function<void(Options&)>& adjust = {})
        : platform(shared ? *shared : ownPlatform) {
        // The stand-in publishing library is built beside the game, not beside the tests.
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        // One bridge per process in the game; every scene of a test run gets a fresh one.
        DizedavedaVEV::DizedavedaVEV::Shutdown();
        options.headless = true;
        options.fast = !drawn;
        options.bot = true;
        options.games = games;
        options.seed = seed;
        if (adjust) adjust(options);
        engine::HostSettings settings;
        settings.seed = seed;
        host = std::make_unique<engine::Host>(settings);
        AddEngineSystems(*host, options);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, false});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
    }

    /// Runs until the driver has asked to quit, or `maxFrames` have passed.
    void Play(long maxFrames) {
        for (long i = 0; i < maxFrames && !host->QuitRequested(); ++i) host->RunFrame();
    }

    RunReport* Report() { return host->GetScene().FindObjectOfType<RunReport>(); }

    Options options;
    engine::FakePlatform ownPlatform;
    engine::FakePlatform& platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
};

}  // namespace hexfall::test
