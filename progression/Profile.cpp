/*
 * Connects the game's events to the ProfileStore that holds the record. Awake loads the store;
 * Start then has the managers injected and subscribes, so collected bubbles and ended turns reach
 * the store through the two handlers. Without a store, Data() gives an in-memory record and Save()
 * fails.
 */
#include "progression/Profile.h"

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/GameManager.h"
#include "services/social/SocialManager.h"

namespace hexfall {

void Profile::DeclareDependencies(Vellum::IOC::SlotList<Profile>& slots) {
    slots.Property(&Profile::SetGameManager);
    slots.Property(&Profile::SetSocialManager);
}

void Profile::Awake() {
    Load();
}

void Profile::Load() {
    if (!platform || !platform->files || !platform->dataFolder) {
        engine::Log::Warning("profile has no data folder; progress is not saved");
        return;
    }
    // A second call replaces the store, so references taken from Data() before it no longer hold.
    store = std::make_unique<ProfileStore>(*platform->files, *platform->dataFolder);
    lastLoad = store->Load();
}

ProfileData& Profile::Data() {
    return store ? store->data : fallback;
}
const ProfileData& Profile::Data() const {
    return store ? store->data : fallback;
}

engine::Status Profile::Save() {
    if (!store) return engine::Status::Failure("no data folder");
    return store->Save();
}

void Profile::ResetReachedHighScore() {
    if (store) store->ResetReachedHighScore();
}

void Profile::DebugCleanProfile() {
    if (store) store->CleanProfile();
    if (platform && platform->application) platform->application->Quit();
}

void Profile::Start() {
    // Injection fills gameManager through its setter, so it must come before the check.
    Vellum::IOC::ComponentExtensions::Inject(this);
    if (!gameManager) return;
    onEndOfTurn = gameManager->OnEndOfTurn.Subscribe([this] { GameManagerOnEndOfTurn(); });
    onBubbleCollected = gameManager->OnBubbleCollected.Subscribe(
        [this](Bubble* b) { GameManagerOnBubbleCollected(b); });
}

void Profile::GameManagerOnBubbleCollected(Bubble*) {
    if (store) store->BubbleCollected();
}

void Profile::GameManagerOnEndOfTurn() {
    if (!store || !gameManager) return;
    // EndOfTurn stands first in the condition so that the store handles the turn even without a
    // social manager; the score is submitted only when it returns true.
    if (store->EndOfTurn(gameManager->WavesCount()) && socialManager)
        socialManager->SubmitScore(store->data.highScore, "leaderboard");
}

}  // namespace hexfall
