#pragma once
// A fingerprint of the field as it stands: every cell (its bubble's colour, numbers, weight,
// kind, state and place) and the grid's turn state. Two runs that reach the same field give the
// same value; reading it changes nothing, so a replay can take it at every end of turn.

#include <cstdint>

namespace hexfall {

class BubbleGrid;

std::uint64_t FieldHash(const BubbleGrid& grid);

}  // namespace hexfall
