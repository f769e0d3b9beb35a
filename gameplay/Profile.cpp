#include "gameplay/Profile.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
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
    store = ProfileStore::Open(*platform->files, *platform->dataFolder, lastLoad);
}

// The fallback is not copied into a store created later, so a reference taken before Load would
// point at the wrong object.
ProfileData& Profile::Data() {
    return store ? store->data : fallback;
}
const ProfileData& Profile::Data() const {
    return store ? store->data : fallback;
}

// Ok means only that the change is noted, unless writeThrough is set; then it is the result of the
// write itself.
engine::Status Profile::Save() {
    if (!store) return engine::Status::Failure("no data folder");
    dirty = true;
    if (writeThrough) return Flush();
    return engine::Status::Ok();
}

engine::Status Profile::Flush() {
    if (!store) return engine::Status::Failure("no data folder");
    if (!dirty) return engine::Status::Ok();
    dirty = false;
    lastWrite = Clock().PreciseTime();
    engine::Status saved = store->Save();
    if (saved) {
        failedSaves = 0;
        saveNotice.clear();
    } else if (!store->SavesBlocked() && ++failedSaves >= FAILED_SAVES_BEFORE_NOTICE) {
        // Saving turned off at the load has its own notice already.
        saveNotice = "Your progress cannot be saved right now (" +
                     engine::PrintableText(saved.Error(), 120) +
                     "). It is kept while the game runs: free some space or fix the data folder.";
    }
    return saved;
}

void Profile::Update() {
    // In play the end of the turn writes what the turn changed (a turn cut off is played again
    // from the kept run, catching its bubbles again); the timer is for changes outside play.
    if (gameManager && gameManager->State() == GameManager::STATE::PLAYING) return;
    if (dirty && Clock().PreciseTime() - lastWrite >= SAVE_INTERVAL) Flush();
}

void Profile::FlushAtEndOfFrame() {
    // Several requests in one frame share a single pending write.
    if (endOfFrameFlush && GetScene().Routines().IsRunning(endOfFrameFlush)) return;
    endOfFrameFlush = StartRoutine(FlushAtEndOfFrameRoutine());
    // Without a running routine (inactive object) the write cannot wait.
    if (!endOfFrameFlush) Flush();
}

engine::Routine Profile::FlushAtEndOfFrameRoutine() {
    // Waiting lets the other handlers of the same event finish their changes, so one write holds
    // them all.
    co_await engine::EndOfFrame{};
    endOfFrameFlush = {};
    Flush();
}

void Profile::OnApplicationFocus(bool focused) {
    if (!focused) Flush();
}

void Profile::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void Profile::OnDestroy() {
    // Update no longer runs after this, so a later Save from another object has to write at once.
    writeThrough = true;
    Flush();
}

void Profile::ResetReachedHighScore() {
    reachedHighScore = false;
}

void Profile::DebugCleanProfile() {
    if (store) {
        store->CleanProfile();
        // Drops the pending change; otherwise the flush on the way out would write again after the
        // cleaning.
        dirty = false;
    }
    if (platform && platform->application) platform->application->Quit();
}

void Profile::Start() {
    Vellum::IOC::ComponentExtensions::Inject(this);
    if (socialManager) {
        // A leaderboard lost with a damaged store gets the profile's best back.
        onSignedIn = socialManager->OnSignedIn.Subscribe([this] {
            if (socialManager->LocalProgressLost() && Data().highScore > 0)
                socialManager->SubmitScore(Data().highScore, "leaderboard");
        });
    }
    if (!gameManager) return;
    onEndOfTurn = gameManager->OnEndOfTurn.Subscribe([this] { GameManagerOnEndOfTurn(); });
    onBubbleCollected = gameManager->OnBubbleCollected.Subscribe(
        [this](Bubble* b) { GameManagerOnBubbleCollected(b); });
    flushPoints.emplace_back(gameManager->OnGameOver.Subscribe([this] { FlushAtEndOfFrame(); }));
    flushPoints.emplace_back(
        gameManager->OnGameOverEnded.Subscribe([this] { FlushAtEndOfFrame(); }));
    // The session saves the day just before it says the focus went.
    flushPoints.emplace_back(gameManager->OnLostFocus.Subscribe([this] { Flush(); }));
}

void Profile::GameManagerOnBubbleCollected(Bubble*) {
    if (!store) return;
    // Counted here rather than by the store, whose own count writes the file at once.
    ProfileData::CountOne(store->data.bubblesCollected);
    engine::Log::Debug("bubbles collected {0}", store->data.bubblesCollected);
    Save();
}

void Profile::GameManagerOnEndOfTurn() {
    if (!store || !gameManager) return;
    const bool grew = store->data.RaiseHighScore(gameManager->WavesCount());
    if (grew) {
        reachedHighScore = true;
        Save();
    }
    // What the turn changed (its caught bubbles, the best) is written now; a turn that changed
    // nothing of the profile writes nothing.
    FlushAtEndOfFrame();
    if (grew && socialManager) socialManager->SubmitScore(store->data.highScore, "leaderboard");
}

}  // namespace hexfall
