#include "app/replay/ReplayRecorder.h"

#include <algorithm>
#include <new>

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

std::optional<std::vector<ReplayDataFile>> ReplayRecorder::SnapshotDataFiles(
    engine::FileSystem& files, engine::DataFolder& folder) try {
    std::vector<ReplayDataFile> kept;
    for (std::string base :
         {std::string(ProfileStore::FILE_DATA), std::string(GameServicesStore::FILE_NAME),
          std::string(RunKeeper::FILE_NAME), std::string(PlayerSettings::FILE_NAME)}) {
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
                               const engine::RecordingInputSource& input, const ReplayClock& clock,
                               const ReplayNetwork* network, engine::FileSystem& files,
                               const std::filesystem::path& dataRoot)
    : start(std::move(start)),
      host(host),
      input(input),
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
    const double fixed = this->start.fixedDeltaTime;
    host.SetFrameTimeFilter([this, fixed](double seconds) {
        const std::uint32_t code = Replay::StepCode(seconds, fixed);
        if (!steps.empty() && steps.back().code == code && steps.back().frames < 0xffffffffu)
            ++steps.back().frames;
        else
            steps.push_back({code, 1});
        return this->start.StepSeconds(code);
    });
}

ReplayRecorder::~ReplayRecorder() {
    host.SetFrameTimeFilter({});
}

void ReplayRecorder::Watch(engine::Scene& scene) {
    trace.emplace(scene);
    subscriptions.emplace_back(trace->OnGameEnded.Subscribe([this] {
        gameEnded = true;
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
        engine::Scene* s = &scene;
        subscriptions.emplace_back(bot->OnButtonPressed.Subscribe([this, s](engine::ui::Button& b) {
            const std::vector<engine::ui::Button*> buttons =
                s->FindObjectsOfType<engine::ui::Button>(true);
            auto at = std::find(buttons.begin(), buttons.end(), &b);
            presses.push_back({host.Clock().FrameCount(), static_cast<int>(at - buttons.begin())});
        }));
    }
}

Replay ReplayRecorder::Current() const {
    Replay r = start;
    r.frames = host.Clock().FrameCount();
    r.clockReadings = clock.Readings();
    if (network) r.networkReadings = network->Readings();
    r.adAnswers = adAnswers;
    r.steps = steps;
    r.input = input.Recorded();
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

void ReplayRecorder::EndFrame() {
    if (outOfMemory) return;
    try {
        if (trace) trace->EndFrame();
        if (!gameEnded) return;
        gameEnded = false;
        Keep();
    } catch (const std::bad_alloc&) {
        // The game goes on; only its recording stops.
        outOfMemory = true;
        engine::Log::Warning("replay: out of memory; the rest of this run is not recorded");
    }
}

void ReplayRecorder::Keep() {
    const Replay replay = Current();
    const std::string bytes = replay.Encode();
    if (bytes.size() > Replay::MAX_BYTES) {
        if (!tooLongReported)
            engine::Log::Warning("replay: the run has grown past {0} bytes; no more replays of it",
                                 Replay::MAX_BYTES);
        tooLongReported = true;
        return;
    }
    if (engine::Status saved = last->Save(bytes); !saved)
        engine::Log::Warning("replay: cannot write {0}: {1}", last->Path().string(), saved.Error());
    KeepBest(replay, bytes);
    // The day's counted attempt, the one a leaderboard takes.
    if (!dailyDate.empty() && dailyCounted) {
        if (engine::Status saved = daily->Save(bytes); !saved)
            engine::Log::Warning("replay: cannot write {0}: {1}", daily->Path().string(),
                                 saved.Error());
        OnScoreKept.Raise("daily/" + dailyDate, bytes);
    }
}

void ReplayRecorder::KeepBest(const Replay& replay, const std::string& bytes) {
    if (files.Exists(best->Path())) {
        engine::BoundedRead read = best->Read();
        std::string why = read ? std::string() : read.error;
        std::optional<Replay> kept;
        if (read) kept = Replay::Decode(read.bytes, why);
        if (kept && kept->Game().wave >= replay.Game().wave) return;
        if (!kept) {
            engine::Log::Warning("best replay: {0}: {1}", best->Path().string(), why);
            if (best->KeepAside(best->Path()).empty()) return;
        }
    }
    if (engine::Status saved = best->Save(bytes); !saved)
        engine::Log::Warning("replay: cannot write {0}: {1}", best->Path().string(), saved.Error());
    OnScoreKept.Raise("best", bytes);
}

}  // namespace hexfall
