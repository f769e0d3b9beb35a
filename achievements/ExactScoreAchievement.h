#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached by a game that ends at exactly the target's wave, not one past it.
class ExactScoreAchievement : public Achievement {
    VELLUM_DEPENDENCIES(ExactScoreAchievement, Achievement)
public:
    int CurrentScore() const override;
    /// "wave 20 exactly · best 28": a best past the target is no progress toward it.
    std::string ProgressLabel() const override;
    /// "exactly 33": the card has no room for the best too (its popup shows both).
    std::string ShortProgressLabel() const override;
    /// No bar to fill: ending at the wave is done or not.
    float ProgressFill() const override { return 0.0f; }
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnGameOverEnded();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
