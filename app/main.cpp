// The game's executable: reads the command line and runs the game.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameScene.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "hexfall";
    hexfall::ParseResult parsed = hexfall::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     hexfall::Usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(hexfall::Usage(program).c_str(), stdout);
        return 0;
    }
    hexfall::GameApp app(parsed.options);
    return app.Run(hexfall::BuildGameScene);
}
