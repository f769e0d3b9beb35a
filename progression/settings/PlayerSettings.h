#pragma once
// What a player sets for themselves, beside the profile (whose shape is fixed): the music and
// effect volumes, the screen shake, the shape marks on every theme, the booster's side, the
// language and online scores. The file is JSON of a fixed shape with a format number; a file
// with an unknown member, a value out of range or a wrong type is damaged as a whole, never half
// applied. The online members came later: a file without them reads with their defaults.

#include <optional>
#include <string>
#include <string_view>

namespace hexfall {

enum class BoosterSide { LEFT, RIGHT };

struct PlayerSettings {
    static constexpr int FORMAT = 1;
    static constexpr const char* FILE_NAME = "settings.json";

    /// 0..1, multiplied with the sound switch of the profile (which mutes everything).
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool screenShake = true;
    /// Shape marks on the bubbles of every theme, not only the colour-blind one.
    bool shapeMarks = false;
    BoosterSide boosterSide = BoosterSide::LEFT;
    /// A language code of the game's tables ("en", "fr", ...); empty: follow the system.
    std::string language;
    /// Sends finished dailies and new bests to the leaderboard server and shows its boards,
    /// when there is a server address (--server, `server` below, or the build's own).
    bool onlineScores = true;
    /// The leaderboard server's address ("http(s)://host[:port]"); empty: --server or the
    /// build's. Set in the file by hand: a phone has no good place to type an address.
    std::string server;

    bool operator==(const PlayerSettings&) const = default;

    std::string Encode() const;
    /// The settings in `text`, or nothing with the reason in `error`.
    static std::optional<PlayerSettings> Decode(std::string_view text, std::string& error);
};

}  // namespace hexfall
