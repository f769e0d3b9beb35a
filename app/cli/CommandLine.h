#pragma once
// The game's command line. Parsing never exits or throws: a bad argument gives an error text
// and the caller prints it with the usage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ServerAddress.h"

namespace hexfall {

/// What the bot does at the revive offer.
enum class ReviveChoice { ALWAYS, NEVER, RANDOM };

struct Options {
    /// Run without a window; also chosen when there is no display.
    bool headless = false;
    /// Headless without drawing frames at all (fastest simulation).
    bool fast = false;
    /// Also print one line per turn (wave, balls per volley, field fill) for balance reports.
    bool reportTurns = false;
    /// Let the built-in bot play (always on headless).
    bool bot = false;
    int games = 1;
    ReviveChoice revive = ReviveChoice::RANDOM;
    std::uint32_t seed = 1;
    /// Every play of the run is the day's challenge (its seed comes from the UTC date).
    bool daily = false;
    /// --lang: a language code of the game's tables, or empty.
    std::string language;
    /// Stop after this many frames (0: no limit).
    long frames = 0;
    std::string dataDir;
    /// The leaderboard server the run's scores go to ("http(s)://host[:port]"); none if empty.
    std::string server;
    std::string screenshotPath;
    long screenshotFrame = 120;
    /// Show the developer console (always there in debug builds).
    bool console = false;
    /// Headless: run console command lines read from standard input; implies `console`.
    bool consoleStdin = false;
    /// Play this replay back instead of a new run, and check that it comes out the same.
    std::string replayPath;
    /// Where a playback makes its throw-away data folder; empty: the system's temporary folder.
    /// Not on the command line: the server's playbacks set it to a folder in memory.
    std::string playbackScratch;
    bool help = false;
    /// Write the whole progress of the data folder to this file and stop.
    std::string exportPath;
    /// Replace the progress of the data folder by this file's and stop.
    std::string importPath;
    /// Print the game's version and stop.
    bool version = false;
};

struct ParseResult {
    Options options;
    /// Empty when the command line was understood.
    std::string error;
};

/// Whether the console is there: always in debug builds, else with --console (or
/// --console-stdin). The session's IsDebugBuild takes this value.
bool ConsoleEnabled(const Options& options);

using engine::IsServerAddress;

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace hexfall
