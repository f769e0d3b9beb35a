/*
 * Holds the current settings in memory and mirrors them to a guarded file when storage was given.
 * SetStorage has to come before Start, which opens the file, loads it and then tells the
 * listeners.
 */
#include "progression/settings/SettingsKeeper.h"

#include "engine/log/Log.h"
#include "engine/platform/GuardedFile.h"

namespace hexfall {

SettingsKeeper::SettingsKeeper() = default;
SettingsKeeper::~SettingsKeeper() = default;

void SettingsKeeper::SetStorage(engine::FileSystem* fileSystem, engine::DataFolder* dataFolder) {
    files = fileSystem;
    folder = dataFolder;
}

void SettingsKeeper::Start() {
    if (files && folder)
        file = std::make_unique<engine::GuardedFile>(*files, *folder, PlayerSettings::FILE_NAME,
                                                     "settings", MAX_BYTES, false);
    Load();
    OnChanged.Raise(current);
}

void SettingsKeeper::Load() {
    if (!file) return;
    file->DiscardInterruptedWrite();
    engine::BoundedRead read = file->Read();
    // No file yet is not damage: the defaults stay, without a warning.
    if (read.failure == engine::ReadFailure::MISSING) return;
    // Starts with the read's own error, so the warning has a reason even when Decode never ran.
    std::string error = read.error;
    std::optional<PlayerSettings> loaded;
    if (read) loaded = PlayerSettings::Decode(read.bytes, error);
    if (loaded) {
        current = *loaded;
        return;
    }
    const std::filesystem::path aside = file->KeepAside(file->Path());
    engine::Log::Warning("settings: {0} is unusable ({1}); set aside as {2}, the defaults are used",
                         file->Path().string(), error, aside.string());
}

void SettingsKeeper::Change(const PlayerSettings& settings) {
    // Equal settings cause neither an event nor a write.
    if (settings == current) return;
    current = settings;
    OnChanged.Raise(current);
    if (!file) return;
    engine::Status saved = file->Save(current.Encode());
    // A failed save is only logged; the new settings stay in force in memory.
    if (!saved) engine::Log::Warning("settings: not saved: {0}", saved.Error());
}

}  // namespace hexfall
