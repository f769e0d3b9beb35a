#pragma once
// Small value types of the field: colour draws, colour steps by wave, preset fields.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace hexfall {

/// A colour with its draw weight: the result of the colour draw, handed to Bubble::Init.
struct BubbleWeight {
    engine::Color color;
    int weight = 0;
};

/// From wave `lineIndex` on, `colorsCount` colours are in play.
struct ColorStep {
    int lineIndex = 0;
    int colorsCount = 0;
};

/// One preset cell.
struct BubbleData {
    engine::Color color;
    int resistance = 0;
};

/// A preset field: one entry per cell index, empty for a cell without bubble.
struct GridData {
    int rows = 0;
    int columns = 0;
    std::vector<std::optional<BubbleData>> bubbles;
};

}  // namespace hexfall
