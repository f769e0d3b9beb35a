#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached by a game that ends at exactly the target's wave, not one past it.
class ExactScoreAchievement : public Achievement {
    VELLUM_DEPENDENCIES(ExactScoreAchievement, Achievement)
public:
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnGameOverEnded();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
