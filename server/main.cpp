// The leaderboard server's executable: reads its command line, opens the database and answers
// requests until it is told to stop (SIGINT, SIGTERM). Started with --playback-worker, it plays
// one replay back instead: the server runs each playback that way.

#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "app/scenekit/ContentVersion.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Date.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/LocalSystemClock.h"
#include "server/LeaderboardServer.h"
#include "server/Playback.h"
#include "server/ScoreStore.h"
#include "server/ServerConfig.h"

int main(int argc, char** argv) {
    using namespace hexfall::server;
    const std::string program = argc > 0 ? argv[0] : "hexfall-server";
    const ServerConfigResult parsed =
        ParseServerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     ServerUsage(program).c_str());
        return 2;
    }
    const ServerConfig& config = parsed.config;
    if (config.help) {
        std::fputs(ServerUsage(program).c_str(), stdout);
        return 0;
    }
    if (!config.playbackWorker.empty()) RunPlaybackWorker(config.playbackWorker);

    // The stop signals are taken by one thread of ours, never by a thread in a request.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        std::unique_ptr<ScoreStore> store = OpenScoreStore(config.database);
        engine::Assets content(engine::Assets::DefaultRoot());
        const std::string contentVersion = hexfall::ContentVersion(content);
        const std::string self = engine::ExecutablePath().string();
        LeaderboardServer server(
            config, *store, contentVersion,
            [self, limits = config.playback](const std::string& replay) {
                return PlayInWorker(self, replay, limits);
            },
            [] { return engine::LocalSystemClock().UtcNow().date; });
        if (!server.Bind()) {
            std::fprintf(stderr, "%s: cannot listen on %s:%d\n", program.c_str(),
                         config.host.c_str(), config.port);
            return 1;
        }
        std::printf("hexfall-server: listening on %s:%d (content %s)\n", config.host.c_str(),
                    server.Port(), contentVersion.c_str());
        std::fflush(stdout);
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stops, &signal);
            server.Stop();
        });
        server.Listen();
        // Stopped by a signal, or the listener ended on its own: either way the stopper goes.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        return 1;
    }
    return 0;
}
