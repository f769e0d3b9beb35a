/*
 * Collects game events during the frame and turns them into sounds in LateUpdate. The handlers
 * from Start just count or set a flag; LateUpdate takes and clears those values, picks the sounds,
 * and carries the catch run over from frame to frame through catchRun and lastCatchTime.
 */
#include "gameplay/PayoffSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/FrameClock.h"
#include "engine/log/Log.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void PayoffSounds::DeclareDependencies(Vellum::IOC::SlotList<PayoffSounds>& slots) {
    slots.Property(&PayoffSounds::SetGameManager);
    slots.Property(&PayoffSounds::SetBubbleGrid);
    slots.Property(&PayoffSounds::SetSoundManager);
}

void PayoffSounds::Start() {
    // The grid is optional: without it an inserted line makes no sound of its own.
    if (!Vellum::IOC::RequireLinks(
            *this, {{"GameManager", gameManager}, {"SoundManager", soundManager}}))
        return;
    subscriptions.emplace_back(
        gameManager->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++burstsThisFrame; }));
    subscriptions.emplace_back(
        gameManager->OnBubbleCollected.Subscribe([this](Bubble*) { ++catchesThisFrame; }));
    if (bubbleGrid)
        subscriptions.emplace_back(
            bubbleGrid->OnLineInserted.Subscribe([this] { lineThisFrame = true; }));
}

float PayoffSounds::CatchPitch(int index) const {
    // With the default settings, index 0 gives pitch 1, index 12 gives 2, an octave up, and index
    // 20 is held at 12 steps and also gives 2.
    const int steps = std::clamp(index * catchStep, 0, catchStepsMax);
    return std::pow(2.0f, static_cast<float>(steps) / 12.0f);
}

void PayoffSounds::LateUpdate() {
    // Reading and clearing in one step keeps an event from sounding again next frame.
    const int bursts = std::exchange(burstsThisFrame, 0);
    const int catches = std::exchange(catchesThisFrame, 0);
    const bool line = std::exchange(lineThisFrame, false);
    if (bursts > 0)
        soundManager->PlayRandomSound(soundManager->DestroyBubble(), SoundManager::PAYOFF_CHANNEL);
    else if (line)
        soundManager->PlaySound(soundManager->UiNewLine(), SoundManager::PAYOFF_CHANNEL);
    if (catches > 0) {
        const float now = Clock().Time();
        // The gap is measured from the latest catch, so a run lasts as long as no single gap
        // exceeds catchRunTime. The negative start value means no catch yet.
        const bool joins = lastCatchTime >= 0.0f && now - lastCatchTime <= catchRunTime;
        const int first = joins ? catchRun : 0;
        // Three earlier catches joined by four in this frame make a run of 7, and the chime uses
        // index 6, a pitch of about 1.41.
        catchRun = first + catches;
        lastCatchTime = now;
        // A frame of several catches sounds the highest of them.
        soundManager->PlayRandomSound(soundManager->PickUpBall(), SoundManager::CATCH_CHANNEL,
                                      false, CatchPitch(catchRun - 1));
    }
}

}  // namespace hexfall
