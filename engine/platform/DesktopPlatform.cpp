/*
 * Settles the data folder, builds the services on it, then locks it, so a caller gets a usable
 * platform or the reason there is none. View hands out raw pointers into the object, which must
 * therefore outlive them.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/log/Log.h"

namespace engine {

Result<std::unique_ptr<DesktopPlatform>> DesktopPlatform::Create(
    std::optional<std::filesystem::path> dataFolderOverride) {
    using Created = Result<std::unique_ptr<DesktopPlatform>>;
    std::unique_ptr<DesktopPlatform> platform;
    // An empty override counts as none and falls through to the default folder.
    if (dataFolderOverride && !dataFolderOverride->empty()) {
        platform = std::make_unique<DesktopPlatform>(*dataFolderOverride);
    } else {
        Result<std::filesystem::path> root = DataFolder::DefaultRootFromEnvironment();
        if (!root) return Created::Failure(root.Error());
        platform = std::make_unique<DesktopPlatform>(root.Value());
    }
    // Two copies on one folder would each save over the other's progress.
    if (platform->dataFolder.Ensure()) {
        FolderLock::Attempt attempt = FolderLock::Acquire(platform->dataFolder.Root());
        if (attempt.heldElsewhere) return Created::Failure(attempt.error);
        // A null lock here has a cause other than another holder, so the run goes on unlocked.
        if (!attempt.lock) Log::Warning("data folder not locked: {0}", attempt.error);
        platform->lock = std::move(attempt.lock);
    }
    return Created::Ok(std::move(platform));
}

// `files` is declared before `dataFolder`, so it is already constructed when passed in here.
DesktopPlatform::DesktopPlatform(std::filesystem::path dataRoot)
    : dataFolder(files, std::move(dataRoot)) {}

Platform DesktopPlatform::View() {
    return {&files,     &dataFolder, &clock,       &network,          &screen,
            &urlOpener, &package,    &application, &networkInterfaces};
}

}  // namespace engine
