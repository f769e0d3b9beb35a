#pragma once
// Keeps the player's settings file in the data folder: reads it when the scene starts (a damaged
// file is set aside and the defaults used, saying so in the log), saves every change atomically
// and tells the screens, the sound and the field what changed. Without a data folder (tests)
// the settings live in memory only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/settings/PlayerSettings.h"

namespace engine {
class DataFolder;
class FileSystem;
class GuardedFile;
}  // namespace engine

namespace hexfall {

class SettingsKeeper : public engine::Component {
public:
    static constexpr std::size_t MAX_BYTES = 4096;

    SettingsKeeper();
    ~SettingsKeeper() override;

    /// The data folder to keep the file in; both must outlive the component.
    void SetStorage(engine::FileSystem* files, engine::DataFolder* folder);

    const PlayerSettings& Current() const { return current; }
    /// Applies `settings` now (listeners first, then the file).
    void Change(const PlayerSettings& settings);

    /// Raised after the file was read at start and after every change.
    engine::Event<const PlayerSettings&> OnChanged;

    void Start() override;

private:
    void Load();

    engine::FileSystem* files = nullptr;
    engine::DataFolder* folder = nullptr;
    std::unique_ptr<engine::GuardedFile> file;
    PlayerSettings current;
};

}  // namespace hexfall
