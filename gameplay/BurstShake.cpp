/*
 * Adds up the OnBubbleDestroyed events of a frame and turns the total into at most one camera kick
 * in LateUpdate. ShakeFor holds the size rule and changes no state. The kick reaches the shaker
 * through its public shakeParams, so these are written right before the start.
 */
#include "gameplay/BurstShake.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/GameManager.h"

namespace hexfall {

void BurstShake::DeclareDependencies(Vellum::IOC::SlotList<BurstShake>& slots) {
    slots.Property(&BurstShake::SetGameManager);
    slots.Property(&BurstShake::SetScreenShake);
}

void BurstShake::Start() {
    if (!Vellum::IOC::RequireLinks(
            *this, {{"GameManager", gameManager}, {"CameraScreenShaker", screenShake}}))
        return;
    subscriptions.emplace_back(
        gameManager->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++burstsThisFrame; }));
}

CameraScreenShaker::ShakeParameters BurstShake::ShakeFor(int bursts) const {
    CameraScreenShaker::ShakeParameters kick;
    kick.shakeInterval = shakeInterval;
    // A minBubbles of 0 or less turns the shake off: shakeCount stays 0, which LateUpdate takes as
    // nothing to do.
    if (bursts < minBubbles || minBubbles <= 0) return kick;
    // With the default tuning 10 bursts give 0.05 + 0.005 * 4 = 0.07, and 16 reach the cap of 0.1.
    kick.maxMove =
        std::min(baseMove + movePerBubble * static_cast<float>(bursts - minBubbles), maxMove);
    kick.shakeCount = shakeCount;
    return kick;
}

void BurstShake::LateUpdate() {
    // A turn bursts its whole group inside one frame's routines, before this runs.
    const int bursts = burstsThisFrame;
    // Cleared before the returns below, so a burst too small for a kick does not add to the next
    // frame's.
    burstsThisFrame = 0;
    const CameraScreenShaker::ShakeParameters kick = ShakeFor(bursts);
    if (kick.shakeCount <= 0) return;
    if (screenShake->IsShaking() && screenShake->shakeParams.shakeCount < 0) return;
    engine::Log::Debug("big burst {0}: shake {1}", bursts, kick.maxMove);
    screenShake->shakeParams = kick;
    screenShake->StartScreenShake();
}

}  // namespace hexfall
