/*
 * Opens web addresses by starting xdg-open, or through a new tab when built for a browser. Open
 * checks the address, then whether there is a desktop and a spawner, and only then starts
 * anything; a missing desktop or a failed start ends in a log entry. Started children are
 * remembered in one process-wide list and reaped without waiting, at the next Open or on
 * destruction.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"

extern char** environ;

#if defined(__EMSCRIPTEN__)
// The page opens an address in a new tab, without giving it a handle back to the game.
EM_JS(void, hexfall_open_in_browser, (const char* address),
      { window.open(UTF8ToString(address), '_blank', 'noopener'); });
#endif

namespace engine {

namespace {

// Children started by SpawnDetached that have not been reaped yet. Only the main thread opens
// addresses, so no lock.
std::vector<pid_t>& PendingChildren() {
    static std::vector<pid_t> children;
    return children;
}

// A variable that is set but empty counts as unset.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener() : DesktopUrlOpener(&SpawnDetached, DesktopSessionPresent()) {}

DesktopUrlOpener::DesktopUrlOpener(Spawner spawner, bool hasDesktop)
    : spawner(std::move(spawner)), hasDesktop(hasDesktop) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Doesn't wait: a child still running stays in the shared list, where another opener can reap
    // it later.
    ReapFinishedChildren();
}

UrlOpenOutcome DesktopUrlOpener::Open(std::string_view address) {
    // Clears children from earlier calls, so that finished ones don't pile up as zombies.
    ReapFinishedChildren();
    Status valid = CheckAddress(address);
    if (!valid) {
        Log::Warning("refused to open address \"{0}\": {1}", PrintableText(address), valid.Error());
        return UrlOpenOutcome::Rejected;
    }
    if (!hasDesktop || !spawner) {
        Log::Debug("no desktop to open address {0}", address);
        return UrlOpenOutcome::Logged;
    }
    Status spawned = spawner({"xdg-open", std::string(address)});
    if (!spawned) {
        Log::Warning("cannot open address {0}: {1}", address, spawned.Error());
        return UrlOpenOutcome::Logged;
    }
    // Means only that the program started; its later exit status is discarded.
    return UrlOpenOutcome::Opened;
}

bool DesktopUrlOpener::DesktopSessionPresent() {
#if defined(__EMSCRIPTEN__)
    return true;
#endif
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

Status DesktopUrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return Status::Failure("nothing to start");
#if defined(__EMSCRIPTEN__)
    // A page starts no programs; the opener's one program becomes the browser's own tab.
    if (argv.size() != 2 || argv[0] != "xdg-open")
        return Status::Failure(fmt::format("cannot start {0} in a browser", argv[0]));
    hexfall_open_in_browser(argv[1].c_str());
    return Status::Ok();
#else
    std::vector<char*> args;
    // posix_spawnp takes non-const pointers. They point into `argv`, which outlives the call, and
    // the null added below marks the end of the list.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty standard input, so it can't take input from the game's terminal.
    // Output and error streams stay inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // Looks the program up in PATH and passes the arguments directly, without a shell to interpret
    // characters such as "&" in an address. The error is the return value, not errno.
    int error = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return Status::Failure(
            fmt::format("cannot start {0}: {1}", argv[0], std::generic_category().message(error)));
    }
    PendingChildren().push_back(child);
    return Status::Ok();
#endif
}

void DesktopUrlOpener::ReapFinishedChildren() {
    auto& children = PendingChildren();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t child) {
                                      int status = 0;
                                      pid_t done = ::waitpid(child, &status, WNOHANG);
                                      // waitpid gives 0 while the child is running, which keeps it
                                      // listed. A negative result, as for a child already reaped
                                      // elsewhere, drops it, since asking again would not help.
                                      return done == child || done < 0;
                                  }),
                   children.end());
}

}  // namespace engine
