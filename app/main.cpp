// The game's executable: reads the command line and runs the game.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "app/progress/ProgressCommand.h"
#include "hexfall/Version.h"

namespace {

/// The game to run, or null when the command line was answered here (help, errors).
std::unique_ptr<hexfall::GameApp> MakeApp(int argc, char** argv, int& status) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The program's name without its folder: the usage reads the same wherever it is installed
    // (and so does the man page written from it).
    const std::string program =
        argc > 0 && *argv[0] ? std::filesystem::path(argv[0]).filename().string() : "hexfall";
    hexfall::ParseResult parsed = hexfall::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     hexfall::Usage(program).c_str());
        status = 2;
        return nullptr;
    }
    if (parsed.options.help) {
        std::fputs(hexfall::Usage(program).c_str(), stdout);
        return nullptr;
    }
    if (!parsed.options.exportPath.empty() || !parsed.options.importPath.empty()) {
        status = hexfall::RunProgressCommand(parsed.options);
        return nullptr;
    }
    if (parsed.options.version) {
        std::printf("hexfall %s\n", hexfall::VERSION);
        return nullptr;
    }
    return std::make_unique<hexfall::GameApp>(parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
#if defined(__GLIBC__)
    // Buffers past 128 KB (a long run's replay, written at every game's end) go straight back to
    // the system when freed. Left to itself the C library raises that bound to the largest
    // buffer freed so far, and those buffers then scatter over the heap and keep it growing
    // for as long as the session lasts.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
#if defined(__EMSCRIPTEN__)
    // The browser keeps running frames on the game's stack after Run hands control back to it.
    // Nothing here may need destroying when Run is called, or the call would be made through an
    // exception wrapper that frees the stack Run still uses: the app and the builder are never
    // destroyed, as the page runs until it is closed.
    hexfall::GameApp* app = MakeApp(argc, argv, status).release();
    if (!app) return status;
    static const hexfall::SceneBuilder build = hexfall::BuildGameScene;
    return app->Run(build);
#else
    // An import in the settings replaces the progress on disk; the game then starts again, in
    // this process, from those files.
    for (;;) {
        std::unique_ptr<hexfall::GameApp> app = MakeApp(argc, argv, status);
        if (!app) return status;
        status = app->Run(hexfall::BuildGameScene);
        if (!app->RestartRequested()) return status;
    }
#endif
}
