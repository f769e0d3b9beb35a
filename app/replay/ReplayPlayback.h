#pragma once
// Plays a replay back in a run and checks it: the run starts from the replay's data files in a
// folder of its own (the player's data is never touched), its calendar clock, frame steps,
// input, console lines and the bot's button presses are the recorded ones, and when the
// recorded frames have run, what the run reached is compared with what the recording reached.

#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/ReplayClock.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayNetwork.h"
#include "app/replay/ReplayTrace.h"

namespace engine {
class Host;
class InputSource;
class Scene;
}  // namespace engine

namespace hexfall {

class DailyChallenge;
struct Options;

class ReplayPlayback {
public:
    /// The replay `options.replayPath` names, ready to play, or null with a sentence saying why
    /// in `problem`. The options then take the recorded seed, console and game count, the bot
    /// off, and a fresh folder holding the replay's data files as the data folder.
    static std::unique_ptr<ReplayPlayback> Open(Options& options, std::string& problem);

    explicit ReplayPlayback(Replay replay);
    /// Removes the playback's data folder.
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    const Replay& Recorded() const { return replay; }
    /// A fresh folder holding the replay's data files, or an empty path with the reason in
    /// `error`.
    /// In `under`, or the system's temporary folder when empty.
    std::filesystem::path MakeDataFolder(const std::filesystem::path& under, std::string& error);
    engine::SystemClock& Clock() { return clock; }
    engine::NetworkReachability& Network() { return network; }
    /// The recorded console lines as a script, or null when the run had none.
    std::istream* ConsoleInput();

    /// Takes over the built scene before its first frame: the input (`window`'s own source
    /// still drains the window), the frame steps, the ad network's answers and the bot's
    /// presses. The recorded input moves into the source it returns.
    std::unique_ptr<engine::InputSource> MakeInput(std::unique_ptr<engine::InputSource> window);
    void Attach(engine::Host& host);
    /// After every frame.
    void EndFrame();
    /// The recorded frames have all run.
    bool Done() const;

    /// One line saying whether the run reached what the recording reached, and if not, the
    /// first turn (or game) that differs.
    std::string Verdict(bool& matched) const;

private:
    Replay replay;
    ReplayClock clock;
    ReplayNetwork network;
    std::istringstream console;
    std::filesystem::path folder;
    /// The stop signals' handlers before the playback's own, put back when it ends.
    std::vector<struct sigaction> previousHandlers;
    engine::Host* host = nullptr;
    const DailyChallenge* daily = nullptr;
    std::optional<ReplayTrace> trace;
    std::size_t stepRun = 0;
    std::uint32_t stepInRun = 0;
};

}  // namespace hexfall
