#pragma once
// What a run needs to go on exactly where it stopped after the game was closed or killed, and
// its file format: JSON with a format name, a version and a checksum of the rest. Reals are kept
// as their bits, so a resumed run computes with the very values the interrupted one had.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hexfall {

struct KeptCell {
    int index = 0;
    engine::Color color;
    int resistance = 0;
    int initialResistance = 0;
    int weight = 1;
    bool multiplier = false;
    /// Place in the field's container: a ray cast hits the same surface to the last bit.
    engine::Vec2 position;
    bool operator==(const KeptCell&) const = default;
};

struct KeptRun {
    static constexpr const char* FORMAT = "hexfall-kept-run";
    static constexpr int VERSION = 2;  ///< version 1 files still read

    // What a real run can reach, for any tuning the game accepts; a file past these was not
    // written by the game, and is refused rather than played (a huge weight or wave count
    // would never end a turn).
    static constexpr int MAX_CELLS = 40 * 20;  ///< the largest field (rows by columns)
    static constexpr int MAX_WAVES = 1'000'000;
    static constexpr int MAX_NUMBER = 1'000'000'000;  ///< a bubble's number
    static constexpr int MAX_WEIGHT = 1000;           ///< a colour weight (base or neighbour)
    static constexpr int MAX_START_BALLS = 1000;      ///< plus one ball a wave at most
    static constexpr int MAX_BOOSTER_SCORE = 100'000'000;
    static constexpr int MAX_TURNS_PER_LINE = 100;
    static constexpr int MAX_COLORS = 64;
    /// The launcher's weighted list: each bubble's colour once for each row down to it.
    static constexpr int MAX_AVAILABLE_COLORS = 20 * (40 * 41 / 2);
    static constexpr float MAX_DISTANCE = 1.0e7f;  ///< a place or the field's slide

    std::vector<KeptCell> cells;
    int wavesCount = 1;
    int ballsLaunchCount = 1;
    int boosterScore = 0;
    int boosterPrevScore = 0;
    bool reviveUsed = false;
    engine::Color launcherColor;
    /// The field's turn state: row shift, turns since the last inserted line.
    bool pairCheck = true;
    int endOfTurnCount = 0;
    /// Height the field's container slides to, one pitch lower per inserted line.
    float fieldOffset = 0.0f;
    std::vector<engine::Color> lastAvailableColors;
    /// Palette places of the colours met in this game, so that none is announced as new twice.
    /// Files written before it was kept have none: the field's colours count as met then.
    std::vector<int> colorsMet;
    std::string randomState;
    bool operator==(const KeptRun&) const = default;

    std::string Encode() const;
    /// Empty, with the reason in `error`, for anything but a whole file of this version.
    static std::optional<KeptRun> Decode(std::string_view bytes, std::string& error);
};

}  // namespace hexfall
