#pragma once
// Sends the run's scores to the leaderboard server given with --server: each counted daily and
// each new best, with its replay. Scores wait in the SubmissionQueue until the server answers;
// the network work runs on the HttpClient's thread and the game only polls, once a frame, so
// play never waits. An accepted score leaves the queue; a refused one too, with its reason told
// (OnRefused); no answer or a busy server keeps it for a later try, further apart each time.

#include <memory>
#include <string>

#include "app/online/SubmissionQueue.h"
#include "engine/core/Event.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"

namespace hexfall {

class ScoreSubmitter {
public:
    /// Frames between tries after no answer: doubles from the first up to the last.
    static constexpr long FIRST_RETRY_FRAMES = 5 * 60;
    static constexpr long LAST_RETRY_FRAMES = 10 * 60 * 60;

    /// `server` as --server takes it (IsServerAddress). `files` must outlive this.
    ScoreSubmitter(std::string server, engine::FileSystem& files,
                   const std::filesystem::path& dataRoot);

    /// Raised with the server's reason when it refuses a score.
    engine::Event<const std::string&> OnRefused;

    const SubmissionQueue& Queue() const { return queue; }
    void Add(Submission s) { queue.Add(std::move(s)); }
    /// Once a frame: takes the answer in, and sends the next score when one is due.
    void EndFrame(long frame);
    /// At the end of a run: sends what waits, for at most `seconds` in all, and stops at the
    /// first score the server does not answer (it stays queued for the next run).
    void Finish(double seconds);

private:
    bool SendFirst();
    /// False when the score stays queued for later.
    bool TakeAnswer(const engine::HttpAnswer& answer);

    engine::FileSystem& files;
    engine::DataFolder folder;
    SubmissionQueue queue;
    engine::HttpClient http;
    std::string key;
    long nextTry = 0;
    long retryFrames = FIRST_RETRY_FRAMES;
    long lastFrame = 0;
};

}  // namespace hexfall
