/*
 * Turns the program's arguments into Options or an error message. The --name=value forms are split
 * first, then one loop reads the arguments from left to right. Checks on combinations run after
 * the loop, so they hold in whatever order the options were given. The first failure ends the
 * parsing, and a repeated value option overwrites the earlier value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace hexfall {

namespace {

// Accepts a number only if it fills the whole text and is at least the minimum; otherwise out
// keeps its value. from_chars skips no spaces and takes no plus sign, so "12x", " 5", "+5" and an
// empty text fail, as does a number too large for T. With an unsigned T a minus sign fails too, so
// a seed of -1 is refused, not wrapped.
template <class T>
bool ParseNumber(const std::string& text, T minimum, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < minimum) return false;
    out = value;
    return true;
}

// Names the options whose = form is split. An option missing here would reach the loop in one
// piece and be refused as unknown, which is what happens to a flag written as "--bot=1".
bool TakesValue(std::string_view name) {
    for (std::string_view known : {"--games", "--seed", "--frames", "--data-dir", "--screenshot",
                                   "--screenshot-frame", "--revive", "--replay", "--export",
                                   "--import"})
        if (name == known) return true;
    return false;
}

// "--name=value" becomes "--name" "value", so both spellings reach the same code.
std::vector<std::string> SplitEqualsForms(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args) {
        // The first = is the cut, so later ones stay in the value: "--data-dir=a=b" gives
        // "--data-dir" and "a=b", while "--seed=" gives an empty value that the number check
        // refuses.
        std::size_t eq = a.find('=');
        if (eq != std::string::npos && TakesValue(std::string_view(a).substr(0, eq))) {
            out.push_back(a.substr(0, eq));
            out.push_back(a.substr(eq + 1));
        } else {
            out.push_back(a);
        }
    }
    return out;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& rawArgs) {
    const std::vector<std::string> args = SplitEqualsForms(rawArgs);
    ParseResult result;
    Options& o = result.options;
    // Options a replay brings with it, refused beside --replay.
    std::string replayed;
    // The options read so far stay in the result, so the caller has to look at error before using
    // them.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so that the loop does not read it again as
        // an option. It does not look at the text: "--games --bot" tries "--bot" as a number and
        // fails. Null means the arguments have run out.
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
            // Setting this here also lets --fast satisfy the --console-stdin check below.
            o.headless = true;
        } else if (a == "--report-turns") {
            o.reportTurns = true;
        } else if (a == "--bot") {
            o.bot = true;
            // Later options of this sort overwrite the name, so the message beside --replay names
            // the last one given.
            replayed = a;
        } else if (a == "--revive") {
            replayed = a;
            const std::string* v = value();
            if (!v) return fail("--revive needs a value: always, never or random");
            if (*v == "always")
                o.revive = ReviveChoice::ALWAYS;
            else if (*v == "never")
                o.revive = ReviveChoice::NEVER;
            else if (*v == "random")
                o.revive = ReviveChoice::RANDOM;
            else
                return fail(fmt::format("--revive: \"{0}\" is not always, never or random", *v));
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--console-stdin") {
            o.consoleStdin = true;
            o.console = true;
            replayed = a;
        } else if (a == "--export" || a == "--import") {
            const std::string* v = value();
            if (!v || v->empty()) return fail(fmt::format("{0} needs the path of a progress file", a));
            (a == "--export" ? o.exportPath : o.importPath) = *v;
        } else if (a == "--replay") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--replay needs the path of a replay file");
            o.replayPath = *v;
        } else if (a == "--games" || a == "--seed" || a == "--frames" || a == "--data-dir" ||
                   a == "--screenshot" || a == "--screenshot-frame") {
            const std::string* v = value();
            if (!v) return fail(fmt::format("{0} needs a value", a));
            bool ok = true;
            // Of this group only these three clash with a replay; --frames and the screenshot
            // options may go with it.
            if (a == "--games" || a == "--seed" || a == "--data-dir") replayed = a;
            // The minimum also fixes the number type, which must match the field: 1 means int and
            // 1L means long. A --games of 0 is refused, while a --frames of 0 passes.
            if (a == "--games") ok = ParseNumber(*v, 1, o.games);
            if (a == "--seed") ok = ParseNumber<std::uint32_t>(*v, 0, o.seed);
            if (a == "--frames") ok = ParseNumber(*v, 0L, o.frames);
            if (a == "--screenshot-frame") ok = ParseNumber(*v, 1L, o.screenshotFrame);
            if (a == "--data-dir") {
                ok = !v->empty();
                o.dataDir = *v;
            }
            if (a == "--screenshot") {
                ok = !v->empty();
                o.screenshotPath = *v;
            }
            if (!ok) return fail(fmt::format("{0}: \"{1}\" is not a valid value", a, *v));
        } else {
            return fail(fmt::format("unknown argument \"{0}\"", a));
        }
    }
    if (!o.exportPath.empty() || !o.importPath.empty()) {
        // Only the data folder goes with them: they change files, they play nothing.
        for (const std::string& a : args) {
            // The list still holds the values, so a path is recognized by being equal to a stored
            // one. Only entries starting with "--" can be refused: "--export p --bot" fails and
            // names --bot.
            const bool allowed = a == "--export" || a == "--import" || a == "--data-dir" ||
                                 a == o.exportPath || a == o.importPath || a == o.dataDir;
            if (!allowed && a.rfind("--", 0) == 0)
                return fail(fmt::format("--export and --import go alone (with --data-dir): "
                                        "leave out {0}",
                                        a));
        }
        if (!o.exportPath.empty() && !o.importPath.empty())
            return fail("--export and --import go one at a time");
    }
    if (!o.replayPath.empty() && !replayed.empty())
        return fail(fmt::format(
            "--replay plays the recorded run with its own seed, data, input and console lines: "
            "leave out {0}",
            replayed));
    if (o.consoleStdin && !o.headless) return fail("--console-stdin needs --headless");
    if (o.fast && !o.screenshotPath.empty())
        return fail(
            "--fast draws no frames, so --screenshot would write nothing: use --headless "
            "--screenshot instead");
    // Checked only for a positive --frames, and the two may be equal. The default frame counts as
    // well: with the 120 of the usage text, "--frames 60 --screenshot a.png" is refused although
    // no --screenshot-frame was given.
    if (!o.screenshotPath.empty() && o.frames > 0 && o.screenshotFrame > o.frames)
        return fail(fmt::format(
            "--screenshot-frame {0} comes after the last of --frames {1}: give a frame up to {1} "
            "or raise --frames",
            o.screenshotFrame, o.frames));
    return result;
}

std::string Usage(const std::string& program) {
    // The text is an fmt format string, so a literal brace in it would have to be doubled. The
    // defaults are written out by hand and have to follow those in Options.
    return fmt::format(
        "usage: {0} [options]\n"
        "  --headless             run without a window (the default when there is no display)\n"
        "  --fast                 headless without drawing: simulate as fast as possible\n"
        "  --bot                  let the built-in bot play in the window\n"
        "  --report-turns         print a line per turn too (wave, balls, field fill)\n"
        "  --games N              games the bot plays before the program ends (default 1)\n"
        "  --revive CHOICE        the bot at the revive offer: always, never or random (default)\n"
        "  --seed S               seed of the run's random generator (default 1)\n"
        "  --frames N             stop after N frames\n"
        "  --data-dir PATH        keep the profile and logs in PATH\n"
        "  --screenshot PATH      write the frame given by --screenshot-frame to a PNG\n"
        "  --screenshot-frame N   frame to capture (default 120)\n"
        "  --console              show the developer console (always there in debug builds)\n"
        "  --console-stdin        with --headless: run console commands read from standard\n"
        "                         input, one per line (\"wait N\" lets N frames pass); the\n"
        "                         console's messages go to standard output\n"
        "  --replay FILE          play a replay back (replays/last.replay or best.replay in\n"
        "                         the data folder) and check that it comes out the same\n"
        "  --export FILE          write the whole progress (profile, game services, best\n"
        "                         replay) to FILE, one checked file to import elsewhere\n"
        "  --import FILE          replace the progress by FILE's; the progress from before is\n"
        "                         kept in the data folder's exports/ folder\n"
        "  --version              the game's version\n"
        "  --help                 this text\n"
        "Every option with a value may also be written --option=value.\n",
        program);
}

}  // namespace hexfall
