#pragma once
// The install's player key: 64 hexadecimal digits from the system's random source, made on first
// need and kept in its own file of the data folder (never in the profile, never in a log line).
// A leaderboard server knows the player by it.

#include <string>

#include "engine/platform/Result.h"

namespace engine {

class DataFolder;
class FileSystem;

class PlayerKey {
public:
    static constexpr const char* FILE_NAME = "player.key";
    static constexpr std::size_t LENGTH = 64;

    /// The kept key, or a new one written atomically. A damaged key file is set aside (the
    /// player then starts again as a new player) rather than sent as it is.
    static Result<std::string> LoadOrCreate(FileSystem& files, DataFolder& folder);
    /// Whether `text` is a key this game makes.
    static bool IsWellFormed(const std::string& text);
};

}  // namespace engine
