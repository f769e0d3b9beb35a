#include "server/Playback.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "app/cli/CommandLine.h"
#include "app/replay/ReplayFile.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"

namespace hexfall::server {

namespace {

constexpr std::string_view MATCHES = "replay matches: ";
// Linux's shared-memory file system, where there is one.
constexpr const char* MEMORY_FOLDER = "/dev/shm";

/// The worker's throw-away folder in memory, named by its process so that the server can take
/// it away after a worker it had to kill.
std::filesystem::path WorkerScratch(pid_t worker) {
    return std::filesystem::path(MEMORY_FOLDER) / fmt::format("hexfall-worker-{0}", worker);
}

/// A temporary file holding `bytes`, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hexfall-replay-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (written == bytes.size())
            path = pattern;
        else
            ::unlink(pattern.c_str());
    }
    ~TempFile() {
        if (!path.empty()) ::unlink(path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

std::string LastLine(const std::string& output) {
    std::istringstream lines(output);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    // "[ERROR] text" as the log writes it.
    if (!last.empty() && last.front() == '[') {
        const std::size_t close = last.find("] ");
        if (close != std::string::npos) last = last.substr(close + 2);
    }
    return last;
}

}  // namespace

PlaybackResult ParseWorkerOutput(const std::string& output, int exitStatus) {
    PlaybackResult result;
    const std::size_t at = output.rfind(MATCHES);
    if (exitStatus == 0 && at != std::string::npos &&
        std::sscanf(output.c_str() + at + MATCHES.size(), "game %d reached wave %d with %d bursts",
                    &result.games, &result.wave, &result.bursts) == 3) {
        result.matched = true;
        return result;
    }
    result.reason = LastLine(output);
    if (result.reason.empty()) result.reason = "the playback ended without a verdict";
    return result;
}

PlaybackResult PlayInWorker(const std::string& program, const std::string& replay,
                            const PlaybackLimits& limits) {
    PlaybackResult failed;
    TempFile file(replay);
    if (file.Path().empty()) {
        failed.reason = "the server could not store the replay for its playback";
        return failed;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failed.reason = "the server could not start a playback";
        return failed;
    }
    // Everything the child needs is made before fork: after it, only calls that are safe in
    // the child of a threaded process.
    const std::string flag = "--playback-worker";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(flag.c_str()),
                               const_cast<char*>(file.Path().c_str()), nullptr};
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy",
                                    "HOME=/nonexistent", "PATH=/usr/bin:/bin"};
    if (const char* assets = std::getenv("HEXFALL_ASSETS_DIR"))
        env.push_back(std::string("HEXFALL_ASSETS_DIR=") + assets);
    if (const char* tmp = std::getenv("TMPDIR")) env.push_back(std::string("TMPDIR=") + tmp);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Unused in a sanitizer build, which cannot live under a memory limit (below).
    [[maybe_unused]] rlimit memory{limits.memoryBytes, limits.memoryBytes};
    const rlim_t cpuSeconds = static_cast<rlim_t>(std::ceil(limits.seconds)) + 1;
    rlimit cpu{cpuSeconds, cpuSeconds + 1};

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        failed.reason = "the server could not start a playback";
        return failed;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        const int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer reserves far more address space than it uses.
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limits.seconds));
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        // The verdict is one line; a worker that writes without end is cut short.
        if (output.size() < (1u << 20)) output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(WorkerScratch(child), ignored);
    if (timedOut) {
        failed.reason = fmt::format("the playback took longer than {0} s", limits.seconds);
        return failed;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        failed.reason = signal == SIGXCPU ? std::string("the playback used too much processor time")
                                          : fmt::format("the playback failed (signal {0}): {1}",
                                                        signal, LastLine(output));
        return failed;
    }
    return ParseWorkerOutput(output, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

void RunPlaybackWorker(const std::string& path) {
    Options options;
    options.replayPath = path;
    options.headless = true;
    // A run recorded without the UI plays back without it, and quickest.
    {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "[ERROR] the replay cannot be read\n");
            std::exit(1);
        }
        std::string bytes;
        char buffer[65536];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in)) bytes.append(buffer, n);
        std::fclose(in);
        std::string error;
        std::optional<Replay> replay = Replay::Decode(bytes, error);
        if (!replay) {
            std::fprintf(stderr, "[ERROR] %s\n", error.c_str());
            std::exit(1);
        }
        options.fast = (replay->flags & Replay::NO_UI) != 0;
    }
    // The playback's data folder takes a whole run's writes (the profile and the kept run at
    // every end of turn) that nobody keeps: in memory they cost no disk work at all.
    std::filesystem::path scratch;
    std::error_code ec;
    if (std::filesystem::is_directory(MEMORY_FOLDER, ec) && ::access(MEMORY_FOLDER, W_OK) == 0) {
        scratch = WorkerScratch(::getpid());
        std::filesystem::remove_all(scratch, ec);  // a killed worker's, under a reused number
        if (std::filesystem::create_directory(scratch, ec) && !ec) {
            std::filesystem::permissions(scratch, std::filesystem::perms::owner_all, ec);
            options.playbackScratch = scratch.string();
        }
        else
            scratch.clear();
    }
    GameApp app(options);
    const int status = app.Run(BuildGameScene);
    // The verdict is out: the process ends without taking the game's world apart object by
    // object (a tenth of a playback's time), the system takes the memory back at once.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    std::_Exit(status);
}

}  // namespace hexfall::server
