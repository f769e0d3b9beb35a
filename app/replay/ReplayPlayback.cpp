/*
 * Turns a replay file into a run that repeats it, then judges the outcome. Open decodes the file,
 * sets the options to match the recorded run and unpacks the data files into a scratch folder.
 * MakeInput and Attach feed the run its recorded input and steps, and Attach also starts the trace
 * that EndFrame extends. Done tells the loop when to stop, and Verdict compares the trace with the
 * recording. Both read a flag set by the stop signals, whose handlers MakeDataFolder installs and
 * the destructor takes away.
 */
#include "app/replay/ReplayPlayback.h"

#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <csignal>
#include <iterator>

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "app/cli/CommandLine.h"
#include "app/cli/StartupChecks.h"
#include "app/replay/ReplayPresses.h"
#include "engine/core/Host.h"
#include "engine/input/PlaybackInputSource.h"
#include "engine/platform/LocalFileSystem.h"
#include "gameplay/DailyChallenge.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

namespace {

std::string Hex(std::uint64_t v) {
    return fmt::format("{0:016x}", v);
}

std::string Describe(const ReplayTurn& t) {
    return fmt::format("wave {0} at frame {1}, field {2}", t.wave, t.frame, Hex(t.field));
}

std::string Describe(const ReplayGame& g) {
    return fmt::format("wave {0} with {1} bursts at frame {2}", g.wave, g.bursts, g.endFrame);
}

// The signal that asked a playback to stop (Ctrl-C, a terminal closed, kill), or 0. The loop
// sees it after the frame in progress, so the playback's folder is removed on the way out.
volatile std::sig_atomic_t stopSignal = 0;

// Stores the number and does nothing else, because a handler can interrupt the program at any
// point and very little is allowed inside one.
void OnStopSignal(int signal) {
    stopSignal = signal;
}

// The order ties each signal to its slot in previousHandlers, both when handlers are installed and
// when they are put back.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

/// Turn numbers count from 1 within their game.
int TurnInGame(const std::vector<ReplayTurn>& turns, std::size_t index) {
    // The turn at `index` counts itself: with turns of games 1, 1, 2, 2, index 3 is turn 2 of game
    // 2.
    int n = 0;
    for (std::size_t i = 0; i <= index; ++i)
        if (turns[i].game == turns[index].game) ++n;
    return n;
}

}  // namespace

std::unique_ptr<ReplayPlayback> ReplayPlayback::Open(Options& options, std::string& problem) {
    problem = CheckReplayFile(options.replayPath);
    if (!problem.empty()) return nullptr;
    engine::LocalFileSystem files;
    engine::BoundedRead read = files.ReadBounded(options.replayPath, Replay::MAX_BYTES);
    // Starts as the read's error, so the one message below serves a failed read as well as a
    // failed decode.
    std::string why = read.error;
    std::optional<Replay> replay;
    if (read) replay = Replay::Decode(read.bytes, why, true);
    if (!replay) {
        problem = fmt::format("--replay \"{0}\" cannot be played: {1}", options.replayPath, why);
        return nullptr;
    }
    // Taps reach the game through the UI, which a run without drawing does not have.
    if (options.fast && !(replay->flags & Replay::NO_UI)) {
        problem = fmt::format(
            "--replay \"{0}\" was recorded with the UI, which --fast leaves out: play it with "
            "--headless or in a window",
            options.replayPath);
        return nullptr;
    }
    // With the check above, this lets a replay through only when NO_UI and --fast agree.
    if (!options.fast && (replay->flags & Replay::NO_UI)) {
        problem = fmt::format(
            "--replay \"{0}\" was recorded with --fast, without the UI a window or --headless "
            "has: play it with --fast",
            options.replayPath);
        return nullptr;
    }
    auto playback = std::make_unique<ReplayPlayback>(std::move(*replay));
    // The local replay has been moved from, so the recorded values are read through the playback
    // from here on.
    const Replay& r = playback->Recorded();
    options.seed = r.seed;
    options.games = static_cast<int>(r.games.size());
    // The recorded presses are made by ReplayPresses; a live bot would add its own on top of them.
    options.bot = false;
    options.daily = (r.flags & Replay::DAILY_RUN) != 0;
    // The console makes the session a debug build, so it is there exactly when it was.
    options.console = (r.flags & Replay::CONSOLE) != 0;
    options.consoleStdin = (r.flags & Replay::CONSOLE_SCRIPT) != 0;
    if (ConsoleEnabled(options) != options.console) {
        problem = fmt::format(
            "--replay \"{0}\" was recorded in a build without the developer console, which this "
            "debug build always has: play it with a release build",
            options.replayPath);
        return nullptr;
    }
    // Comes after the checks, so a replay refused by them leaves no folder and no changed signal
    // handlers. If this step itself fails, returning null destroys the playback, whose destructor
    // cleans up what was already made.
    options.dataDir = playback->MakeDataFolder(options.playbackScratch, why).string();
    if (options.dataDir.empty()) {
        problem = fmt::format("--replay \"{0}\": {1}", options.replayPath, why);
        return nullptr;
    }
    return playback;
}

