#pragma once
// The turn's payoff heard: a burst pops, a bubble caught at the bottom edge chimes a step higher
// for every catch of a run, and a new line at the top lands with a soft thud. The events of one
// frame make one sound each, so a group of forty bursts is one pop, not forty. These sounds have
// channels of their own and never cut the hits and the launcher's sounds short.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"
#include "gameplay/CatchPopup.h"

namespace hexfall {

class BubbleGrid;
class GameManager;
class SoundManager;

class PayoffSounds : public engine::Component {
    VELLUM_DEPENDENCIES(PayoffSounds, engine::Component)
public:
    /// Seconds after a catch during which the next one joins its run, as its "+N" does.
    float catchRunTime = CatchPopup::GATHER_TIME;
    /// Semitones the catch chime climbs per catch of a run, and the most it climbs.
    int catchStep = 1;
    int catchStepsMax = 12;

    // --- Collaborators (injected).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    /// Pitch of the chime for the `index`-th catch of a run (0 for the first).
    float CatchPitch(int index) const;
    /// Catches in the current run so far.
    int CatchRun() const { return catchRun; }

    void Start() override;
    void LateUpdate() override;

private:
    hexfall::GameManager* gameManager = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::SoundManager* soundManager = nullptr;
    std::vector<engine::ScopedSubscription> subscriptions;
    int burstsThisFrame = 0;
    int catchesThisFrame = 0;
    bool lineThisFrame = false;
    int catchRun = 0;
    float lastCatchTime = -1.0f;
};

}  // namespace hexfall
