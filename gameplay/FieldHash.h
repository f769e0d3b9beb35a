#pragma once
// A fingerprint of the field in a run's record: every cell (its bubble's colour, numbers,
// weight, kind, state and place) and the grid's turn state. Two runs that reach the same field
// give the same value; taking the record changes nothing, so a replay can take it at every end
// of turn.

#include <cstdint>

namespace hexfall {

struct RunState;

std::uint64_t FieldHash(const RunState& run);

}  // namespace hexfall
