#pragma once
// Runs the built game as a player would, with its terminal output and exit code, for tests of
// what a whole process does (refusals, replays).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hexfall::test {

struct GameOutcome {
    std::string out;  ///< standard output and error, interleaved
    int exitCode = -1;
};

inline GameOutcome RunGame(const std::string& arguments) {
    const std::string command =
        "SDL_AUDIODRIVER=dummy '" HEXFALL_GAME_BINARY "' " + arguments + " 2>&1 </dev/null";
    GameOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.out.append(buffer, n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace hexfall::test
