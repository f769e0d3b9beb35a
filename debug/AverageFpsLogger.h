#pragma once
// Times the frame rate of one game: starts the AverageFpsCounter on the same object when a game
// starts and stops it when the player leaves after a game over, so the game's average can go
// with the end-of-game analytics event.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hexfall {

class AverageFpsCounter;

class AverageFpsLogger : public engine::Component {
public:
    /// The counter on the same object, found when created; null when the object has none.
    hexfall::AverageFpsCounter* AverageFpsCounter() const { return avgFpsCounter.GetLive(); }

    void Awake() override;
    void StartSession();
    void StopSession();

private:
    hexfall::AverageFpsCounter* Counter();

    engine::Handle<hexfall::AverageFpsCounter> avgFpsCounter;
};

}  // namespace hexfall
