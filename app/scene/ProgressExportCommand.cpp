/*
 * Adds a console command that exports the progress when it is run and logs the file's path or the
 * reason it failed.
 */
#include "app/scene/ProgressExportCommand.h"

#include "app/progress/ProgressTransfer.h"
#include "debug/DebugConsoleView.h"
#include "engine/log/Log.h"

namespace hexfall {

void ProgressExportCommand::Start() {
    // Without a console or a file system the command is not registered.
    if (!console || !files) return;
    console->AddDebugCommand(NAME, [this] {
        engine::Result<std::filesystem::path> written =
            ProgressTransfer(*files, dataRoot).ExportToFolder();
        if (written)
            engine::Log::Debug("progress exported to {0}", written.Value().string());
        else
            engine::Log::Warning("cannot export the progress: {0}", written.Error());
    });
}

}  // namespace hexfall
