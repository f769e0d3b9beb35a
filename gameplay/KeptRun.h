#pragma once
// The file a run is kept in, to go on exactly where it stopped after the game was closed or
// killed: the parts of the run's record (RunState) a resumed run needs, as JSON with a format
// name, a version and a checksum of the rest. Reals are kept as their bits, so a resumed run
// computes with the very values the interrupted one had.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/RunState.h"

namespace hexfall {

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

    static std::string Encode(const RunState& run);
    /// Empty, with the reason in `error`, for anything but a whole file of either version. Cells
    /// come back alive, in the slot of their index; files written before colours met were kept
    /// have none (the field's colours count as met then).
    static std::optional<RunState> Decode(std::string_view bytes, std::string& error);
};

}  // namespace hexfall
