#pragma once
// The real services of a Linux desktop (or headless) run, owned together.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/InterfaceNetworkReachability.h"
#include "engine/platform/LocalFileSystem.h"
#include "engine/platform/LocalSystemClock.h"
#include "engine/platform/PackageInfo.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenSettings.h"
#include "engine/platform/SysfsNetworkInterfaces.h"

namespace engine {

class DesktopPlatform {
public:
    /// Uses `dataFolderOverride` (the command line's --data-dir) when given, the default data
    /// folder otherwise, and holds it (FolderLock) while the platform lives. Fails when there
    /// is no default folder to use, or when another running game holds the folder; a folder
    /// that cannot be locked for another reason (read-only, say) is used unlocked, with a
    /// warning.
    static Result<std::unique_ptr<DesktopPlatform>> Create(
        std::optional<std::filesystem::path> dataFolderOverride = std::nullopt);

    explicit DesktopPlatform(std::filesystem::path dataRoot);
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    Platform View();

    LocalFileSystem files;
    DataFolder dataFolder;
    LocalSystemClock clock;
    InterfaceNetworkReachability network;
    ScreenSettings screen;
    DesktopUrlOpener urlOpener;
    PackageInfo package;
    Application application;
    SysfsNetworkInterfaces networkInterfaces;

private:
    std::unique_ptr<FolderLock> lock;
};

}  // namespace engine
