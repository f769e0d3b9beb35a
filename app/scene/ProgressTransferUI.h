#pragma once
// The settings panel's progress rows: EXPORT writes the whole progress as one checked file and
// IMPORT replaces it by one, keeping the current progress as a backup (ProgressTransfer). On the
// desktop the files are in the data folder's "exports/": an export goes there, and an import
// takes the file a player put there (the last by name of those this install did not write),
// after a second tap that confirms it. In the browser an export is downloaded and an import
// uploaded (the page's file picker). The panel's note says what happened, a refusal's reason
// and a lower best included; after an import the game starts again from the imported files.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class FileSystem;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class SettingsUI;

class ProgressTransferUI : public engine::Component {
public:
    /// Set by the scene; the file system outlives it.
    SettingsUI* panel = nullptr;
    engine::ui::Button* exportButton = nullptr;
    engine::ui::Button* importButton = nullptr;
    engine::ui::Text* note = nullptr;
    engine::FileSystem* files = nullptr;
    std::filesystem::path dataRoot;
    /// Ends this run and starts the game again from the data folder's files.
    std::function<void()> restart;
    /// Seconds of real time the note stays up before an import restarts the game.
    float restartDelay = 2.5f;

    /// The file in exports/ an import on the desktop takes, or empty when there is none.
    std::filesystem::path ImportCandidate();
    /// Imports `source` (the browser's upload lands here); says the outcome on the note.
    void ImportFile(const std::filesystem::path& source);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Export();
    void TapImport();
    void Say(const std::string& text);

    std::vector<engine::ScopedSubscription> subscriptions;
    std::filesystem::path armed;  // the file a second tap imports
    float restartIn = -1.0f;
};

}  // namespace hexfall
