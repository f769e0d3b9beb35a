/*
 * Subscribes to the session's events in Start, so the game manager has to be set before then;
 * without one an error is logged and no handler is attached. A retry starts the counter. Leaving
 * the game stops it, and its average then goes to the session.
 */
#include "debug/AverageFpsLogger.h"

#include "debug/AverageFpsCounter.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "gameplay/GameManager.h"

namespace hexfall {

void AverageFpsLogger::DeclareDependencies(Vellum::IOC::SlotList<AverageFpsLogger>& slots) {
    slots.Property(&AverageFpsLogger::SetGameManager);
}

void AverageFpsLogger::Awake() {
    avgFpsCounter = GetGameObject().GetComponent<hexfall::AverageFpsCounter>();
}

void AverageFpsLogger::Start() {
    if (!gameManager) {
        engine::Log::Error("AverageFpsLogger on \"{0}\" has no GameManager: no game is timed",
                           GetGameObject().Name());
        return;
    }
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] { StartSession(); }));
    subscriptions.emplace_back(
        gameManager->OnLeaveGame.Subscribe([this] { GameManagerOnLeaveGame(); }));
}

// StopSession comes first because it goes through Counter, which looks a missing counter up again
// and logs if there is none. The GetLive check that follows then sees a counter added late, and
// with none nothing is reported.
void AverageFpsLogger::GameManagerOnLeaveGame() {
    StopSession();
    if (hexfall::AverageFpsCounter* counter = avgFpsCounter.GetLive())
        gameManager->ReportAverageFps(counter->AvgFPS());
}

hexfall::AverageFpsCounter* AverageFpsLogger::Counter() {
    // A counter added after this component was created is picked up on first use.
    if (!avgFpsCounter.GetLive())
        avgFpsCounter = GetGameObject().GetComponent<hexfall::AverageFpsCounter>();
    // Read again, as the lookup above may have just filled the handle.
    hexfall::AverageFpsCounter* counter = avgFpsCounter.GetLive();
    if (!counter)
        engine::Log::Error("AverageFpsLogger on \"{0}\" has no AverageFpsCounter",
                           GetGameObject().Name());
    return counter;
}

void AverageFpsLogger::StartSession() {
    if (hexfall::AverageFpsCounter* counter = Counter()) counter->DoStart();
}

void AverageFpsLogger::StopSession() {
    if (hexfall::AverageFpsCounter* counter = Counter()) counter->DoStop();
}

}  // namespace hexfall
