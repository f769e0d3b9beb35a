#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached when the days played in a row reach the target.
class ConsecutiveDaysAchievement : public Achievement {
    VELLUM_DEPENDENCIES(ConsecutiveDaysAchievement, Achievement)
public:
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnConsecutiveDaysUpdated();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
