/*
 * Fetches one leaderboard page through one or two requests, sent one after the other. Request
 * resets the page and lists the steps; Poll matches each answer to the front step, sends the next
 * and hands the finished page out once. Both share `steps`, `page` and `stale`, the last marking
 * an answer that belongs to an earlier Request.
 */
#include "app/online/ServerBoards.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/PlayerKey.h"

namespace hexfall {

namespace {

using Json = nlohmann::json;

// The types are tested before get, which would throw on a wrong one. An entry that lacks a field
// gives nullopt, and LinesOf leaves it out.
std::optional<GlobalBoards::Line> LineOf(const Json& entry) {
    if (!entry.is_object() || !entry.contains("rank") || !entry["rank"].is_number_integer() ||
        !entry.contains("name") || !entry["name"].is_string() || !entry.contains("wave") ||
        !entry["wave"].is_number_integer())
        return std::nullopt;
    GlobalBoards::Line line;
    line.rank = entry["rank"].get<long>();
    line.name = entry["name"].get<std::string>();
    line.wave = entry["wave"].get<long>();
    return line;
}

std::vector<GlobalBoards::Line> LinesOf(const Json& entries) {
    std::vector<GlobalBoards::Line> lines;
    if (!entries.is_array()) return lines;
    for (const Json& entry : entries)
        if (std::optional<GlobalBoards::Line> line = LineOf(entry)) lines.push_back(*line);
    return lines;
}

}  // namespace

ServerBoards::ServerBoards(std::string server, engine::FileSystem& files,
                           const std::filesystem::path& dataRoot,
                           std::function<engine::Date()> today)
    : files(files), folder(files, dataRoot), http(std::move(server)), today(std::move(today)) {}

void ServerBoards::Request(View asked) {
    view = asked;
    // The date is read once here, so both steps ask for the same day even across midnight.
    board = view == View::TODAY ? "daily/" + today().ToString() : "best";
    page = Page();
    ready.reset();
    // MINE comes first so that the player's rank is known when the top lines arrive. For AROUND_ME
    // its answer brings the neighbours too.
    steps = view == View::AROUND_ME ? std::vector<Step>{Step::MINE}
                                    : std::vector<Step>{Step::MINE, Step::TOP};
    if (key.empty()) {
        engine::Result<std::string> made = engine::PlayerKey::LoadOrCreate(files, folder);
        if (made) key = std::move(made).Value();
    }
    // Without a key there is no line of the player's to ask for.
    if (key.empty()) steps.erase(steps.begin());
    if (http.Busy())
        stale = true;
    else
        SendNext();
}

std::optional<GlobalBoards::Page> ServerBoards::Poll() {
    if (std::optional<engine::HttpAnswer> answer = http.Poll()) {
        // This answer is for the earlier view: it is dropped with `steps` untouched, and the new
        // first step goes out below.
        if (stale) {
            stale = false;
        } else if (!steps.empty()) {
            const Step step = steps.front();
            steps.erase(steps.begin());
            // A failure gives up the remaining steps, so the page goes out at once with its error.
            if (!Take(*answer, step)) steps.clear();
            if (steps.empty()) ready = std::move(page);
        }
        if (!steps.empty() && !ready) SendNext();
    }
    std::optional<Page> out = std::move(ready);
    // A moved-from optional still holds a value; without the reset each later Poll would hand out
    // a page again.
    ready.reset();
    return out;
}

// The front step stays listed until its answer comes, as Poll reads from it what was asked.
void ServerBoards::SendNext() {
    if (steps.empty()) return;
    engine::HttpRequest request;
    request.method = engine::HttpMethod::GET;
    if (steps.front() == Step::MINE) {
        request.target = "/v1/boards/" + board + "/me";
        request.bearer = key;
    } else {
        request.target = fmt::format("/v1/boards/{0}?limit={1}", board, TOP_LINES);
    }
    http.Send(std::move(request));
}

bool ServerBoards::Take(const engine::HttpAnswer& answer, Step step) {
    if (answer.status != 200) {
        page.error = answer.status ? fmt::format("HTTP {0}", answer.status) : answer.error;
        return false;
    }
    const Json body = Json::parse(answer.body, nullptr, false);
    if (!body.is_object()) {
        page.error = "the answer is not a board";
        return false;
    }
    if (body.contains("count") && body["count"].is_number_integer())
        page.count = body["count"].get<long>();
    if (step == Step::MINE) {
        if (body.contains("me")) page.mine = LineOf(body["me"]);
        if (page.mine) page.mine->mine = true;
        if (view == View::AROUND_ME && body.contains("around")) page.lines = LinesOf(body["around"]);
    } else if (body.contains("entries")) {
        page.lines = LinesOf(body["entries"]);
    }
    // In the TOP step page.mine comes from the earlier MINE answer; when it is empty no line is
    // marked.
    for (Line& line : page.lines) line.mine = page.mine && line.rank == page.mine->rank;
    return true;
}

}  // namespace hexfall
