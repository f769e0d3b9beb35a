/*
 * Turns the argument strings into Options by way of one table, OPTIONS, which also writes the
 * usage text. ParseCommandLine splits the "--name=value" forms, looks each option up with Find and
 * lets the row's apply function check and store the value. The first mistake ends the loop. Only a
 * list without mistakes reaches CheckTogether, which judges combinations once every option is set,
 * so their order on the command line does not matter to it.
 */
#include "app/cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace hexfall {

namespace {

/// One option of the command line: its usage line, what it does to the options, and how its
/// mistakes are told. Adding an option is adding a row to OPTIONS.
struct OptionRow {
    std::string_view name;
    /// Another spelling, not shown in the usage ("-h").
    std::string_view alias = {};
    /// The value's placeholder in the usage ("N", "PATH"); empty for a switch.
    std::string_view argument = {};
    /// The usage text; each '\n' goes on under the first line.
    std::string_view help = {};
    /// Sets the option; false when `value` is not one it takes (a switch gets an empty value).
    bool (*apply)(Options& options, const std::string& value) = nullptr;
    /// A replay brings this option with it, so it is refused beside --replay.
    bool replayed = false;
    /// The message for a missing value; empty: "<name> needs a value".
    std::string_view missing = {};
    /// What a bad value is said not to be, after `<name>: "<value>"`.
    std::string_view invalid = "is not a valid value";
    /// An empty value is told as a missing one.
    bool emptyIsMissing = false;
    /// May go beside --export and --import, which change files and play nothing.
    bool withProgress = false;
};

// The whole text must be the number: "12x", " 5", "+5" and "" all fail, and so does a value too
// large for T. For an unsigned T a minus sign fails too, so "-1" is no seed. `out` is written only
// on success, so a refused value leaves the default in place.
template <class T>
bool ParseNumber(const std::string& text, T minimum, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < minimum) return false;
    out = value;
    return true;
}

// Field and lower bound are template arguments, so each use is a plain function that fits the
// apply pointer. ParseNumber deduces T from both, so the bound must have exactly the field's type:
// that is why the rows write 0L for a long and std::uint32_t{0} for the seed.
template <auto FIELD, auto MINIMUM>
bool Number(Options& o, const std::string& v) {
    return ParseNumber(v, MINIMUM, o.*FIELD);
}

// Refuses only an empty value and never looks at the disk. The field is assigned before the test,
// which does no harm to a set path only because a false result ends the parsing with an error.
template <std::string Options::*FIELD>
bool Path(Options& o, const std::string& v) {
    o.*FIELD = v;
    return !v.empty();
}

// The match is exact and minds case: "Always" is refused and leaves o.revive as it was.
bool Revive(Options& o, const std::string& v) {
    // The list's element type is deduced from the first entry alone, so that one has to spell out
    // std::pair; the braced entries after it are converted to the same type.
    for (auto [name, choice] : {std::pair{"always", ReviveChoice::ALWAYS},
                                {"never", ReviveChoice::NEVER}, {"random", ReviveChoice::RANDOM}})
        if (v == name) {
            o.revive = choice;
            return true;
        }
    return false;
}

// Tested before it is stored, so o.server is either empty or an address that IsServerAddress
// accepts.
bool Server(Options& o, const std::string& v) {
    if (!IsServerAddress(v)) return false;
    o.server = v;
    return true;
}

// The codes are repeated in the help, missing and invalid texts of the --lang row, so a new
// language has to be added there as well.
bool Language(Options& o, const std::string& v) {
    for (const char* code : {"en", "fr", "de", "es"})
        if (v == code) {
            o.language = v;
            return true;
        }
    return false;
}

