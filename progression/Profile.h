#pragma once
// The one component that owns the player's lasting progress. It loads the save file when it is
// created, before any first-frame step, so every component may read the record from then on;
// writers change the record in place and call Save() right after.

#include <memory>
#include <string>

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
    engine::Status Save();
    bool ReachedHighScore() const { return store && store->ReachedHighScore(); }
    void ResetReachedHighScore();
    /// Replaces the record with a default one, saves it and asks the application to quit.
    void DebugCleanProfile();
    /// How the last load went (tests and the log read it).
    const ProfileStore::LoadResult& LastLoad() const { return lastLoad; }
    /// A short text for the player when the save was damaged or cannot be written (the home
    /// screen shows it); empty when nothing happened.
    const std::string& LoadNotice() const { return lastLoad.notice; }

    void GameManagerOnBubbleCollected(Bubble* b);
    void GameManagerOnEndOfTurn();

    void Awake() override;
    void Start() override;

private:
    hexfall::GameManager* gameManager = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    std::unique_ptr<ProfileStore> store;
    ProfileData fallback;  // the record while there is no store (no platform given)
    ProfileStore::LoadResult lastLoad;
    engine::ScopedSubscription onEndOfTurn;
    engine::ScopedSubscription onBubbleCollected;
};

}  // namespace hexfall
