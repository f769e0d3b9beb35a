/*
 * Answers the leaderboard's HTTP requests by joining the rate limiters, the replay checks, the
 * verification queue and the score store. Each request passes the pre-routing handler first, then
 * its route, and refusals leave as JSON with an "error" text. A submission goes through the cheap
 * checks before the costly playback, and its HTTP thread waits for the worker's result. The
 * constructor registers the routes; after that Bind has to succeed before Listen is called, and
 * Stop ends the listening. Players are known to the store by the hash of their key, not by the key
 * itself.
 */
#include "server/LeaderboardServer.h"

#include <httplib.h>
#include <sha2.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/replay/ReplayFile.h"
#include "server/Players.h"
#include "server/ScoreStore.h"

namespace hexfall::server {

namespace {

using nlohmann::json;

/// Lines of a board page at most, and the players shown above and below one's own line.
constexpr long MAX_PAGE = 100;
constexpr long DEFAULT_PAGE = 50;
constexpr long AROUND = 3;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    Reply(res, status, json{{"error", reason}});
}

// Answers 429 with the wait in whole seconds, which clients can read from the Retry-After header.
void TooMany(httplib::Response& res, int seconds, const std::string& reason) {
    res.set_header("Retry-After", std::to_string(seconds));
    Refuse(res, 429, reason);
}

// Gives 64 lower-case hex digits, two for each of the 32 digest bytes; the padding matters, as
// byte 10 has to become "0a" and not "a".
std::string Sha256Hex(const std::string& bytes) {
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256Final(digest.data(), &context);
    std::string text;
    for (std::uint8_t b : digest) text += fmt::format("{0:02x}", b);
    return text;
}

/// The key of "Authorization: Bearer <key>", or empty.
std::string BearerKey(const httplib::Request& req) {
    const std::string value = req.get_header_value("Authorization");
    constexpr std::string_view BEARER = "Bearer ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The scheme is compared with its exact case and one space.
    if (value.rfind(BEARER, 0) != 0) return {};
    return value.substr(BEARER.size());
}

// Reads a whole number from the query: the fallback when the parameter is absent, -1 when it is
// malformed, negative or too large for a long. Larger values are lowered to the maximum, so
// limit=500 becomes 100, while limit=12x gives -1 because the parse has to reach the end of the
// text.
long QueryNumber(const httplib::Request& req, const char* name, long fallback, long maximum) {
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return -1;
    return std::min(value, maximum);
}

json EntryJson(const BoardEntry& e) {
    return {{"rank", e.rank}, {"name", e.name}, {"wave", e.wave}, {"bursts", e.bursts}};
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The limiter for keys is configured per minute but built with a rate per second, so 30 a minute
// becomes 0.5. With no worker count set, one worker per hardware thread is used, and at least one,
// since hardware_concurrency may return 0.
LeaderboardServer::LeaderboardServer(const ServerConfig& config, ScoreStore& store,
                                     std::string contentVersion, Verify verify, Today today)
    : config(config),
      store(store),
      contentVersion(std::move(contentVersion)),
      today(std::move(today)),
      keyLimiter(config.keyPerMinute / 60.0, config.keyBurst),
      addressLimiter(config.addressPerSecond, config.addressBurst),
      queue(config.workers > 0
                ? config.workers
                : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())),
            static_cast<std::size_t>(config.queue), std::move(verify)),
      http(std::make_unique<httplib::Server>()) {
    const int threads = config.httpThreads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http->set_payload_max_length(config.maxRequestBytes);
    http->set_read_timeout(10, 0);
    // Answers are small: sent at once, not held back for more bytes to fill a packet.
    http->set_tcp_nodelay(true);
    // A client (or a load balancer) keeps its connection for many requests.
    http->set_keep_alive_max_count(10000);
    http->set_keep_alive_timeout(30);
    http->set_write_timeout(10, 0);
    // Comes last because the handlers are registered on http and capture this.
    Routes();
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

bool LeaderboardServer::Bind() {
    // Port 0 lets the system choose a free port. Both ways of binding leave -1 on failure, so one
    // test covers them.
    port = config.port == 0 ? http->bind_to_any_port(config.host)
                            : (http->bind_to_port(config.host, config.port) ? config.port : -1);
    return port > 0;
}

// Blocks the calling thread until the server stops, and needs a successful Bind before it.
void LeaderboardServer::Listen() {
    http->listen_after_bind();
}

void LeaderboardServer::Stop() {
    if (http) http->stop();
}

void LeaderboardServer::Routes() {
    httplib::Server& s = *http;

    // Every request: the address's rate, and CORS for the configured page.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The CORS headers are set ahead of the rate check so that the configured page can also
        // read a 429. A preflight OPTIONS request ends here with 204 and reaches no route.
        if (!config.corsOrigin.empty() && req.get_header_value("Origin") == config.corsOrigin) {
            res.set_header("Access-Control-Allow-Origin", config.corsOrigin);
            res.set_header("Vary", "Origin");
            if (req.method == "OPTIONS") {
                res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (!addressLimiter.Allow(req.remote_addr)) {
            TooMany(res, addressLimiter.RetryAfterSeconds(req.remote_addr),
                    "too many requests from this address");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Rethrowing is the way to get at the exception's text. It goes to the log only, and the
    // client gets a fixed message; something not derived from std::exception is logged as "unknown
    // error".
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "hexfall-server: %s\n", what.c_str());
            Refuse(res, 500, "the server could not answer; nothing was recorded");
        });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses, including those set by Refuse, whose body
        // must stay as written. Only the library's own bare 413 and 404 get a text here.
        if (!res.body.empty()) return;
        if (res.status == 413)
            Refuse(res, 413, "the request is larger than the server takes");
        else if (res.status == 404)
            Refuse(res, 404, "no such resource");
    });

    s.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        const bool ok = store.Ping();
        Reply(res, ok ? 200 : 503,
              {{"status", ok ? "ok" : "database unavailable"},
               {"content", contentVersion},
               {"waiting", queue.Waiting()}});
    });

    // The route patterns check only the shape of a date, so Parse still has to accept it. When it
    // does not, the 404 is already written and the caller just returns.
    auto board = [](const std::string& key, httplib::Response& res) {
        std::optional<Board> b = Board::Parse(key);
        if (!b)
            Refuse(res, 404,
                   fmt::format("no board \"{0}\": boards are best and daily/YYYY-MM-DD", key));
        return b;
    };

    s.Get(R"(/v1/boards/(best|daily/[0-9]{4}-[0-9]{2}-[0-9]{2}))", [this, board](
                                                                       const httplib::Request& req,
                                                                       httplib::Response& res) {
        const std::optional<Board> b = board(req.matches[1], res);
        if (!b) return;
        const long offset = QueryNumber(req, "offset", 0, 1L << 30);
        const long limit = QueryNumber(req, "limit", DEFAULT_PAGE, MAX_PAGE);
        // QueryNumber marks bad input with -1, so zero passes and is handed to the store as it is.
        if (offset < 0 || limit < 0) return Refuse(res, 400, "offset and limit are whole numbers");
        json entries = json::array();
        for (const BoardEntry& e : store.Top(*b, offset, limit)) entries.push_back(EntryJson(e));
        // The count is the store's figure for the board, not the number of entries on this page.
        Reply(res, 200, {{"board", b->Key()}, {"count", store.Count(*b)}, {"entries", entries}});
    });

    s.Get(R"(/v1/boards/(best|daily/[0-9]{4}-[0-9]{2}-[0-9]{2})/me)",
          [this, board](const httplib::Request& req, httplib::Response& res) {
              const std::optional<Board> b = board(req.matches[1], res);
              if (!b) return;
              const std::string key = BearerKey(req);
              if (!IsWellFormedKey(key)) return Refuse(res, 401, "a player key is needed");
              const std::optional<BoardEntry> mine = store.Rank(*b, HashKey(key));
              json around = json::array();
              if (mine) {
                  // Ranks start at 1 and offsets at 0. Rank 10 gives offset 6 and seven lines,
                  // three on either side; rank 2 would give -2, which is raised to 0 and still
                  // asks for seven lines.
                  const long from = std::max(0L, mine->rank - 1 - AROUND);
                  for (const BoardEntry& e : store.Top(*b, from, 2 * AROUND + 1))
                      around.push_back(EntryJson(e));
              }
              // A player without a score on this board still gets 200, with "me" null and "around"
              // empty.
              Reply(res, 200,
                    {{"board", b->Key()},
                     {"count", store.Count(*b)},
                     {"me", mine ? EntryJson(*mine) : json(nullptr)},
                     {"around", around}});
          });

    s.Put("/v1/players/me/name", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string key = BearerKey(req);
        if (!IsWellFormedKey(key)) return Refuse(res, 401, "a player key is needed");
        // With exceptions turned off, broken JSON yields a discarded value that is not an object,
        // so it ends in the 400 below instead of the 500 handler.
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
            return Refuse(res, 400, "the body is {\"name\": \"...\"}");
        const std::string name = body["name"].get<std::string>();
        if (std::optional<std::string> why = CheckDisplayName(name)) return Refuse(res, 422, *why);
        const std::string hash = HashKey(key);
        // A name may be set before the first score, so the player is ensured before the rename.
        store.EnsurePlayer(hash, name);
        store.RenamePlayer(hash, name);
        Reply(res, 200, {{"name", name}});
    });

    s.Delete("/v1/players/me", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string key = BearerKey(req);
        if (!IsWellFormedKey(key)) return Refuse(res, 401, "a player key is needed");
        Reply(res, 200, {{"deleted", store.DeletePlayer(HashKey(key))}});
    });

    s.Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string key = BearerKey(req);
        if (!IsWellFormedKey(key)) return Refuse(res, 401, "a player key is needed");
        const std::string keyHash = HashKey(key);
        // Asked before the board and the replay are read, so even an unreadable replay has to pass
        // this limit.
        if (!keyLimiter.Allow(keyHash))
            return TooMany(res, keyLimiter.RetryAfterSeconds(keyHash),
                           "too many submissions from this player");
        const std::optional<Board> b = Board::Parse(req.get_param_value("board"));
        if (!b) return Refuse(res, 400, "board is best or daily/YYYY-MM-DD");
        std::string error;
        const std::optional<Replay> replay = Replay::Decode(req.body, error);
        if (!replay) return Refuse(res, 422, "the replay cannot be read: " + error);
        ReplayRules rules;
        rules.contentVersion = contentVersion;
        rules.today = today();
        rules.allowConsole = config.allowConsole;
        if (std::optional<std::string> why = CheckReplayFits(*replay, *b, rules))
            return Refuse(res, 422, *why);

        Score score;
        score.board = *b;
        score.keyHash = keyHash;
        // Hashes the body exactly as received, so a resent file gives the same hash.
        score.replayHash = Sha256Hex(req.body);
        // A retry, a practice daily or a stolen replay is answered without a playback.
        std::optional<AddOutcome> outcome = store.DecidedBeforePlayback(score);
        PlaybackResult played;
        if (!outcome) {
            // No future means that the queue did not take the replay; the client is told when to
            // try again.
            std::optional<std::future<PlaybackResult>> pending = queue.Submit(req.body);
            if (!pending)
                return TooMany(res, queue.RetryAfterSeconds(),
                               "the server is busy verifying replays");
            // Holds this HTTP thread until the playback ends, so waiting submissions take up
            // threads from the pool set by httpThreads.
            played = pending->get();
            if (!played.matched)
                return Refuse(res, 422, "the replay does not play back: " + played.reason);
            if (played.games != static_cast<int>(replay->games.size()))
                return Refuse(res, 422, "the playback ended another game than the replay's");
            // Wave and bursts come from the playback, not from anything the client claims.
            score.wave = played.wave;
            score.bursts = played.bursts;
            score.acceptedAt = NowSeconds();
            store.EnsurePlayer(keyHash, DefaultName(keyHash));
            // Other submissions may have been recorded during the playback, so the outcome that
            // counts is the one AddScore returns now.
            outcome = store.AddScore(score);
        }
        // Read after the store's decision, so a score just added is reflected in the rank.
        const std::optional<BoardEntry> mine = store.Rank(*b, keyHash);
        json answer = {{"board", b->Key()}};
        if (mine) {
            answer["rank"] = mine->rank;
            answer["wave"] = mine->wave;
        }
        // Only ADDED reads played, which stays at its defaults when the outcome was decided
        // without a playback. For NOT_BETTER the wave is the standing one: with a best of 20 and
        // an attempt of 15, the answer says 20 and recorded false.
        switch (*outcome) {
            case AddOutcome::ADDED:
                answer["recorded"] = true;
                answer["wave"] = played.wave;
                return Reply(res, 201, answer);
            case AddOutcome::NOT_BETTER:
                answer["recorded"] = false;
                answer["note"] = "your best on this board is at least as high";
                return Reply(res, 200, answer);
            // Answered with 200 rather than an error, so a client that lost the first answer can
            // send the same replay again.
            case AddOutcome::SAME_REPLAY:
                answer["recorded"] = false;
                answer["note"] = "this replay is already on the board";
                return Reply(res, 200, answer);
            case AddOutcome::OTHER_PLAYERS:
                return Refuse(res, 409, "this replay was sent by another player");
            case AddOutcome::ALREADY_PLAYED:
                return Refuse(res, 409,
                              fmt::format("your daily of {0} is already on the board; "
                                          "later attempts are practice",
                                          b->date.ToString()));
        }
    });
}

}  // namespace hexfall::server
