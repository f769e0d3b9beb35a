#pragma once
// The boards of the leaderboard server: the daily board of a date ("daily/2027-01-05": each
// player's first verified attempt of that day's challenge) and the all-time best ("best": each
// player's highest verified wave).

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Date.h"

namespace hexfall::server {

struct Board {
    enum class Kind { DAILY, BEST };
    Kind kind = Kind::BEST;
    /// The daily's date; unused for the best board.
    engine::Date date;

    /// "daily/YYYY-MM-DD" or "best": the name stored with each score.
    std::string Key() const;
    bool IsDaily() const { return kind == Kind::DAILY; }
    /// A board from its key; nothing for any other text.
    static std::optional<Board> Parse(std::string_view key);
    static Board Daily(const engine::Date& date) { return {Kind::DAILY, date}; }
    static Board Best() { return {}; }
};

}  // namespace hexfall::server
