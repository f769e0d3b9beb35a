#pragma once
// Moves a player's whole progress in and out of a data folder as one progress file (see
// ProgressFile). An export reads the progress's files as they are; an import checks every file
// with the game's own reader before anything changes, keeps the current progress as an export
// of its own under "exports/" in the data folder, then writes each file atomically.

#include <filesystem>
#include <string>
#include <vector>

#include "app/progress/ProgressFile.h"
#include "engine/platform/Result.h"

namespace engine {
class FileSystem;
}

namespace hexfall {

class ProgressTransfer {
public:
    /// The folder of the data folder that exports and import backups are written to.
    static constexpr const char* EXPORTS = "exports";

    /// `files` must outlive this object; `dataRoot` is the data folder's root.
    ProgressTransfer(engine::FileSystem& files, std::filesystem::path dataRoot);

    /// The progress as it is on disk now; empty entries when there is none.
    engine::Result<ProgressFile> Collect();

    /// Writes the progress to `target` atomically. Refused when there is no profile yet.
    engine::Status Export(const std::filesystem::path& target);
    /// Writes the progress to the first free "exports/progress-<n>.hexfall-progress"; its path.
    engine::Result<std::filesystem::path> ExportToFolder();

    struct Imported {
        /// Where the progress that was replaced went; empty when there was none.
        std::filesystem::path backup;
        /// Sentences for the player beside the plain success (a lower best score, say).
        std::vector<std::string> notes;
    };
    /// Replaces the progress by the one in `source`. On refusal nothing has changed, and the
    /// error says why in a sentence.
    engine::Result<Imported> Import(const std::filesystem::path& source);

private:
    /// The reason `entry` is no file of its kind, or empty when the game reads it.
    static std::string Check(const ProgressFile::Entry& entry);
    /// The first free path "exports/<stem>-<n>.hexfall-progress".
    engine::Result<std::filesystem::path> FreeExportPath(const std::string& stem);
    engine::Status Write(const std::filesystem::path& target, const ProgressFile& progress);

    engine::FileSystem& files;
    std::filesystem::path root;
};

}  // namespace hexfall
