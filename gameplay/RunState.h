#pragma once
// The run in play as one record: the session's counters, the booster's gauge, the launcher's
// ball, the field (its bubbles and turn state) and the game's draws. The session puts it
// together from the parts that play the run (GameManager::Run) and hands a kept one back to
// them (GameManager::ContinueRun); the kept run's file, the replay's fingerprint and the bot
// read this record instead of asking each of those parts.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hexfall {

/// One occupied cell of the field.
struct RunCell {
    /// The bubble's cell number.
    int index = 0;
    engine::Color color;
    int resistance = 0;
    int initialResistance = 0;
    int weight = 1;
    bool multiplier = false;
    /// Place in the field's container: a ray cast hits the same surface to the last bit.
    engine::Vec2 position;
    // Not kept in a file: a resumed field lays each bubble out afresh in the cell `index`.
    /// Place in the field's list of cells.
    int slot = 0;
    /// The bubble's Bubble::STATE.
    int state = 0;
    /// Where the bubble is in the world now.
    engine::Vec3 worldPosition;
    bool operator==(const RunCell&) const = default;
};

struct RunState {
    // The session.
    int wavesCount = 1;
    /// Balls of the coming volley, the booster's doubling included.
    int ballsLaunchCount = 1;
    bool boosterActivated = false;
    bool reviveUsed = false;
    // The booster's gauge.
    int boosterScore = 0;
    int boosterPrevScore = 0;
    /// The ball the launcher holds.
    engine::Color launcherColor;
    // The field.
    int rows = 0;
    int columns = 0;
    /// Length of the field's list of cells, the empty ones included.
    int cellCount = 0;
    /// The occupied cells, in the order of the field's list.
    std::vector<RunCell> cells;
    /// The field's turn state: row shift, turns since the last inserted line.
    bool pairCheck = true;
    int endOfTurnCount = 0;
    /// Height the field's container slides to, one pitch lower per inserted line.
    float fieldOffset = 0.0f;
    /// Where the container is now (mid-slide it is not at fieldOffset yet); none without one.
    std::optional<engine::Vec3> fieldPosition;
    /// The launcher's weighted list of the last field that had bubbles.
    std::vector<engine::Color> lastAvailableColors;
    /// Palette places of the colours met in this game, so that none is announced as new twice.
    std::vector<int> colorsMet;
    /// The gameplay stream's generator state.
    std::string randomState;
    bool operator==(const RunState&) const = default;
};

}  // namespace hexfall
