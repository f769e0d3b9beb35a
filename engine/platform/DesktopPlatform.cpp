/*
 * Builds the desktop services around one data folder and lends them out as pointers. Those
 * pointers refer to members, so what View returns must not be used after this object is gone.
 */
#include "engine/platform/DesktopPlatform.h"

namespace engine {

Result<std::unique_ptr<DesktopPlatform>> DesktopPlatform::Create(
    std::optional<std::filesystem::path> dataFolderOverride) {
    using Created = Result<std::unique_ptr<DesktopPlatform>>;
    // An empty override counts as none.
    if (dataFolderOverride && !dataFolderOverride->empty()) {
        return Created::Ok(std::make_unique<DesktopPlatform>(*dataFolderOverride));
    }
    Result<std::filesystem::path> root = DataFolder::DefaultRootFromEnvironment();
    if (!root) return Created::Failure(root.Error());
    return Created::Ok(std::make_unique<DesktopPlatform>(root.Value()));
}

// `dataFolder` keeps a pointer to `files`, which must therefore stay declared before it.
DesktopPlatform::DesktopPlatform(std::filesystem::path dataRoot)
    : dataFolder(files, std::move(dataRoot)) {}

Platform DesktopPlatform::View() {
    return {&files,     &dataFolder, &clock,       &network,          &screen,
            &urlOpener, &package,    &application, &networkInterfaces};
}

}  // namespace engine
