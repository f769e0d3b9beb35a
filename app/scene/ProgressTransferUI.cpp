/*
 * Runs the export and import buttons of the settings panel and reports each outcome on one note.
 * Two fields hold the state: `armed` is the file a first desktop tap proposed, and `restartIn` is
 * negative until an import succeeds. In the browser the tap goes out to the page, which comes back
 * through hexfall_progress_uploaded. Both ways end in ImportFile, which starts the countdown that
 * Update turns into a restart.
 */
#include "app/scene/ProgressTransferUI.h"

#include <fmt/format.h>

#include "app/progress/ProgressTransfer.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/SettingsUI.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's side (web/shell.html): it downloads a file of the data folder, or lets the player
// pick one and writes it where the game reads it, then calls hexfall_progress_uploaded.
EM_JS(void, hexfall_page_download, (const char* path), {
    if (Module.onHexfallDownload) Module.onHexfallDownload(UTF8ToString(path));
});
// UTF8ToString makes a JavaScript string before the page's handler runs, so the caller may pass
// the text of a temporary path, as TapImport does.
EM_JS(void, hexfall_page_choose_upload, (const char* path), {
    if (Module.onHexfallChooseUpload) Module.onHexfallChooseUpload(UTF8ToString(path));
});

namespace {
// The page calls a plain C function that knows no object, so the live component registers itself
// here in Start and leaves in OnDestroy.
hexfall::ProgressTransferUI* uploadTarget = nullptr;
const char* const UPLOAD_NAME = "upload.hexfall-progress";
}  // namespace

// Only the page calls this: KEEPALIVE stops the linker from dropping it, and C linkage keeps the
// name the page uses.
extern "C" EMSCRIPTEN_KEEPALIVE void hexfall_progress_uploaded() {
    if (uploadTarget)
        uploadTarget->ImportFile(uploadTarget->dataRoot / hexfall::ProgressTransfer::EXPORTS /
                                 UPLOAD_NAME);
}
#endif

namespace hexfall {

namespace {

constexpr const char* SUFFIX = ".hexfall-progress";

/// Names this install gives its own exports and backups.
bool WrittenHere(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so each test is a prefix
    // test: "progress-3.hexfall-progress" is ours, "my-progress-3.hexfall-progress" is not.
    return name.rfind("progress-", 0) == 0 || name.rfind("before-import-", 0) == 0 ||
           name.rfind("upload.", 0) == 0;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The length is checked first because the unsigned subtraction would wrap round for a name
    // shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void ProgressTransferUI::Start() {
    // The other methods use these pointers unchecked, so one missing piece disables the whole
    // component. `restart` may be unset; Update tests it.
    if (!panel || !exportButton || !importButton || !note || !files) {
        engine::Log::Error("ProgressTransferUI: missing its buttons, note or files; the "
                           "progress rows do nothing");
        SetEnabled(false);
        return;
    }
    note->SetTranslatable(false);
    Say("");
    subscriptions.emplace_back(exportButton->OnClick.Subscribe([this] { Export(); }));
    subscriptions.emplace_back(importButton->OnClick.Subscribe([this] { TapImport(); }));
    // Closing the panel withdraws a proposed import, but leaves the note alone while a restart is
    // counting down.
    subscriptions.emplace_back(panel->OnClosed.Subscribe([this] {
        armed.clear();
        if (restartIn < 0.0f) Say("");
    }));
#if defined(__EMSCRIPTEN__)
    uploadTarget = this;
#endif
}

void ProgressTransferUI::OnDestroy() {
    subscriptions.clear();
#if defined(__EMSCRIPTEN__)
    // Cleared only if it is still this component, so a successor that has already registered keeps
    // its place.
    if (uploadTarget == this) uploadTarget = nullptr;
#endif
}

void ProgressTransferUI::Update() {
    if (restartIn < 0.0f) return;
    // Unscaled time keeps the countdown going while the game's own time is stopped. It drops below
    // zero once, so `restart` is called once per import.
    restartIn -= GetScene().Clock().UnscaledDeltaTime();
    if (restartIn >= 0.0f) return;
    if (restart) restart();
}

void ProgressTransferUI::Say(const std::string& text) {
    note->SetText(text);
}

void ProgressTransferUI::Export() {
    engine::Result<std::filesystem::path> written = ProgressTransfer(*files, dataRoot).ExportToFolder();
    if (!written) {
        engine::Log::Warning("cannot export the progress: {0}", written.Error());
        Say(fmt::format("Nothing exported: {0}", written.Error()));
        return;
    }
    engine::Log::Debug("progress exported to {0}", written.Value().string());
#if defined(__EMSCRIPTEN__)
    hexfall_page_download(written.Value().c_str());
    Say("Your progress is downloaded as one file. IMPORT it on another device.");
#else
    Say(fmt::format("Exported to {0}.", written.Value().string()));
#endif
}

std::filesystem::path ProgressTransferUI::ImportCandidate() {
    const std::filesystem::path folder = dataRoot / ProgressTransfer::EXPORTS;
    engine::Result<std::vector<std::string>> names = files->ListFolder(folder);
    if (!names) return {};
    std::filesystem::path chosen;
    // Each match replaces the one before, so the last in the listing's order wins. An unreadable
    // folder or no match gives an empty path.
    for (const std::string& name : names.Value()) {
        if (EndsWith(name, SUFFIX) && !WrittenHere(name)) chosen = folder / name;
    }
    return chosen;
}

void ProgressTransferUI::TapImport() {
    // Once an import has succeeded, further taps are ignored until the restart.
    if (restartIn >= 0.0f) return;
#if defined(__EMSCRIPTEN__)
    const std::filesystem::path folder = dataRoot / ProgressTransfer::EXPORTS;
    files->CreateFolders(folder);
    hexfall_page_choose_upload((folder / UPLOAD_NAME).c_str());
#else
    const std::filesystem::path candidate = ImportCandidate();
    if (candidate.empty()) {
        armed.clear();
        Say(fmt::format("To import, put a {0} file into {1}, then tap IMPORT.", SUFFIX,
                        (dataRoot / ProgressTransfer::EXPORTS).string()));
        return;
    }
    // The file is looked up again on each tap, so if another one has become the candidate since
    // the first tap, it is proposed in its turn and not imported unseen.
    if (armed != candidate) {
        armed = candidate;
        Say(fmt::format("Tap IMPORT again to replace this progress by {0}. Yours is kept as a "
                        "backup.",
                        candidate.filename().string()));
        return;
    }
    // Disarmed before the import, so a refused file needs two taps again.
    armed.clear();
    ImportFile(candidate);
#endif
}

void ProgressTransferUI::ImportFile(const std::filesystem::path& source) {
    engine::Result<ProgressTransfer::Imported> imported =
        ProgressTransfer(*files, dataRoot).Import(source);
    if (!imported) {
        engine::Log::Warning("progress import refused: {0}", imported.Error());
        Say(fmt::format("Not imported: {0}", imported.Error()));
        return;
    }
    std::string said = fmt::format("Imported {0}.", source.filename().string());
    if (!imported.Value().backup.empty())
        said += fmt::format(" Your previous progress is in {0}.",
                            imported.Value().backup.filename().string());
    for (const std::string& line : imported.Value().notes) said += " " + line;
    said += " Starting again…";
    engine::Log::Debug("progress imported from {0}", source.string());
    Say(said);
    // Reached only on success; a refusal returns above and the game goes on without a restart.
    restartIn = restartDelay;
}

}  // namespace hexfall
