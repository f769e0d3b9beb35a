#pragma once
// A light shake of the camera when a big group bursts at once: the bursts of one frame are
// counted, and from `minBubbles` on the camera gives a short kick whose reach grows with the
// group, up to a cap. Small bursts stay still, and a running endless tremor (the armed booster)
// is never cut short.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"
#include "gameplay/CameraScreenShaker.h"

namespace hexfall {

class GameManager;

class BurstShake : public engine::Component {
    VELLUM_DEPENDENCIES(BurstShake, engine::Component)
public:
    // --- Tuning.
    /// Bubbles burst in one frame from which the camera shakes.
    int minBubbles = 6;
    /// World units: reach of the kick at `minBubbles`, and what each further bubble adds.
    float baseMove = 0.05f;
    float movePerBubble = 0.005f;
    /// World units: the reach never goes past this.
    float maxMove = 0.1f;
    /// Steps of the kick and seconds per step.
    int shakeCount = 4;
    float shakeInterval = 0.035f;

    // --- Collaborators (injected).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    CameraScreenShaker* ScreenShake() const { return screenShake; }
    void SetScreenShake(CameraScreenShaker* value) { screenShake = value; }

    /// The kick for `bursts` bubbles in one frame; a `shakeCount` of 0 means no shake.
    CameraScreenShaker::ShakeParameters ShakeFor(int bursts) const;
    /// Bursts counted so far in this frame.
    int BurstsThisFrame() const { return burstsThisFrame; }

    void Start() override;
    void LateUpdate() override;

private:
    hexfall::GameManager* gameManager = nullptr;
    CameraScreenShaker* screenShake = nullptr;
    int burstsThisFrame = 0;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
