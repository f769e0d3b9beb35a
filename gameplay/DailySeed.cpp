#include "gameplay/DailySeed.h"

namespace hexfall {

std::uint32_t DailySeed(const engine::Date& date, std::string_view contentVersion) {
    // FNV-1a over the date and the content version, folded to 32 bits: stable everywhere and
    // far apart for neighbouring days.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&hash](std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
    };
    add("hexfall daily ");
    add(date.ToString());
    add(" ");
    add(contentVersion);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace hexfall
