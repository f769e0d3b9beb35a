/*
 * Collects what a run is fed and what it reaches, and writes it out as a replay when a game ends.
 * The constructor hooks the frame times and the delivered input, and Watch adds the events of the
 * scene. EndFrame drives the rest: it updates the trace, notes whether the frame brought anything
 * new and, after a game's end, has Keep check the limits, encode the run so far and save it.
 * Passing a limit, or running out of memory there, leads to Stop, after which the game plays on
 * unrecorded.
 */
#include "app/replay/ReplayRecorder.h"

#include <algorithm>
#include <new>

#include <fmt/format.h>

#include "app/bot/Bot.h"
#include "app/replay/ReplayClock.h"
#include "app/replay/ReplayNetwork.h"
#include "debug/ConsoleScript.h"
#include "engine/core/Host.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/log/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/GuardedFile.h"
#include "engine/ui/Button.h"
#include "gameplay/DailyChallenge.h"
#include "gameplay/RunKeeper.h"
#include "progression/ProfileStore.h"
#include "progression/settings/PlayerSettings.h"
#include "services/ads/AdsManager.h"
#include "services/social/GameServicesStore.h"

namespace hexfall {

namespace {
// Each of a run's data files is far smaller; a larger one is left out of the replay.
constexpr std::size_t MAX_DATA_FILE = 1u << 20;
}  // namespace

// An empty list means there was nothing to copy, while nullopt means memory ran out. A file that
// cannot be read within the size limit is skipped with a warning and does not fail the snapshot.
std::optional<std::vector<ReplayDataFile>> ReplayRecorder::SnapshotDataFiles(
    engine::FileSystem& files, engine::DataFolder& folder) try {
    std::vector<ReplayDataFile> kept;
    for (std::string base :
         {std::string(ProfileStore::FILE_DATA), std::string(GameServicesStore::FILE_NAME),
          std::string(RunKeeper::FILE_NAME), std::string(PlayerSettings::FILE_NAME)}) {
        // Each file is taken along with its previous copy, both under their own names, so a
        // playback starts with the same pair on disk.
        for (const std::string& name : {base, base + engine::GuardedFile::PREVIOUS_SUFFIX}) {
            const std::filesystem::path path = folder.Root() / name;
            if (!files.Exists(path)) continue;
            engine::BoundedRead read = files.ReadBounded(path, MAX_DATA_FILE);
            if (!read) {
                engine::Log::Warning("replay: {0} is left out: {1}", name, read.error);
                continue;
            }
            kept.push_back({name, std::move(read.bytes)});
        }
    }
    return kept;
} catch (const std::bad_alloc&) {
    // A recording is worth less than the game it would record.
    engine::Log::Warning(
        "replay: not enough memory to copy the data files; this run is not "
        "recorded");
    return std::nullopt;
}

ReplayRecorder::ReplayRecorder(Replay start, engine::Host& host,
                               engine::RecordingInputSource& recording, const ReplayClock& clock,
                               const ReplayNetwork* network, engine::FileSystem& files,
                               const std::filesystem::path& dataRoot)
    : start(std::move(start)),
      host(host),
      clock(clock),
      network(network),
      files(files),
      folder(files, dataRoot / FOLDER) {
    last = std::make_unique<engine::GuardedFile>(files, folder, LAST, "replay", Replay::MAX_BYTES,
                                                 false);
    best = std::make_unique<engine::GuardedFile>(files, folder, BEST, "best replay",
                                                 Replay::MAX_BYTES, false);
    daily = std::make_unique<engine::GuardedFile>(files, folder, DAILY, "daily replay",
                                                  Replay::MAX_BYTES, false);
    last->DiscardInterruptedWrite();
    best->DiscardInterruptedWrite();
    daily->DiscardInterruptedWrite();
    // `this->` matters here: the parameter of the same name has been moved from.
    const double fixed = this->start.fixedDeltaTime;
    host.SetFrameTimeFilter([this, fixed](double seconds) {
        const std::uint32_t code = Replay::StepCode(seconds, fixed);
        // Stopped or not, the run takes the step a replay would give back.
        if (stopped) return this->start.StepSeconds(code);
        // Equal steps in a row share one entry: codes 0, 0, 0, 5 become {0, 3} and {5, 1}. A full
        // counter starts a new entry instead of wrapping round to 0.
        if (!steps.empty() && steps.back().code == code && steps.back().frames < 0xffffffffu)
            ++steps.back().frames;
        else
            steps.push_back({code, 1});
        return this->start.StepSeconds(code);
    });
    subscriptions.emplace_back(recording.OnDelivered.Subscribe(
        [this](const engine::RecordedInput& recorded) { input.Append(recorded); }));
}

ReplayRecorder::~ReplayRecorder() {
    // The filter holds `this`, so leaving it in the host would have later frames call into a
    // destroyed recorder.
    host.SetFrameTimeFilter({});
}

void ReplayRecorder::Watch(engine::Scene& scene) {
    trace.emplace(scene);
    subscriptions.emplace_back(trace->OnGameEnded.Subscribe([this] {
        // Only a flag is set here. Saving waits for EndFrame, when the rest of the frame's events,
        // such as the daily challenge's finish, have arrived too.
        gameEnded = true;
        // Drops the mark of an earlier game, which would otherwise label this one as the daily
        // challenge; a daily finish sets it again.
        dailyDate.clear();
    }));
    // Raised in the same frame as the game's end, after it.
    if (auto* daily = scene.FindObjectOfType<DailyChallenge>(true))
        subscriptions.emplace_back(
            daily->OnFinished.Subscribe([this](const DailyChallenge::Finish& f) {
                dailyDate = f.date.ToString();
                dailySeed = f.seed;
                dailyCounted = f.counted;
            }));
    if (auto* script = scene.FindObjectOfType<ConsoleScript>(true)) {
        subscriptions.emplace_back(script->OnLineRun.Subscribe([this](const std::string& line) {
            consoleLines.push_back({host.Clock().FrameCount(), line});
        }));
    }
    if (auto* ads = scene.FindObjectOfType<AdsManager>(true)) {
        subscriptions.emplace_back(
            ads->OnAnswer.Subscribe([this](const AdAnswer& a) { adAnswers.push_back(a); }));
    }
    if (auto* bot = scene.FindObjectOfType<Bot>(true)) {
        // The subscription keeps this pointer, so the scene must outlive it.
        engine::Scene* s = &scene;
        subscriptions.emplace_back(bot->OnButtonPressed.Subscribe([this, s](engine::ui::Button& b) {
            // A press is kept as the button's place among the scene's buttons.
            const std::size_t at = s->PlaceOfObjectOfType<engine::ui::Button>(b, true);
            presses.push_back({host.Clock().FrameCount(), static_cast<int>(at)});
        }));
    }
}

Replay ReplayRecorder::Current() const {
    // `start` carries what was known before the first frame, and what was gathered since is copied
    // over it. The input is not copied in: Keep passes it to Encode separately.
    Replay r = start;
    r.frames = host.Clock().FrameCount();
    r.clockReadings = clock.Readings();
    if (network) r.networkReadings = network->Readings();
    r.adAnswers = adAnswers;
    r.steps = steps;
    r.consoleLines = consoleLines;
    r.presses = presses;
    if (!dailyDate.empty()) {
        r.flags |= Replay::DAILY;
        r.dailyDate = dailyDate;
        r.dailySeed = dailySeed;
    }
    if (trace) {
        r.views = trace->Views();
        r.turns = trace->Turns();
        r.games = trace->Games();
    }
    return r;
}

// Works from counts alone, so Keep can refuse an overlong run before it copies or encodes
// anything.
Replay::Reach ReplayRecorder::Reach() const {
    Replay::Reach reach;
    reach.frames = host.Clock().FrameCount();
    if (trace) {
        reach.games = trace->Games().size();
        reach.lastGameEnd = trace->Games().empty() ? 0 : trace->Games().back().endFrame;
    }
    reach.inputEvents = input.Count();
    reach.busiestFrame = input.BusiestFrame();
    reach.quietFrom = quietFrom;
    reach.quietTo = quietTo;
    // The stretch since the last news is still open and not yet in quietFrom and quietTo. If the
    // longest closed one is 100 to 400, the last news came at 900 and the run is at 1300, then 900
    // to 1300 is reported.
    if (reach.frames - lastNews > quietTo - quietFrom) {
        reach.quietFrom = lastNews;
        reach.quietTo = reach.frames;
    }
    return reach;
}

void ReplayRecorder::NoteNews() {
    // These lists only grow while recording, so an unchanged total means a frame without news.
    // `steps` counts runs, so a frame that merely lengthens a run is not news, just as
    // Replay::Overreach sees it.
    std::size_t now = input.Count() + steps.size() + consoleLines.size() + presses.size() +
                      adAnswers.size();
    if (trace) now += trace->Views().size() + trace->Turns().size() + trace->Games().size();
    if (now == news) return;
    news = now;
    const long frame = host.Clock().FrameCount();
    if (frame - lastNews > quietTo - quietFrom) {
        quietFrom = lastNews;
        quietTo = frame;
    }
    lastNews = frame;
}

void ReplayRecorder::EndFrame() {
    if (stopped) return;
    try {
        // The trace goes first, so that the turns and games it adds in this frame count as news of
        // this frame.
        if (trace) trace->EndFrame();
        NoteNews();
        if (!gameEnded) return;
        gameEnded = false;
        Keep();
    } catch (const std::bad_alloc&) {
        Stop("out of memory");
    }
}

void ReplayRecorder::Stop(const std::string& why) {
    // The game goes on; only its recording stops, and lets go of what it held.
    stopped = true;
    engine::Log::Warning("replay: {0}; the rest of this run is not recorded", why);
    // Goes before the trace, because one of these subscriptions listens to the trace's own event.
    subscriptions.clear();
    trace.reset();
    input = {};
    steps = {};
    consoleLines = {};
    presses = {};
    adAnswers = {};
}

void ReplayRecorder::Keep() {
    if (std::string over = Replay::Overreach(Reach()); !over.empty()) {
        Stop("the run has gone past what a replay holds: " + over);
        return;
    }
    // Covers the run from its first frame, not just the game that ended: after a third game the
    // file holds all three.
    const Replay replay = Current();
    const std::string bytes = replay.Encode(input);
    // The size is known only once encoded. Readers stop at the same limit, so a larger file could
    // be written but not played.
    if (bytes.size() > Replay::MAX_BYTES) {
        Stop(fmt::format("the run has grown past {0} bytes", Replay::MAX_BYTES));
        return;
    }
    // A failed write is only logged; recording goes on, and the next game's end writes the longer
    // replay.
    if (engine::Status saved = last->Save(bytes); !saved)
        engine::Log::Warning("replay: cannot write {0}: {1}", last->Path().string(), saved.Error());
    KeepBest(bytes, replay.Game().wave);
    // The day's counted attempt, the one a leaderboard takes.
    if (!dailyDate.empty() && dailyCounted) {
        if (engine::Status saved = daily->Save(bytes); !saved)
            engine::Log::Warning("replay: cannot write {0}: {1}", daily->Path().string(),
                                 saved.Error());
        // Raised even if the save failed, as listeners are handed the bytes and not the file.
        OnScoreKept.Raise("daily/" + dailyDate, bytes);
    }
}

void ReplayRecorder::KeepBest(const std::string& bytes, int wave) {
    // The kept file is read once: after that the recorder knows what it holds (unless it is
    // gone meanwhile).
    if (!files.Exists(best->Path())) bestWave.reset();
    else if (!bestWave) {
        // `why` ends up with the reason of whichever step failed, the read or the decode, for the
        // warning below.
        engine::BoundedRead read = best->Read();
        std::string why = read ? std::string() : read.error;
        std::optional<Replay> kept;
        if (read) kept = Replay::Decode(read.bytes, why);
        if (kept) {
            bestWave = kept->Game().wave;
        } else {
            engine::Log::Warning("best replay: {0}: {1}", best->Path().string(), why);
            // A file that cannot be decoded is moved aside rather than overwritten. If that fails
            // too, the method gives up and leaves it in place.
            if (best->KeepAside(best->Path()).empty()) return;
        }
    }
    // A tie keeps the older replay: with wave 12 on file, another 12 changes nothing and 13
    // replaces it. With no known wave, whatever was reached is saved.
    if (bestWave && *bestWave >= wave) return;
    if (engine::Status saved = best->Save(bytes); !saved) {
        engine::Log::Warning("replay: cannot write {0}: {1}", best->Path().string(), saved.Error());
    } else {
        // Updated only after a successful save, so after a failed one the next game is still
        // measured against what the file really holds.
        bestWave = wave;
    }
    OnScoreKept.Raise("best", bytes);
}

}  // namespace hexfall
