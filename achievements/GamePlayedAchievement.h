#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached when the game-over sequence of the target's game ends.
class GamePlayedAchievement : public Achievement {
    VELLUM_DEPENDENCIES(GamePlayedAchievement, Achievement)
public:
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnGameOverEnded();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
