#pragma once
// Plays a submitted replay back with the game's own code, in a worker process of its own: the
// game keeps process-wide state (the log's sinks, the object pool, the publishing bridge, the
// analytics run), so playbacks never share a process. The worker is this server's own program
// started again with --playback-worker; it runs under limits of memory and processor time and
// is killed when it overruns its time.

#include <string>

namespace hexfall::server {

struct PlaybackLimits {
    /// Wall seconds a playback may take before it is killed.
    double seconds = 30.0;
    /// Address space of the worker process.
    std::size_t memoryBytes = std::size_t{2} << 30;
};

struct PlaybackResult {
    bool matched = false;
    /// What the playback reached in the run's last game (when it matched).
    int games = 0;
    int wave = 0;
    int bursts = 0;
    /// Why it was refused, when it did not match.
    std::string reason;
};

/// Plays `replay` in a worker process started from `program` (this server's executable).
PlaybackResult PlayInWorker(const std::string& program, const std::string& replay,
                            const PlaybackLimits& limits);

/// The worker's side: plays the replay file at `path` headless, prints the verdict line and ends
/// the process with the playback's exit status.
[[noreturn]] void RunPlaybackWorker(const std::string& path);

/// Reads "replay matches: game G reached wave W with B bursts; ..." from a worker's output;
/// any other output gives its last line as the reason.
PlaybackResult ParseWorkerOutput(const std::string& output, int exitStatus);

}  // namespace hexfall::server
