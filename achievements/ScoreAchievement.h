#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached during play at the end of the turn whose waves count reaches the target.
class ScoreAchievement : public Achievement {
    VELLUM_DEPENDENCIES(ScoreAchievement, Achievement)
public:
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnEndOfTurn();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