/// In the order of the usage text.
const OptionRow OPTIONS[] = {
    {.name = "--headless",
     .help = "run without a window (the default when there is no display)",
     .apply = [](Options& o, const std::string&) { return o.headless = true; }},
    {.name = "--fast",
     .help = "headless without drawing: simulate as fast as possible",
     .apply = [](Options& o, const std::string&) { return o.fast = o.headless = true; }},
    {.name = "--bot",
     .help = "let the built-in bot play in the window",
     .apply = [](Options& o, const std::string&) { return o.bot = true; },
     .replayed = true},
    {.name = "--report-turns",
     .help = "print a line per turn too (wave, balls, field fill) and per achievement won",
     .apply = [](Options& o, const std::string&) { return o.reportTurns = true; }},
    {.name = "--games",
     .argument = "N",
     .help = "games the bot plays before the program ends (default 1)",
     .apply = Number<&Options::games, 1>,
     .replayed = true},
    {.name = "--revive",
     .argument = "CHOICE",
     .help = "the bot at the revive offer: always, never or random (default)",
     .apply = Revive,
     .replayed = true,
     .missing = "--revive needs a value: always, never or random",
     .invalid = "is not always, never or random"},
    {.name = "--seed",
     .argument = "S",
     .help = "seed of the run's random generator (default 1)",
     .apply = Number<&Options::seed, std::uint32_t{0}>,
     .replayed = true},
    {.name = "--daily",
     .help = "play today's daily challenge (the bot plays it headless)",
     .apply = [](Options& o, const std::string&) { return o.daily = true; },
     .replayed = true},
    {.name = "--frames",
     .argument = "N",
     .help = "stop after N frames",
     .apply = Number<&Options::frames, 0L>},
    {.name = "--data-dir",
     .argument = "PATH",
     .help = "keep the profile and logs in PATH",
     .apply = Path<&Options::dataDir>,
     .replayed = true,
     .withProgress = true},
    {.name = "--server",
     .argument = "URL",
     .help = "also send each counted daily and each new best, with its\n"
             "replay, to the leaderboard server at URL",
     .apply = Server,
     .invalid = "is not a server address: http://host[:port] or https://host[:port]"},
    {.name = "--screenshot",
     .argument = "PATH",
     .help = "write the frame given by --screenshot-frame to a PNG",
     .apply = Path<&Options::screenshotPath>},
    {.name = "--screenshot-frame",
     .argument = "N",
     .help = "frame to capture (default 120)",
     .apply = Number<&Options::screenshotFrame, 1L>},
    {.name = "--lang",
     .argument = "CODE",
     .help = "the language of the game's texts: en, fr, de or es (default: the\n"
             "one chosen in the settings, else the system's)",
     .apply = Language,
     .missing = "--lang needs a language code: en, fr, de or es",
     .invalid = "is not en, fr, de or es"},
    {.name = "--console",
     .help = "show the developer console (always there in debug builds)",
     .apply = [](Options& o, const std::string&) { return o.console = true; }},
    {.name = "--console-stdin",
     .help = "with --headless: run console commands read from standard\n"
             "input, one per line (\"wait N\" lets N frames pass); the\n"
             "console's messages go to standard output",
     .apply = [](Options& o, const std::string&) { return o.consoleStdin = o.console = true; },
     .replayed = true},
    {.name = "--replay",
     .argument = "FILE",
     .help = "play a replay back (replays/last.replay or best.replay in\n"
             "the data folder) and check that it comes out the same",
     .apply = Path<&Options::replayPath>,
     .missing = "--replay needs the path of a replay file",
     .emptyIsMissing = true},
    {.name = "--export",
     .argument = "FILE",
     .help = "write the whole progress (profile, game services, best\n"
             "replay) to FILE, one checked file to import elsewhere",
     .apply = Path<&Options::exportPath>,
     .missing = "--export needs the path of a progress file",
     .emptyIsMissing = true,
     .withProgress = true},
    {.name = "--import",
     .argument = "FILE",
     .help = "replace the progress by FILE's; the progress from before is\n"
             "kept in the data folder's exports/ folder",
     .apply = Path<&Options::importPath>,
     .missing = "--import needs the path of a progress file",
     .emptyIsMissing = true,
     .withProgress = true},
    {.name = "--version",
     .help = "the game's version",
     .apply = [](Options& o, const std::string&) { return o.version = true; }},
    {.name = "--help",
     .alias = "-h",
     .help = "this text",
     .apply = [](Options& o, const std::string&) { return o.help = true; }},
};

// Gives a pointer into the constant table, valid for the whole run, or null for an unknown name.
// The test for an empty alias matters: without it an empty argument would equal the unset alias of
// the first row and switch --headless on.
const OptionRow* Find(std::string_view name) {
    for (const OptionRow& row : OPTIONS)
        if (name == row.name || (!row.alias.empty() && name == row.alias)) return &row;
    return nullptr;
}

std::string Missing(const OptionRow& row) {
    return row.missing.empty() ? fmt::format("{0} needs a value", row.name)
                               : std::string(row.missing);
}

// "--name=value" becomes "--name" "value", so both spellings reach the same code.
std::vector<std::string> SplitEqualsForms(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args) {
        // Only the first '=' counts, so a value may hold more of them: "--data-dir=a=b" becomes
        // "--data-dir" and "a=b".
        std::size_t eq = a.find('=');
        const OptionRow* row =
            eq == std::string::npos ? nullptr : Find(std::string_view(a).substr(0, eq));
        // A switch is not split. "--fast=1" stays whole, matches no row in Find and is told as an
        // unknown argument, rather than having its value dropped in silence.
        if (row && !row->argument.empty()) {
            out.push_back(a.substr(0, eq));
            out.push_back(a.substr(eq + 1));
        } else {
            out.push_back(a);
        }
    }
    return out;
}

