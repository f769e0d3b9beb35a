/*
 * Opens the data folder through the desktop platform, then hands the work to ProgressTransfer and
 * turns its result into messages and an exit code. Nothing is exported or imported unless the
 * platform could be created.
 */
#include "app/progress/ProgressCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/progress/ProgressTransfer.h"
#include "engine/platform/DesktopPlatform.h"

namespace hexfall {

int RunProgressCommand(const Options& options) {
    std::optional<std::filesystem::path> dataDir;
    // An empty option is passed on as no folder at all, not as an empty path.
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    // The platform holds the data folder's lock: a running game is never written under.
    auto created = engine::DesktopPlatform::Create(dataDir);
    if (!created) {
        std::fprintf(stderr, "hexfall: cannot use the data folder: %s\n", created.Error().c_str());
        return 1;
    }
    std::unique_ptr<engine::DesktopPlatform> desktop = std::move(created).Value();
    // `transfer` keeps a reference to the platform's files, so `desktop` has to stay alive until
    // the function returns.
    ProgressTransfer transfer(desktop->files, desktop->View().dataFolder->Root());
    // The export is looked at first and returns: with both paths set, no import takes place.
    // Without an export path, an import is assumed.
    if (!options.exportPath.empty()) {
        if (engine::Status done = transfer.Export(options.exportPath); !done) {
            std::fprintf(stderr, "hexfall: cannot export: %s\n", done.Error().c_str());
            return 1;
        }
        std::printf("exported the progress to %s\n", options.exportPath.c_str());
        return 0;
    }
    engine::Result<ProgressTransfer::Imported> imported = transfer.Import(options.importPath);
    if (!imported) {
        std::fprintf(stderr, "hexfall: %s\n", imported.Error().c_str());
        return 1;
    }
    std::printf("imported the progress from %s\n", options.importPath.c_str());
    if (!imported.Value().backup.empty())
        std::printf("the progress from before is kept in %s\n",
                    imported.Value().backup.string().c_str());
    for (const std::string& note : imported.Value().notes) std::printf("%s\n", note.c_str());
    return 0;
}

}  // namespace hexfall
