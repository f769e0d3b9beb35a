#pragma once
// Difficulty tuning read by the grid generator. The scene loads the values in use from
// assets/Tuning/balance.json; these are the values before it does.

#include <vector>

#include "engine/core/Component.h"

namespace hexfall {

class GameBalance : public engine::Component {
public:
    float startValue = 0.9f;
    float minValue = 0.3f;
    float retryFactor = 0.5f;
    float degressiveFactor = 0.99f;
    float firstDegressiveLevel = 20.0f;
    /// Indexed by number of colours - 1.
    std::vector<float> valueMultiplier;
};

}  // namespace hexfall