// `replay` is declared before the clock and the network, so it is built first and they can take
// their readings from it. Reordering the members would have them read an object not yet built, and
// `recorded` is no substitute, having been moved from.
ReplayPlayback::ReplayPlayback(Replay recorded)
    : replay(std::move(recorded)), clock(replay.clockReadings), network(replay.networkReadings) {
    std::string script;
    // The newline closes each command, so lines "a" and "b" become "a\nb\n" and are read back as
    // two.
    for (const ReplayConsoleLine& c : replay.consoleLines) script += c.line + "\n";
    console.str(script);
}

ReplayPlayback::~ReplayPlayback() {
    // The folder goes first: a signal meanwhile still only stops the playback.
    if (!folder.empty()) {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The list is empty when MakeDataFolder was not called, and then no handler is touched.
    for (std::size_t i = 0; i < previousHandlers.size(); ++i)
        ::sigaction(STOP_SIGNALS[i], &previousHandlers[i], nullptr);
}

std::filesystem::path ReplayPlayback::MakeDataFolder(const std::filesystem::path& under,
                                                     std::string& error) {
    // The folder will hold copies of a player's data: from before it exists, a signal stops
    // the playback (a second one ends the process at once) rather than leaving them behind.
    stopSignal = 0;
    previousHandlers.resize(std::size(STOP_SIGNALS));
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) {
        struct sigaction stop {};
        stop.sa_handler = OnStopSignal;
        // The default action comes back for the signal that arrived, not for the others: SIGINT
        // followed by SIGTERM runs the handler twice, and the later number is kept.
        stop.sa_flags = SA_RESETHAND;
        sigemptyset(&stop.sa_mask);
        ::sigaction(STOP_SIGNALS[i], &stop, &previousHandlers[i]);
    }
    std::error_code ec;
    // mkdtemp replaces the Xs in place, so this has to be a writable string, and afterwards it is
    // the real path. It does not create parents: `under` must already exist. `ec` can only be set
    // when the system's temporary folder is looked up.
    std::string pattern =
        ((under.empty() ? std::filesystem::temp_directory_path(ec) : under) / "hexfall-replay-XXXXXX");
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the replay's data in the temporary folder";
        return {};
    }
    // Set before the first file is written, so the destructor also removes a folder that was only
    // partly filled.
    folder = pattern;
    for (const ReplayDataFile& f : replay.dataFiles) {
        std::ofstream out(folder / f.name, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            error = fmt::format("cannot write the replay's {0} into {1}", f.name, folder.string());
            return {};
        }
    }
    return folder;
}

std::istream* ReplayPlayback::ConsoleInput() {
    // The stream belongs to the playback, which must outlive its reader. A second call does not
    // rewind it.
    return (replay.flags & Replay::CONSOLE_SCRIPT) ? &console : nullptr;
}

std::unique_ptr<engine::InputSource> ReplayPlayback::MakeInput(
    std::unique_ptr<engine::InputSource> window) {
    // Read as it plays, from the bytes of the file: held as events, a replay's input would
    // take ten times the memory of the whole file.
    auto log = std::make_shared<const ReplayInputLog>(std::move(replay.encodedInput));
    const std::size_t count = log->Count();
    // The reader works on *log, so the closure below holds both and the log lives as long as the
    // source that reads it. Since the replay's own input has been moved out, this method serves
    // one source per playback.
    auto reader = std::make_shared<ReplayInputLog::Reader>(*log);
    return std::make_unique<engine::PlaybackInputSource>(
        [log, reader](engine::RecordedInput& out) { return reader->Next(out); }, count,
        std::move(window));
}

void ReplayPlayback::Attach(engine::Host& h) {
    host = &h;
    // The filter ignores the measured time and keeps `this`, so the playback must stay alive for
    // as long as the host runs frames.
    h.SetFrameTimeFilter([this](double) {
        // Past the recorded frames (there are none in a whole replay) the fixed step applies.
        std::uint32_t code = 0;
        // stepRun picks the run and stepInRun counts the frames used of it. Runs of 3 and 1 frames
        // give the first code three times, the second once, and then code 0.
        if (stepRun < replay.steps.size()) {
            code = replay.steps[stepRun].code;
            if (++stepInRun >= replay.steps[stepRun].frames) {
                ++stepRun;
                stepInRun = 0;
            }
        }
        return replay.StepSeconds(code);
    });
    engine::Scene& scene = h.GetScene();
    trace.emplace(scene);
    daily = scene.FindObjectOfType<DailyChallenge>(true);
    if (auto* ads = scene.FindObjectOfType<AdsManager>(true)) ads->PlayAnswers(replay.adAnswers);
    if (!replay.presses.empty())
        scene.CreateObject("ReplayPresses").AddComponent<ReplayPresses>().presses = replay.presses;
}

