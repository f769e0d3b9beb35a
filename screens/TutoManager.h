#pragma once
// Decides when each hint of the tutorial shows: the start hint in every game, the colour hint at
// the first new colour of a game, and once per player the hint about hitting other colours,
// after the first such hit at or after a given wave.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"

namespace Vellum {
class Delayable;
}

namespace hexfall {

class BubbleGrid;
class GameManager;
class Profile;
class TutoUI;

class TutoManager : public engine::Component {
    VELLUM_DEPENDENCIES(TutoManager, engine::Component)

public:
    static constexpr float START_DELAY = 2.5f;
    static constexpr float WRONG_COLOR_DELAY = 0.5f;

    TutoUI* startTuto = nullptr;
    TutoUI* colorMatchingTuto = nullptr;
    TutoUI* notMatchingColorTuto = nullptr;
    int notMatchingColorWaveCount = 10;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* v) { bubbleGrid = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnRetry();
    void OnNewColorAdded();
    void OnBubbleHit(bool bySameColor);
    void OnEndOfTurn();
    void OnGameOverOrHome();
    void HideAll();
    /// A new one-shot helper on this object, remembered so a game over can cancel it.
    void After(float seconds, std::function<void()> action, const char* what);
    void CancelPending();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::Profile* profile = nullptr;
    bool firstColorAdded = true;
    bool hitWrongColor = false;
    std::vector<engine::Handle<Vellum::Delayable>> pending;
    engine::ScopedSubscription onNewColorAdded;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
