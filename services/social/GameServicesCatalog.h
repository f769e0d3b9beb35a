#pragma once
// The leaderboards and achievements the local game-services stand-in knows, with the titles its
// screens show: its own configuration, as a real service has its console. It is read from the
// same data asset as the social manager's name table ("Services/game_services").

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace hexfall {

struct GameServicesCatalog {
    struct Entry {
        std::string id;     ///< the identifier at the service
        std::string title;  ///< shown on the service's screens
    };

    std::vector<Entry> leaderboards;
    std::vector<Entry> achievements;

    /// Reads the "leaderboards" and "achievements" lists of the asset; either may be absent.
    static engine::Result<GameServicesCatalog> Parse(const nlohmann::json& asset);
    /// The title of an identifier, or the identifier itself when it has none.
    static std::string TitleOf(const std::vector<Entry>& entries, const std::string& id);
};

}  // namespace hexfall
