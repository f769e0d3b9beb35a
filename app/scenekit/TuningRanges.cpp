/*
 * Checks tuning files against one table of allowed values. Each row of the table names a file, a
 * key path, a kind and two inclusive bounds, and all the functions here work from those rows, so a
 * new tuning value needs only a new row. CheckTuning finds the values that a row's path points at
 * and reports those that do not fit; UnknownTuningKeys reports names that no row mentions. A key
 * that is absent is not an error, since readers have their own defaults.
 */
#include "app/scenekit/TuningRanges.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "engine/log/PrintableText.h"

namespace hexfall {

namespace {

using nlohmann::json;
using K = TuningKind;

// Wide enough for any balance a designer may try, narrow enough that no value breaks the game:
// a field the camera can frame, turns that end, pools made in a moment at start-up.
const std::vector<TuningRange> RANGES = {
    {"field", "rows", K::INTEGER, 4, 40},
    {"field", "columns", K::INTEGER, 3, 20},
    {"field", "bubbleSizeX", K::NUMBER, 0.1, 5},
    {"field", "bubbleSizeY", K::NUMBER, 0.1, 5},
    {"field", "maxGenerationRows", K::INTEGER, 1, 40},
    {"field", "newLineEndOfTurnCount", K::INTEGER, 1, 100},
    {"field", "checkDetachTime", K::NUMBER, 0, 10},
    {"field", "endOfTurnTime", K::NUMBER, 0, 10},
    {"field", "reviveDestroyRows", K::INTEGER, 1, 40},
    {"field", "baseWeight", K::INTEGER, 0, 1000},
    {"field", "bottomNeighborWeight", K::INTEGER, 0, 1000},
    {"field", "colorSteps", K::LIST, 1, 100},
    {"field", "colorSteps[].lineIndex", K::INTEGER, 1, 1000000},
    // A theme has four ball colours.
    {"field", "colorSteps[].colorsCount", K::INTEGER, 1, 4},
    {"field", "groupingProbas", K::LIST, 1, 100},
    {"field", "groupingProbas[].waveIndex", K::INTEGER, 1, 1000000},
    {"field", "groupingProbas[].proba", K::NUMBER, 0, 100},
    {"field", "fontSizes", K::LIST, 1, 10},
    {"field", "fontSizes[]", K::NUMBER, 0.01, 2},

    {"balance", "startValue", K::NUMBER, 0, 1},
    {"balance", "minValue", K::NUMBER, 0, 1},
    {"balance", "retryFactor", K::NUMBER, 0, 1},
    {"balance", "degressiveFactor", K::NUMBER, 0, 1},
    {"balance", "firstDegressiveLevel", K::INTEGER, 0, 1000000},
    // One growth factor per number of colours.
    {"balance", "valueMultiplier", K::LIST, 4, 4},
    {"balance", "valueMultiplier[]", K::NUMBER, 0.01, 100},
    {"balance", "startBallsCount", K::INTEGER, 1, 1000},

    {"launcher", "launchBallsInterval", K::NUMBER, 0.001, 5},
    {"launcher", "maxLaunchTime", K::NUMBER, 0.01, 60},
    {"launcher", "maxAngle", K::NUMBER, 1, 89},
    {"launcher", "minCenterDistance", K::NUMBER, 0, 1000},
    {"launcher", "minLauncherDistance", K::NUMBER, 0, 1000},
    {"launcher", "launchForce", K::NUMBER, 0.5, 500},
    {"launcher", "ballRadius", K::NUMBER, 0.01, 2},
    {"launcher", "trajectory.bubbleRadius", K::NUMBER, 0.01, 5},
    {"launcher", "trajectory.maxDisplayedRays", K::INTEGER, 1, 16},
    {"launcher", "trajectory.distanceBetweenDots", K::NUMBER, 0.01, 10},

    {"booster", "bubblesScoreCount", K::INTEGER, 1, 1000000},
    {"booster", "absorbBubbleScore", K::INTEGER, 0, 1000000},
    {"booster", "absorbMultiplierBubbleScore", K::INTEGER, 0, 1000000},
    {"booster", "destroyBubbleScore", K::INTEGER, 0, 1000000},
    {"booster", "destroyMultiplierBubbleScore", K::INTEGER, 0, 1000000},

    {"palette", "background", K::COLOR, 0, 1},
    // The grid's four bubble colours.
    {"palette", "bubbleColors", K::LIST, 4, 4},
    {"palette", "bubbleColors[]", K::COLOR, 0, 1},

    {"pools", "Bubble", K::INTEGER, 1, 2048},
    {"pools", "MultiplierBubble", K::INTEGER, 1, 2048},
    {"pools", "Bomb", K::INTEGER, 1, 2048},
    {"pools", "BombMultiplier", K::INTEGER, 1, 2048},
    {"pools", "DecreaseText", K::INTEGER, 1, 2048},
    {"pools", "LauncherDot", K::INTEGER, 1, 2048},
};

// Words the rule for an error message; it has to be kept in step with what InRange accepts.
std::string Range(const TuningRange& r) {
    switch (r.kind) {
        case K::INTEGER:
            return fmt::format("a whole number from {} to {}", r.min, r.max);
        case K::NUMBER:
            return fmt::format("a number from {} to {}", r.min, r.max);
        case K::LIST:
            // Equal bounds mean a fixed length, as for valueMultiplier with 4 and 4, and are
            // worded as one count.
            return r.min == r.max ? fmt::format("a list of {} entries", r.min)
                                  : fmt::format("a list of {} to {} entries", r.min, r.max);
        case K::COLOR:
            return "a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1";
    }
    return {};
}

bool InRange(const json& v, const TuningRange& r) {
    switch (r.kind) {
        case K::INTEGER: {
            // Unsigned values are handled first because is_number_integer is true for them as
            // well. Read as signed, 18446744073709551615 would turn into -1 and the error could be
            // missed under a different range.
            if (v.is_number_unsigned()) {
                const auto n = static_cast<double>(v.get<std::uint64_t>());
                return n >= r.min && n <= r.max;
            }
            // A number written with a fraction part is stored as floating point, so 4.0 is refused
            // here although its value is whole.
            if (!v.is_number_integer()) return false;
            const auto n = static_cast<double>(v.get<std::int64_t>());
            return n >= r.min && n <= r.max;
        }
        case K::NUMBER: {
            if (!v.is_number()) return false;
            const double n = v.get<double>();
            return std::isfinite(n) && n >= r.min && n <= r.max;
        }
        case K::LIST:
            // Only the length is judged here. The entries are covered by separate rows whose key
            // contains "[]".
            return v.is_array() && static_cast<double>(v.size()) >= r.min &&
                   static_cast<double>(v.size()) <= r.max;
        case K::COLOR:
            // The row's own bounds are not used for colours: each part must lie between 0 and 1.
            // [1, 0.5, 0] passes, while [255, 128, 0] and a list of five numbers fail.
            return v.is_array() && (v.size() == 3 || v.size() == 4) &&
                   std::all_of(v.begin(), v.end(), [](const json& c) {
                       return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
                   });
    }
    // A kind without a case above counts as out of range, so it is reported instead of let
    // through.
    return false;
}

// `where` is the path shown to the reader, with real indexes, such as colorSteps[2].lineIndex,
// while the row's key has only "[]".
void Check(const std::string& file, const TuningRange& r, const json& v, const std::string& where,
           std::vector<std::string>& errors) {
    if (InRange(v, r)) return;
    errors.push_back(fmt::format("Tuning/{}.json: \"{}\" must be {}, not {}", file, where, Range(r),
                                 engine::PrintableText(v.dump(), 60)));
}

}  // namespace

const std::vector<TuningRange>& TuningRanges() {
    return RANGES;
}

// Names come out once each, in the order in which they first appear in the table: field, balance,
// launcher, booster, palette, pools.
std::vector<std::string> TuningFiles() {
    std::vector<std::string> files;
    for (const TuningRange& r : RANGES) {
        if (std::find(files.begin(), files.end(), r.file) == files.end()) files.push_back(r.file);
    }
    return files;
}

// Goes through the table, not through the file, so errors follow the order of the rows. A file
// whose top level is not an object gives one error and nothing else is looked at.
std::vector<std::string> CheckTuning(const std::string& file, const json& tuning) {
    std::vector<std::string> errors;
    if (!tuning.is_object()) {
        errors.push_back(fmt::format("Tuning/{}.json must hold one object", file));
        return errors;
    }
    for (const TuningRange& r : RANGES) {
        if (file != r.file) continue;
        const std::string_view key = r.key;
        // The key's shape decides the path taken: a plain key, a key inside an object, or one that
        // reaches into the entries of a list.
        const std::size_t list = key.find("[]");
        const std::size_t dot = key.find('.');
        if (list == std::string_view::npos) {
            // "key" or "object.key".
            const json* holder = &tuning;
            std::string_view leaf = key;
            if (dot != std::string_view::npos) {
                // "trajectory.bubbleRadius" splits into the holder "trajectory" and the leaf
                // "bubbleRadius". If the holder is absent, its rows are skipped.
                const std::string outer(key.substr(0, dot));
                if (!tuning.contains(outer)) continue;
                holder = &tuning[outer];
                // Each row under the same holder adds this same text. The trajectory rows are next
                // to each other in the table, so the duplicates end up adjacent and are merged at
                // the end.
                if (!holder->is_object()) {
                    errors.push_back(
                        fmt::format("Tuning/{}.json: \"{}\" must be an object", file, outer));
                    continue;
                }
                leaf = key.substr(dot + 1);
            }
            const std::string name(leaf);
            // The leaf is used for the lookup, but the full key goes into the message so that the
            // value can be found in the file.
            if (holder->contains(name)) Check(file, r, (*holder)[name], std::string(key), errors);
            continue;
        }
        // "list[]" or "list[].key": each entry of a list that passed its own row.
        const std::string outer(key.substr(0, list));
        // A value that is not a list has already been reported by the list's own row. A list of
        // the wrong length has been reported as well, but its entries are still checked here.
        if (!tuning.contains(outer) || !tuning[outer].is_array()) continue;
        const json& entries = tuning[outer];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string at = fmt::format("{}[{}]", outer, i);
            // Nothing follows the brackets, so the entry itself is the value. In "fontSizes[]" the
            // brackets start at 9 and the key is 11 long.
            if (key.size() == list + 2) {
                Check(file, r, entries[i], at, errors);
                continue;
            }
            // Skips the three characters "[]." after the list's name: in "colorSteps[].lineIndex"
            // the brackets start at 10, so the field is read from 13.
            const std::string field(key.substr(list + 3));
            if (!entries[i].is_object()) {
                errors.push_back(fmt::format("Tuning/{}.json: \"{}\" must be an object", file, at));
                continue;
            }
            if (entries[i].contains(field))
                Check(file, r, entries[i][field], at + "." + field, errors);
        }
    }
    // One error per malformed entry is enough.
    errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
    return errors;
}

// Compares top-level names only; an unknown key inside trajectory or inside a list entry is not
// reported.
std::vector<std::string> UnknownTuningKeys(const std::string& file, const json& tuning) {
    std::vector<std::string> unknown;
    // CheckTuning already reports a file that is not an object.
    if (!tuning.is_object()) return unknown;
    std::set<std::string, std::less<>> known;
    for (const TuningRange& r : RANGES) {
        if (file != r.file) continue;
        const std::string_view key = r.key;
        // Cuts each path at its first "." or "[]": "colorSteps[].lineIndex" becomes "colorSteps"
        // and "trajectory.bubbleRadius" becomes "trajectory". A plain key has neither, so both
        // searches give npos and the whole key is kept. The set absorbs the repeats.
        known.emplace(key.substr(0, std::min(key.find('.'), key.find("[]"))));
    }
    for (const auto& [key, value] : tuning.items()) {
        if (!known.count(key)) unknown.push_back(key);
    }
    return unknown;
}

}  // namespace hexfall