/// What the options cannot be together; `replayed` names the last option a replay brings,
/// `other` the last one that may not go beside --export and --import.
std::string CheckTogether(const Options& o, std::string_view replayed, std::string_view other) {
    // The first rule broken gives the message; the later ones are then not looked at.
    if (!o.exportPath.empty() && !o.importPath.empty())
        return "--export and --import go one at a time";
    // `other` is filled for each row without withProgress, --replay, --help and --version
    // included. For "--export f --seed 3" the message says to leave out --seed.
    if ((!o.exportPath.empty() || !o.importPath.empty()) && !other.empty())
        return fmt::format("--export and --import go alone (with --data-dir): leave out {0}",
                           other);
    if (!o.replayPath.empty() && !replayed.empty())
        return fmt::format(
            "--replay plays the recorded run with its own seed, data, input and console lines: "
            "leave out {0}",
            replayed);
    // Only what was typed counts here. --fast is enough, as its row sets headless too.
    if (o.consoleStdin && !o.headless) return "--console-stdin needs --headless";
    if (o.fast && !o.screenshotPath.empty())
        return "--fast draws no frames, so --screenshot would write nothing: use --headless "
               "--screenshot instead";
    // With frames at 0 there is no last frame, so any capture frame passes. The default capture
    // frame counts as well: --frames 120 with --screenshot passes, since 120 is not past 120,
    // while --frames 100 is refused.
    if (!o.screenshotPath.empty() && o.frames > 0 && o.screenshotFrame > o.frames)
        return fmt::format(
            "--screenshot-frame {0} comes after the last of --frames {1}: give a frame up to {1} "
            "or raise --frames",
            o.screenshotFrame, o.frames);
    return {};
}

}  // namespace

// Expects the arguments without the program's name. On an error, result.options still holds what
// the options before the mistake had set, so the caller has to look at result.error first.
ParseResult ParseCommandLine(const std::vector<std::string>& rawArgs) {
    const std::vector<std::string> args = SplitEqualsForms(rawArgs);
    ParseResult result;
    // These views point at the literal names in OPTIONS, not into `args`, so they stay valid
    // however the arguments are stored.
    std::string_view replayed, other;
    for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        const OptionRow* row = Find(args[i]);
        if (!row) {
            result.error = fmt::format("unknown argument \"{0}\"", args[i]);
            break;
        }
        // Noted for each row as it comes, so a later option overwrites an earlier one and the
        // messages name the last.
        if (row->replayed) replayed = row->name;
        if (!row->withProgress) other = row->name;
        // A switch takes nothing from the list, and its result can be ignored because the
        // switches' functions only assign true and return it.
        if (row->argument.empty()) {
            row->apply(result.options, {});
            continue;
        }
        // The next argument is the value whatever it looks like: "--games --fast" is told as a bad
        // value "--fast", not as a missing one. An empty value counts as missing only where the
        // row says so: "--replay=" gets the missing text, while "--data-dir=" goes on to Path and
        // is told as not valid.
        if (i + 1 >= args.size() || (row->emptyIsMissing && args[i + 1].empty())) {
            result.error = Missing(*row);
            break;
        }
        // Stepping `i` here keeps the loop from reading the value as an option on its next turn.
        const std::string& value = args[++i];
        if (!row->apply(result.options, value))
            result.error = fmt::format("{0}: \"{1}\" {2}", row->name, value, row->invalid);
    }
    // Skipped after a mistake, because the options are then only partly filled in and a second
    // message would replace the first.
    if (result.error.empty()) result.error = CheckTogether(result.options, replayed, other);
    return result;
}

std::string Usage(const std::string& program) {
    constexpr std::size_t HELP_COLUMN = 25;
    std::string text = fmt::format("usage: {0} [options]\n", program);
    for (const OptionRow& row : OPTIONS) {
        std::string left = fmt::format("  {0}", row.name);
        if (!row.argument.empty()) left += fmt::format(" {0}", row.argument);
        // Pads to the help column but leaves at least one space. "  --screenshot-frame N" has 22
        // characters and grows to 25; a left part of 30 would grow to 31 and push only its own
        // first help line to the right.
        left.resize(std::max(HELP_COLUMN, left.size() + 1), ' ');
        std::string_view help = row.help;
        // Writes one line for each '\n' in the help. The name is printed with the first line only,
        // as `left` then turns into 25 blanks that keep the following lines in the column.
        for (std::size_t cut; (cut = help.find('\n')) != std::string_view::npos;) {
            text += left + std::string(help.substr(0, cut)) + "\n";
            left.assign(HELP_COLUMN, ' ');
            help.remove_prefix(cut + 1);
        }
        // The last piece, or the whole help when it has no line break.
        text += left + std::string(help) + "\n";
    }
    return text + "Every option with a value may also be written --option=value.\n";
}

bool ConsoleEnabled(const Options& options) {
#ifndef NDEBUG
    (void)options;
    return true;
#else
    // The --console-stdin row sets both fields, but Options can also be filled without the parser,
    // so each is asked for.
    return options.console || options.consoleStdin;
#endif
}

}  // namespace hexfall
