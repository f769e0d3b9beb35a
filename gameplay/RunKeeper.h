#pragma once
// Keeps the run in play in its own file beside the profile ("run.json"), so a game closed or
// killed mid-run goes on where it stopped: written at every end of turn, on focus loss and on
// quit, removed when the game ends or a new one starts. A file it cannot use is set aside and
// the player simply starts a new game. What it keeps is the session's record of the run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/KeptRun.h"

namespace engine {
class DataFolder;
class FileSystem;
class GuardedFile;
}  // namespace engine

namespace hexfall {

class GameManager;

class RunKeeper : public engine::Component {
public:
    static constexpr const char* FILE_NAME = "run.json";
    static constexpr std::size_t MAX_BYTES = 1 << 20;

    // Scene data: the data folder and the session whose run it keeps.
    engine::FileSystem* files = nullptr;
    engine::DataFolder* folder = nullptr;
    hexfall::GameManager* gameManager = nullptr;

    RunKeeper();
    ~RunKeeper() override;

    /// A kept run was read at start and no game has been played since.
    bool CanResume() const { return kept.has_value(); }
    /// The wave the kept run goes on at; 0 when there is none.
    int KeptWave() const { return kept ? kept->wavesCount : 0; }
    /// Starts a game that goes on from the kept run.
    void Resume();
    /// Raised when CanResume() changes.
    engine::Event<> OnResumableChanged;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine SaveAtEndOfFrame();
    void Save();
    void Drop();
    void Load();
    bool RunInPlay() const;

    std::unique_ptr<engine::GuardedFile> file;
    std::optional<RunState> kept;
    bool starting = false;
    /// The file's content as the last end of turn (or the resumed run) left it.
    std::string lastTurn;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
