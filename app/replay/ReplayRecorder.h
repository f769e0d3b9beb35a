#pragma once
// Records the run as a replay and keeps them in the data folder's "replays" folder:
// "last.replay", the run up to the end of its latest game, "best.replay", the run up to the
// end of the game with the highest wave so far, and "daily.replay", the run up to the latest
// counted daily challenge (marked as such, with its date). A replay covers the run from its first
// frame: a later game of the run grows out of everything before it, so only the whole run plays it
// back the same. Each file is written atomically when a game ends.
//
// The recording keeps the input encoded as the file does, and nothing of a replay already
// written: the best wave kept is remembered, not read again. A run that goes past what a
// replay holds (Replay::MAX_BYTES, MAX_FRAMES and the others) is recorded no further, and its
// recording is let go.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayTrace.h"
#include "engine/core/Event.h"
#include "engine/platform/DataFolder.h"

namespace engine {
class FileSystem;
class GuardedFile;
class Host;
class RecordingInputSource;
class Scene;
}  // namespace engine

namespace hexfall {

class ReplayClock;
class ReplayNetwork;

class ReplayRecorder {
public:
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* LAST = "last.replay";
    static constexpr const char* BEST = "best.replay";
    /// The latest counted daily challenge.
    static constexpr const char* DAILY = "daily.replay";

    /// The data files a run starts from (profile, game services, kept run, and the previous
    /// saves they fall back on), as they are before the run reads them; none when there was
    /// not the memory to copy them (the run is then not recorded, and plays on).
    static std::optional<std::vector<ReplayDataFile>> SnapshotDataFiles(engine::FileSystem& files,
                                                                        engine::DataFolder& folder);

    /// `start` holds what the run begins with (seed, content, flags, fixed step, data files).
    /// Everything passed must outlive the recorder; from now on the host's frame steps go
    /// through it.
    /// `network` may be null (a platform without one).
    ReplayRecorder(Replay start, engine::Host& host, engine::RecordingInputSource& input,
                   const ReplayClock& clock, const ReplayNetwork* network,
                   engine::FileSystem& files, const std::filesystem::path& dataRoot);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Follows the built scene: its session, its console script, its bot and its ads.
    void Watch(engine::Scene& scene);
    /// After every frame: keeps the replays when a game ended in it.
    void EndFrame();

    /// Raised with a board ("best", "daily/YYYY-MM-DD") and the replay's bytes when a new best
    /// or the day's counted daily has been kept: the scores a leaderboard takes.
    engine::Event<const std::string&, const std::string&> OnScoreKept;

    /// The recording has stopped for good (the run went past what a replay holds, or memory
    /// ran out); the game goes on.
    bool Stopped() const { return stopped; }

private:
    Replay Current() const;
    Replay::Reach Reach() const;
    /// Notes the frame when something was recorded in it, for the longest quiet stretch.
    void NoteNews();
    void Keep();
    void KeepBest(const std::string& bytes, int wave);
    void Stop(const std::string& why);

    Replay start;
    engine::Host& host;
    const ReplayClock& clock;
    const ReplayNetwork* network;
    engine::FileSystem& files;
    engine::DataFolder folder;
    std::unique_ptr<engine::GuardedFile> last;
    std::unique_ptr<engine::GuardedFile> best;
    std::unique_ptr<engine::GuardedFile> daily;
    std::optional<ReplayTrace> trace;
    std::vector<ReplayStepRun> steps;
    std::vector<ReplayConsoleLine> consoleLines;
    std::vector<ReplayPress> presses;
    std::vector<AdAnswer> adAnswers;
    ReplayInputLog input;
    /// Records of every kind so far, and the frame of the last of them.
    std::size_t news = 0;
    long lastNews = 0;
    long quietFrom = 0;
    long quietTo = 0;
    /// The wave of the game in best.replay, once read or written.
    std::optional<int> bestWave;
    bool gameEnded = false;
    /// The date of the game that just ended when it was a daily, else empty.
    std::string dailyDate;
    std::uint32_t dailySeed = 0;
    bool dailyCounted = false;
    bool stopped = false;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
