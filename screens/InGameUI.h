#pragma once
// The play screen's own layer: the wave counter (this game's score) with its pulse at every end
// of turn, the pause button (Escape on a keyboard), the top and bottom bands stretched once to
// the camera's framing, and the new-best banner the first time a game passes the saved best.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace hexfall {

class BubbleGrid;
class CameraScaleManager;
class GameManager;
class Launcher;

class InGameUI : public engine::Component {
    VELLUM_DEPENDENCIES(InGameUI, engine::Component)

public:
    static constexpr const char* IS_SHOWN = "isShown";
    /// Seconds the new-best banner stays up.
    static constexpr float NEW_BEST_TIME = 3.0f;

    engine::ui::Text* wavesCountText = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::ui::RectTransform* upBgContainer = nullptr;
    engine::ui::RectTransform* bottomBgContainer = nullptr;
    engine::Animator* pauseButtonAnimator = nullptr;
    engine::ParticleSystem* vfxNewBest = nullptr;
    engine::Animator* newBestAnimator = nullptr;
    /// Height of the canvas's reference resolution the bands are laid out in.
    float referenceHeight = 1920.0f;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* v) { launcher = v; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* v) { bubbleGrid = v; }
    hexfall::CameraScaleManager* CameraScaleManager() const { return cameraScaleManager; }
    void SetCameraScaleManager(hexfall::CameraScaleManager* v) { cameraScaleManager = v; }

    void SetWavesCountText();
    void UpdateTopAndBottomSizes();
    void NewBest();
    bool HasBestScore() const { return hasBestScore; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRetry();
    void OnEndOfTurn();
    void PausePressed();
    void SetPauseShown(bool shown);
    engine::Routine NewBestRoutine();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::Launcher* launcher = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::CameraScaleManager* cameraScaleManager = nullptr;

    engine::Animator* an = nullptr;
    bool sizeUpdated = false;
    bool hasBestScore = false;
    int bestAtStart = 0;
    engine::RoutineHandle newBestRoutine;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
