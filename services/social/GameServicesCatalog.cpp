/*
 * Reads leaderboard and achievement lists from a JSON asset and finds the title to show for an id.
 * Parse checks the whole asset and yields either a complete catalog or the first error; TitleOf
 * then searches one of the lists.
 */
#include "services/social/GameServicesCatalog.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace hexfall {

namespace {

engine::Status ParseEntries(const nlohmann::json& asset, const char* key,
                            std::vector<GameServicesCatalog::Entry>& out) {
    // A missing list is allowed and leaves out empty. The check must come first, because
    // operator[] on a const json object requires the key to exist.
    if (!asset.contains(key)) return engine::Status::Ok();
    const nlohmann::json& list = asset[key];
    if (!list.is_array()) return engine::Status::Failure(fmt::format("\"{0}\" is not a list", key));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        // The order matters: each test makes the next one valid, down to get_ref, which needs a
        // string. A third achievement without an id reports achievements[2].
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
            item["id"].get_ref<const std::string&>().empty())
            return engine::Status::Failure(fmt::format("{0}[{1}] has no \"id\" text", key, i));
        GameServicesCatalog::Entry entry;
        entry.id = item["id"].get<std::string>();
        if (item.contains("title")) {
            if (!item["title"].is_string())
                return engine::Status::Failure(
                    fmt::format("{0}[{1}]: \"title\" is not a text", key, i));
            entry.title = item["title"].get<std::string>();
        }
        // Duplicate ids are kept. Entries added before a later failure stay in out, but Parse then
        // drops the whole catalog.
        out.push_back(std::move(entry));
    }
    return engine::Status::Ok();
}

}  // namespace

engine::Result<GameServicesCatalog> GameServicesCatalog::Parse(const nlohmann::json& asset) {
    using R = engine::Result<GameServicesCatalog>;
    if (!asset.is_object()) return R::Failure("the asset is not an object");
    GameServicesCatalog catalog;
    if (engine::Status s = ParseEntries(asset, "leaderboards", catalog.leaderboards); !s)
        return R::Failure(s.Error());
    if (engine::Status s = ParseEntries(asset, "achievements", catalog.achievements); !s)
        return R::Failure(s.Error());
    return R::Ok(std::move(catalog));
}

// The first entry with the id decides, even when its title is empty; an empty title or an unknown
// id gives back the id itself.
std::string GameServicesCatalog::TitleOf(const std::vector<Entry>& entries, const std::string& id) {
    for (const Entry& entry : entries) {
        if (entry.id == id) return entry.title.empty() ? id : entry.title;
    }
    return id;
}

}  // namespace hexfall
