#pragma once
// The leaderboard server's boards for the leaderboard screen, read over HTTP on a client of its
// own (so a score being played back at the server never holds a board up): a view is the
// player's line (under the install's player key) and then the top of the board, or the lines
// around the player's.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Date.h"
#include "engine/platform/HttpClient.h"
#include "services/social/GlobalBoards.h"

namespace hexfall {

class ServerBoards : public GlobalBoards {
public:
    /// Lines at the top of the today and all-time views.
    static constexpr int TOP_LINES = 10;

    /// `server` as --server takes it; `today` the UTC date of today's daily board (read from the
    /// device's clock, never the run's recorded one: reading boards is not part of a game).
    /// `files` must outlive this.
    ServerBoards(std::string server, engine::FileSystem& files,
                 const std::filesystem::path& dataRoot, std::function<engine::Date()> today);

    void Request(View view) override;
    std::optional<Page> Poll() override;

private:
    enum class Step { MINE, TOP };
    void SendNext();
    /// False when the view cannot go on (the page then says why).
    bool Take(const engine::HttpAnswer& answer, Step step);

    engine::FileSystem& files;
    engine::DataFolder folder;
    engine::HttpClient http;
    std::function<engine::Date()> today;
    std::string key;
    std::string board;
    View view = View::ALL_TIME;
    std::vector<Step> steps;
    Page page;
    std::optional<Page> ready;
    /// The request under way belongs to a view asked for before the last one.
    bool stale = false;
};

}  // namespace hexfall
