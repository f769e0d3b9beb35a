#pragma once

#include "achievements/Achievement.h"
#include "engine/core/Event.h"

namespace hexfall {

/// Reached when the bubbles collected over all games reach the target.
class CollectBubblesAchievement : public Achievement {
    VELLUM_DEPENDENCIES(CollectBubblesAchievement, Achievement)
public:
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    void GameManagerOnBubbleCollected();

private:
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
