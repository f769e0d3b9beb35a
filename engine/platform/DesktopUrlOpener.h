#pragma once
// Opens addresses with the desktop's "xdg-open", started directly from an argument list (never
// through a shell). Without a desktop session (no DISPLAY or WAYLAND_DISPLAY), or when the
// program cannot be started, the address is logged instead, so a headless run still shows what
// the player would have seen.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class DesktopUrlOpener : public UrlOpener {
public:
    /// Starts a program from `argv` (argv[0] is looked up on PATH) without waiting for it.
    using Spawner = std::function<Status(const std::vector<std::string>& argv)>;

    /// Real spawner; the desktop is detected from the environment.
    DesktopUrlOpener();
    DesktopUrlOpener(Spawner spawner, bool hasDesktop);
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    UrlOpenOutcome Open(std::string_view address) override;

    static bool DesktopSessionPresent();
    /// posix_spawnp with stdin from /dev/null; the child is reaped on later calls.
    static Status SpawnDetached(const std::vector<std::string>& argv);
    /// Collects children that have finished (they would linger as zombies otherwise).
    static void ReapFinishedChildren();

private:
    Spawner spawner;
    bool hasDesktop;
};

}  // namespace engine
