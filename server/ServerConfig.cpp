/*
 * Turns the command line into a ServerConfig in one pass over the arguments, and builds the usage
 * text. Two options stand alone; the others take the argument after them, which is checked as it
 * is stored. The first problem ends the pass with an error text, and the config returned with it
 * is only partly filled, so the error has to be looked at first. Options not given keep the
 * defaults of ServerConfig, and an option given twice keeps its last value.
 */
#include "server/ServerConfig.h"

#include <charconv>

#include <fmt/format.h>

namespace hexfall::server {

namespace {

// T is deduced from both the minimum and the target, so the bound must have the field's exact
// type: a plain 1024 would not compile for a std::size_t field.
template <class T>
bool Parse(const std::string& text, T minimum, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: for "80x" from_chars stops at the x, so ptr is not end
    // and the value is refused, as are an empty text and a number too large for T. The target is
    // then left as it was.
    if (ec != std::errc() || ptr != end || value < minimum) return false;
    out = value;
    return true;
}

}  // namespace

ServerConfigResult ParseServerCommandLine(const std::vector<std::string>& args) {
    ServerConfigResult result;
    ServerConfig& c = result.config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a bad argument later in the line still gives
            // an error.
            c.help = true;
            continue;
        }
        if (a == "--allow-console") {
            c.allowConsole = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            result.error = fmt::format("unknown argument \"{0}\"", a);
            if (a.rfind("--", 0) == 0) result.error = fmt::format("{0} needs a value", a);
            return result;
        }
        // Steps onto the value, so the loop's own increment then lands on the next option.
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--host")
            c.host = v, ok = !v.empty();
        else if (a == "--port")
            ok = Parse(v, 0, c.port) && c.port <= 65535;
        else if (a == "--database")
            c.database = v, ok = !v.empty();
        else if (a == "--workers")
            ok = Parse(v, 0, c.workers);
        else if (a == "--queue")
            ok = Parse(v, 1, c.queue);
        else if (a == "--max-request-bytes")
            ok = Parse(v, std::size_t{1024}, c.maxRequestBytes);
        else if (a == "--playback-seconds")
            ok = Parse(v, 1.0, c.playback.seconds);
        else if (a == "--playback-memory-mb") {
            std::size_t mb = 0;
            ok = Parse(v, std::size_t{64}, mb);
            // Megabytes to bytes: 64, the least accepted, becomes 67108864.
            c.playback.memoryBytes = mb << 20;
        } else if (a == "--key-per-minute")
            ok = Parse(v, 0.01, c.keyPerMinute);
        else if (a == "--key-burst")
            ok = Parse(v, 1.0, c.keyBurst);
        else if (a == "--address-per-second")
            ok = Parse(v, 0.01, c.addressPerSecond);
        else if (a == "--address-burst")
            ok = Parse(v, 1.0, c.addressBurst);
        else if (a == "--cors-origin")
            c.corsOrigin = v;
        else if (a == "--http-threads")
            ok = Parse(v, 4, c.httpThreads);
        else if (a == "--playback-worker")
            c.playbackWorker = v;
        else {
            result.error = fmt::format("unknown argument \"{0}\"", a);
            return result;
        }
        if (!ok) {
            result.error = fmt::format("{0}: \"{1}\" is not a valid value", a, v);
            return result;
        }
    }
    return result;
}

// The defaults in this text are written out by hand, so a default changed in ServerConfig has to
// be changed here too.
std::string ServerUsage(const std::string& program) {
    return fmt::format(
        "usage: {0} [options]\n"
        "  --port N                 port to listen on (default 8080; 0: any free port)\n"
        "  --host ADDRESS           address to listen on (default 127.0.0.1)\n"
        "  --database FILE_OR_URL   a SQLite file (default hexfall-scores.db) or a\n"
        "                           postgresql:// address\n"
        "  --workers N              playbacks at once (default: one per processor)\n"
        "  --queue N                replays waiting before submissions get 429 (default 32)\n"
        "  --max-request-bytes N    largest request body (default 1048576)\n"
        "  --playback-seconds S     time one playback may take (default 30)\n"
        "  --playback-memory-mb N   memory one playback may take (default 2048)\n"
        "  --key-per-minute R       submissions a player may make a minute (default 30)\n"
        "  --key-burst N            ... and at once (default 10)\n"
        "  --address-per-second R   requests an address may make a second (default 200)\n"
        "  --address-burst N        ... and at once (default 400)\n"
        "  --cors-origin ORIGIN     let pages from ORIGIN call the server (browser game)\n"
        "  --http-threads N         threads answering requests (default 64)\n"
        "  --allow-console          take runs played with the developer console (a server\n"
        "                           for developers: debug builds always have it)\n"
        "  --help                   this text\n",
        program);
}

}  // namespace hexfall::server
