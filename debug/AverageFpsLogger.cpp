/*
 * Passes the start and stop of a session on to the frame counter of the same object. The counter
 * is held by a handle filled at creation and looked up again when it is not live; without one, a
 * call logs an error and does nothing else.
 */
#include "debug/AverageFpsLogger.h"

#include "debug/AverageFpsCounter.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace hexfall {

void AverageFpsLogger::Awake() {
    avgFpsCounter = GetGameObject().GetComponent<hexfall::AverageFpsCounter>();
}

hexfall::AverageFpsCounter* AverageFpsLogger::Counter() {
    // A counter added after this component was created is picked up on first use.
    if (!avgFpsCounter.GetLive())
        avgFpsCounter = GetGameObject().GetComponent<hexfall::AverageFpsCounter>();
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
