#pragma once
// The seed of the daily challenge: every player gets the same field and draws on a date, and a
// change of the game's content (tuning, themes, achievements) starts a new series of seeds
// rather than an unfair day. The game and the leaderboard server compute it the same way.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Date.h"

namespace hexfall {

std::uint32_t DailySeed(const engine::Date& date, std::string_view contentVersion);

}  // namespace hexfall
