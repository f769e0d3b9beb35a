/*
 * Turns a board into its stored key and back, with Parse accepting the two forms that Key writes.
 */
#include "server/Board.h"

namespace hexfall::server {

namespace {
constexpr std::string_view DAILY_PREFIX = "daily/";
constexpr std::string_view BEST_KEY = "best";
}  // namespace

std::string Board::Key() const {
    return IsDaily() ? std::string(DAILY_PREFIX) + date.ToString() : std::string(BEST_KEY);
}

std::optional<Board> Board::Parse(std::string_view key) {
    if (key == BEST_KEY) return Best();
    // substr clamps its length, so a key shorter than the prefix simply compares unequal.
    if (key.substr(0, DAILY_PREFIX.size()) != DAILY_PREFIX) return std::nullopt;
    const std::optional<engine::Date> date = engine::Date::Parse(key.substr(DAILY_PREFIX.size()));
    if (!date) return std::nullopt;
    return Daily(*date);
}

}  // namespace hexfall::server
