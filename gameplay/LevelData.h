#pragma once
// A level's target-score rule (a data asset the session controller keeps a list of).

#include <cmath>

namespace hexfall {

struct LevelData {
    enum class MATH_RULE { EXP = 0, MULT = 1 };

    MATH_RULE rule = MATH_RULE::MULT;
    int add = 0;
    int baseScore = 0;

    int GetTargetScore(int level) const {
        if (rule == MATH_RULE::MULT) return baseScore * level + add;
        return static_cast<int>(std::exp(static_cast<float>(level))) + add;
    }
};

}  // namespace hexfall