void ReplayPlayback::EndFrame() {
    if (trace) trace->EndFrame();
}

bool ReplayPlayback::Done() const {
    // Without a host there is no frame count, so before Attach only a signal can end the playback.
    return stopSignal != 0 || (host && host->Clock().FrameCount() >= replay.frames);
}

std::string ReplayPlayback::Verdict(bool& matched) const {
    // Stays false through the early returns below; it turns true only after the last comparison
    // has passed.
    matched = false;
    const long ran = host ? host->Clock().FrameCount() : 0;
    // Tested before the frame count, so an interrupted playback names its signal instead of
    // looking like a run that fell short.
    if (stopSignal != 0)
        return fmt::format("replay stopped at frame {0} of {1}: {2}", ran, replay.frames,
                           ::strsignal(stopSignal));
    if (!trace || ran < replay.frames)
        return fmt::format("replay stopped at frame {0} of {1}, before its game ended", ran,
                           replay.frames);
    // Pointer positions are in the view's pixels: in a view of another size the same input
    // aims elsewhere, so this comes first, as the cause of what follows.
    const std::vector<ReplayView>& views = trace->Views();
    // Runs to the longer list, so an extra size on either side is a difference too; `describe`
    // covers the side that has no entry at that place.
    for (std::size_t i = 0; i < std::max(views.size(), replay.views.size()); ++i) {
        if (i < views.size() && i < replay.views.size() && views[i] == replay.views[i]) continue;
        auto describe = [](const std::vector<ReplayView>& list, std::size_t at) {
            return at < list.size() ? fmt::format("{0}x{1} from frame {2}", list[at].width,
                                                  list[at].height, list[at].frame)
                                    : std::string("no other size");
        };
        return fmt::format(
            "replay differs in its view: recorded {0}, played {1}; play it back in a window "
            "of the recorded size",
            describe(replay.views, i), describe(views, i));
    }
    const std::vector<ReplayTurn>& want = replay.turns;
    const std::vector<ReplayTurn>& got = trace->Turns();
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (i < want.size() && i < got.size() && want[i] == got[i]) continue;
        // The turn is named from a list that has an entry at i, which the loop's bound guarantees
        // for one of them. With 12 recorded turns and 10 played, all ten equal, i is 10 and the
        // recorded list names it.
        const std::vector<ReplayTurn>& named = i < want.size() ? want : got;
        const std::string where =
            fmt::format("turn {0} of game {1}", TurnInGame(named, i), named[i].game);
        if (i >= got.size())
            return fmt::format("replay differs at {0}: recorded {1}; the playback never got there",
                               where, Describe(want[i]));
        if (i >= want.size())
            return fmt::format(
                "replay differs at {0}: the recording has no such turn; the "
                "playback reached {1}",
                where, Describe(got[i]));
        return fmt::format("replay differs at {0}: recorded {1}; played {2}", where,
                           Describe(want[i]), Describe(got[i]));
    }
    const std::vector<ReplayGame>& games = trace->Games();
    // An extra game is looked for first. After this the played list is no longer than the recorded
    // one, so the loop below needs to watch only for missing or differing games.
    if (games.size() > replay.games.size())
        return fmt::format("replay differs after game {0}: the playback ended another game, {1}",
                           replay.games.size(), Describe(games[replay.games.size()]));
    for (std::size_t i = 0; i < replay.games.size(); ++i) {
        if (i < games.size() && games[i] == replay.games[i]) continue;
        return fmt::format("replay differs at the end of game {0}: recorded {1}; {2}", i + 1,
                           Describe(replay.games[i]),
                           i < games.size() ? "played " + Describe(games[i])
                                            : std::string("the playback's game did not end"));
    }
    // The date, the seed and the end frame must all agree with the last challenge the playback
    // finished. The emptiness test has to stay ahead of back().
    if (replay.flags & Replay::DAILY) {
        // The mark is the recording's word; the playback's own daily challenge must agree.
        const bool agrees = daily && !daily->Finished().empty() &&
                            daily->Finished().back().date.ToString() == replay.dailyDate &&
                            daily->Finished().back().seed == replay.dailySeed &&
                            daily->Finished().back().frame == replay.Game().endFrame;
        if (!agrees)
            return fmt::format(
                "replay differs: its last game is marked as the daily challenge of {0}, and the "
                "playback's was not",
                replay.dailyDate);
    }
    matched = true;
    const ReplayGame& g = replay.Game();
    return fmt::format(
        "replay matches: game {0} reached wave {1} with {2} bursts; {3} turns "
        "and {4} frames checked",
        replay.games.size(), g.wave, g.bursts, want.size(), replay.frames);
}

}  // namespace hexfall
