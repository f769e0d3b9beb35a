#pragma once
// The developer console's "export_progress": writes the whole progress to the first free
// "exports/progress-<n>.hexfall-progress" in the data folder (the file --import reads) and says
// where. Registered after the debug manager's commands, so their short forms stay as they were.

#include <filesystem>

#include "engine/core/Component.h"

namespace engine {
class FileSystem;
}

namespace hexfall {

class DebugConsoleView;

class ProgressExportCommand : public engine::Component {
public:
    static constexpr const char* NAME = "export_progress";

    /// Set by the scene; they outlive it.
    DebugConsoleView* console = nullptr;
    engine::FileSystem* files = nullptr;
    std::filesystem::path dataRoot;

    void Start() override;
};

}  // namespace hexfall
