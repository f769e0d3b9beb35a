#pragma once
// The one component that owns the player's lasting progress. It loads the save file when it is
// created, before any first-frame step, so every component may read the record from then on;
// writers change the record in place and call Save() right after.
//
// Save() promises that the file follows the change, not that it is written inside the call:
// the write runs at once at the end of a turn, at game over, when the application loses focus
// or is paused, and when the scene ends. In play a change waits for the end of its turn; outside
// play it is written at most once per second of game time, so the file is never more than a
// second behind the record there.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"
#include "progression/ProfileStore.h"

namespace engine {
struct Platform;
}

namespace hexfall {

class Bubble;
class GameManager;
class SocialManager;

class Profile : public engine::Component {
    VELLUM_DEPENDENCIES(Profile, engine::Component)

public:
    static constexpr const char* FILE_DATA = ProfileStore::FILE_DATA;

    /// Set by the scene before it is built; the store lives in its data folder.
    engine::Platform* platform = nullptr;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::SocialManager* SocialManager() const { return socialManager; }
    void SetSocialManager(hexfall::SocialManager* v) { socialManager = v; }

    /// The record; valid from the creation step on.
    ProfileData& Data();
    const ProfileData& Data() const;
    void Load();
    /// The record changed: it reaches the file by the rules above.
    engine::Status Save();
    /// Writes a changed record now.
    engine::Status Flush();
    /// A change is waiting for its write.
    bool HasUnsavedChanges() const { return dirty; }
    /// Seconds of game time between two deferred writes.
    static constexpr float SAVE_INTERVAL = 1.0f;
    bool ReachedHighScore() const { return reachedHighScore; }
    void ResetReachedHighScore();
    /// Replaces the record with a default one, saves it and asks the application to quit.
    void DebugCleanProfile();
    /// How the last load went (tests and the log read it).
    const ProfileStore::LoadResult& LastLoad() const { return lastLoad; }
    /// A short text for the player when the save was damaged or cannot be written (the home
    /// screen shows it); empty when nothing happened.
    const std::string& LoadNotice() const { return lastLoad.notice; }
    /// A short text for the player while writes of the save keep failing (a full disk, a
    /// folder that went read-only); empty again after the next write that succeeds.
    const std::string& SaveNotice() const { return saveNotice; }
    /// Failed writes in a row before the player is told.
    static constexpr int FAILED_SAVES_BEFORE_NOTICE = 3;

    void GameManagerOnBubbleCollected(Bubble* b);
    void GameManagerOnEndOfTurn();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    /// One write at the end of this frame, after every handler of the moment has changed the
    /// record.
    void FlushAtEndOfFrame();
    engine::Routine FlushAtEndOfFrameRoutine();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    std::unique_ptr<ProfileStore> store;
    ProfileData fallback;  // the record while there is no store (no platform given)
    ProfileStore::LoadResult lastLoad;
    int failedSaves = 0;
    std::string saveNotice;
    engine::ScopedSubscription onEndOfTurn;
    engine::ScopedSubscription onSignedIn;
    engine::ScopedSubscription onBubbleCollected;
    std::vector<engine::ScopedSubscription> flushPoints;
    engine::RoutineHandle endOfFrameFlush;
    bool dirty = false;
    /// Game time of the last write; the first change may be written at once.
    double lastWrite = -SAVE_INTERVAL;
    bool reachedHighScore = false;
    /// Once the scene ends every save writes at once.
    bool writeThrough = false;
};

}  // namespace hexfall
