/*
 * Turns a run into checked JSON text and back. Encode builds the run as one JSON text, takes its
 * checksum, and stores that text as a string inside a small outer object with format and version.
 * Decode goes the other way: outer object, format, version, checksum, then the inner text, whose
 * values are checked against their limits as they are read. The reading helpers throw an error
 * that names the field, and Decode turns it into a message and an empty result, so a caller never
 * receives a half-read run.
 */
#include "gameplay/KeptRun.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace hexfall {

namespace {

using nlohmann::json;

// The bit pattern of a float as a whole number: 1.0f gives 1065353216. Written this way a real
// returns exactly as it was, with no rounding through decimal text. The copy through memcpy avoids
// reading a float through a pointer of another type.
std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The inverse of Bits. Any pattern is accepted here, NaN included; Real does the checking.
float FromBits(std::uint32_t u) {
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Writes the channels in the order r, g, b, a, which ColorFrom relies on when reading.
void AppendColor(std::string& out, engine::Color c) {
    fmt::format_to(std::back_inserter(out), "[{0},{1},{2},{3}]", Bits(c.r), Bits(c.g), Bits(c.b),
                   Bits(c.a));
}

/// `text` as a JSON string, escaped as the JSON library escapes it.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not compare as negative and
        // fall under the control character test below. They are copied unchanged.
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // JSON forbids raw control characters in a string. Those without a short form get
                // four hex digits, so byte 1 ends in 0001.
                if (u < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{0:04x}", static_cast<unsigned>(u));
                else
                    out += ch;
        }
    }
    out += '"';
}

// Builds the field's path for error messages: "cells[3]" and "index" give "cells[3].index"; with
// an empty prefix the name stands alone.
std::string Where(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

// Returns a reference into j, so j must outlive the result. Testing for an object first makes a
// wrong type fail with the same message as an absent field.
const json& Member(const json& j, const char* name, const std::string& where) {
    if (!j.is_object() || !j.contains(name)) throw std::runtime_error("no " + Where(where, name));
    return j.at(name);
}

/// A whole number from `low` to `high`; a real, a text or a number out of range is refused,
/// naming the field.
std::int64_t Whole(const json& v, std::int64_t low, std::int64_t high, const std::string& what) {
    std::int64_t n = 0;
    // The library holds non-negative whole numbers as unsigned and negative ones as signed, so
    // both forms are handled.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // A value above the range becomes high + 1, which the test below refuses, instead of being
        // cast to a signed type it may not fit.
        n = u > static_cast<std::uint64_t>(high) ? high + 1 : static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        throw std::runtime_error(what + " is not a whole number");
    }
    if (n < low || n > high)
        throw std::runtime_error(fmt::format("{0} is out of range ({1} to {2})", what, low, high));
    return n;
}

// The range is checked before the cast, so the bounds a caller passes must themselves fit an int.
int WholeField(const json& j, const char* name, std::int64_t low, std::int64_t high,
               const std::string& where = {}) {
    return static_cast<int>(Whole(Member(j, name, where), low, high, Where(where, name)));
}

bool Flag(const json& j, const char* name, const std::string& where = {}) {
    const json& v = Member(j, name, where);
    if (!v.is_boolean()) throw std::runtime_error(Where(where, name) + " is not true or false");
    return v.get<bool>();
}

/// A real kept as its 32-bit pattern; NaN, the infinities and values past `limit` are refused.
float Real(const json& v, float limit, const std::string& what) {
    // The pattern must fit 32 bits before the cast, or the upper bits would be dropped silently
    // and a damaged number could pass as another value.
    const float f = FromBits(static_cast<std::uint32_t>(Whole(v, 0, 0xFFFFFFFFll, what)));
    if (!std::isfinite(f) || std::fabs(f) > limit)
        throw std::runtime_error(fmt::format("{0} is out of range (-{1} to {1})", what, limit));
    return f;
}

// Reads the four channels that AppendColor wrote. Real limits the size to 1 on either side of
// zero, and the test in the loop then refuses the negative half.
engine::Color ColorFrom(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error(what + " is not four reals");
    engine::Color c;
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    for (std::size_t i = 0; i < 4; ++i) {
        *parts[i] = Real(j.at(i), 1.0f, what);
        if (*parts[i] < 0.0f) throw std::runtime_error(what + " is out of range (0 to 1)");
    }
    return c;
}

// The length is checked before a caller loops or allocates, so an oversized list is refused at
// once. The result refers into j, as with Member.
const json& List(const json& j, const char* name, std::size_t most, const std::string& where = {}) {
    const json& v = Member(j, name, where);
    if (!v.is_array()) throw std::runtime_error(Where(where, name) + " is not a list");
    if (v.size() > most)
        throw std::runtime_error(
            fmt::format("{0} has {1} entries, over {2}", Where(where, name), v.size(), most));
    return v;
}

// FNV-1a: enough to tell a damaged file from a whole one.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    // Taken as unsigned: a signed byte from 0x80 up would be widened with ones and change the
    // upper bits of the sum. The multiplication wraps at 64 bits, as unsigned arithmetic does.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Used for the outer object only. It checks presence; a value of an unsuitable type makes the
// library throw, which Decode catches as well.
template <class T>
T Field(const json& j, const char* name) {
    if (!j.contains(name)) throw std::runtime_error(std::string("no ") + name);
    return j.at(name).get<T>();
}

}  // namespace

namespace {

/// Distinct values in the order first met, each written once and named by its place.
template <class T>
class Table {
public:
    // Looks the value up and adds it when new, so a call can grow the table. Places never change
    // once given. For the values A, B, A the results are 0, 1, 0. The search is linear, so its
    // cost grows with the number of distinct values.
    int PlaceOf(const T& value) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return static_cast<int>(i);
        values.push_back(value);
        return static_cast<int>(values.size()) - 1;
    }
    const std::vector<T>& Values() const { return values; }

private:
    std::vector<T> values;
};

// Compares patterns, not values: 0.0 and -0.0 count as different, so sharing a table entry never
// alters a stored colour.
bool SameBits(engine::Color a, engine::Color b) {
    return Bits(a.r) == Bits(b.r) && Bits(a.g) == Bits(b.g) && Bits(a.b) == Bits(b.b) &&
           Bits(a.a) == Bits(b.a);
}

// Gives Table the equality it needs, by pattern.
struct ColorBits {
    engine::Color color;
    bool operator==(const ColorBits& o) const { return SameBits(color, o.color); }
};

void AppendList(std::string& out, const std::vector<std::uint32_t>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        fmt::format_to(std::back_inserter(out), "{0}", values[i]);
    }
    out += ']';
}

}  // namespace

// Writes the text by hand, with the keys of both objects in alphabetical order. The cells come
// before the tables they name, so the tables are filled while the cells are written and put out
// afterwards. A change of layout here needs the same change in ReadCellsTwo.
std::string KeptRun::Encode(const RunState& run) {
    // A file is made at every end of turn: the colours and places a field repeats are written
    // once, in tables the cells name by place, and the generator as its seed and draws.
    Table<ColorBits> colors;
    Table<std::uint32_t> xs;
    Table<std::uint32_t> ys;
    std::string body;
    // An estimate that saves reallocations; longer text still grows as needed.
    body.reserve(400 + run.cells.size() * 24 + run.lastAvailableColors.size() / 2);
    auto out = std::back_inserter(body);
    fmt::format_to(out, R"({{"ballsLaunchCount":{0},"boosterPrevScore":{1},"boosterScore":{2},)"
                        R"("cells":[)",
                   run.ballsLaunchCount, run.boosterPrevScore, run.boosterScore);
    for (std::size_t i = 0; i < run.cells.size(); ++i) {
        const RunCell& c = run.cells[i];
        // Two cells of one colour at (0.5, 2) and (1.5, 2) share colour place 0 and y place 0, and
        // get x places 0 and 1. The eight values stand in the order ReadCellsTwo expects.
        fmt::format_to(out, "{0}[{1},{2},{3},{4},{5},{6},{7},{8}]", i > 0 ? "," : "", c.index,
                       colors.PlaceOf({c.color}), c.resistance, c.initialResistance, c.weight,
                       c.multiplier ? 1 : 0, xs.PlaceOf(Bits(c.position.x)),
                       ys.PlaceOf(Bits(c.position.y)));
    }
    // The launcher's list repeats each colour in runs: [colour, count] per run.
    std::string available;
    // Each pass handles one run and jumps to its end. With A and B at places 0 and 1, the list A,
    // A, A, B becomes [0,3],[1,1].
    for (std::size_t i = 0; i < run.lastAvailableColors.size();) {
        std::size_t end = i + 1;
        while (end < run.lastAvailableColors.size() &&
               SameBits(run.lastAvailableColors[end], run.lastAvailableColors[i]))
            ++end;
        fmt::format_to(std::back_inserter(available), "{0}[{1},{2}]", i > 0 ? "," : "",
                       colors.PlaceOf({run.lastAvailableColors[i]}), end - i);
        i = end;
    }
    // The last value to enter the colour table. A colour looked up after the table is written
    // below could get a place that is not in the file.
    const int launcher = colors.PlaceOf({run.launcherColor});
    body += R"(],"colors":[)";
    for (std::size_t i = 0; i < colors.Values().size(); ++i) {
        if (i > 0) body += ',';
        AppendColor(body, colors.Values()[i].color);
    }
    body += R"(],"colorsMet":[)";
    for (std::size_t i = 0; i < run.colorsMet.size(); ++i)
        fmt::format_to(out, "{0}{1}", i > 0 ? "," : "", run.colorsMet[i]);
    fmt::format_to(out,
                   R"(],"endOfTurnCount":{0},"fieldOffset":{1},"lastAvailableColors":[{2}],)"
                   R"("launcherColor":{3},"pairCheck":{4},"random":)",
                   run.endOfTurnCount, Bits(run.fieldOffset), available, launcher, run.pairCheck);
    AppendJsonString(body, run.randomState);
    fmt::format_to(out, R"(,"reviveUsed":{0},"wavesCount":{1},"xs":)", run.reviveUsed,
                   run.wavesCount);
    AppendList(body, xs.Values());
    body += R"(,"ys":)";
    AppendList(body, ys.Values());
    body += '}';

    std::string file;
    file.reserve(body.size() + body.size() / 4 + 96);
    // The sum covers the text before it is escaped, which is what Decode gets back once the
    // library has unescaped the string.
    fmt::format_to(std::back_inserter(file), R"({{"checksum":{0},"format":)", Checksum(body));
    AppendJsonString(file, FORMAT);
    file += R"(,"run":)";
    AppendJsonString(file, body);
    fmt::format_to(std::back_inserter(file), R"(,"version":{0}}})", VERSION);
    file += '\n';
    return file;
}

namespace {

/// Version 1 wrote every cell as an object with its colour and place in full.
void ReadCellsOne(const json& body, RunState& run, std::vector<bool>& taken) {
    const json& cells = List(body, "cells", KeptRun::MAX_CELLS);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const json& c = cells[i];
        const std::string where = fmt::format("cells[{0}]", i);
        RunCell cell;
        cell.index = WholeField(c, "index", 0, KeptRun::MAX_CELLS - 1, where);
        cell.slot = cell.index;
        // The index was range-checked two lines up, so it is a valid position in taken, which
        // Decode sizes to MAX_CELLS. Two cells in one place would make the field ambiguous, so the
        // file is refused.
        if (taken[static_cast<std::size_t>(cell.index)])
            throw std::runtime_error(where + ".index is taken by another cell");
        taken[static_cast<std::size_t>(cell.index)] = true;
        cell.color = ColorFrom(Member(c, "color", where), where + ".color");
        cell.resistance = WholeField(c, "resistance", 0, KeptRun::MAX_NUMBER, where);
        cell.initialResistance = WholeField(c, "initialResistance", 0, KeptRun::MAX_NUMBER, where);
        cell.weight = WholeField(c, "weight", 0, KeptRun::MAX_WEIGHT, where);
        cell.multiplier = Flag(c, "multiplier", where);
        const json& position = Member(c, "position", where);
        if (!position.is_array() || position.size() != 2)
            throw std::runtime_error(where + ".position is not two reals");
        cell.position = {Real(position.at(0), KeptRun::MAX_DISTANCE, where + ".position"),
                         Real(position.at(1), KeptRun::MAX_DISTANCE, where + ".position")};
        run.cells.push_back(cell);
    }
    const json& colors = List(body, "lastAvailableColors", KeptRun::MAX_AVAILABLE_COLORS);
    for (std::size_t i = 0; i < colors.size(); ++i)
        run.lastAvailableColors.push_back(
            ColorFrom(colors[i], fmt::format("lastAvailableColors[{0}]", i)));
    run.launcherColor = ColorFrom(Member(body, "launcherColor", {}), "launcherColor");
}

/// The entry of a table a value names by its place.
const json& Entry(const json& table, const json& place, const std::string& what) {
    // An empty table gives the range 0 to -1, which no place satisfies, so even place 0 is
    // refused.
    const auto at = Whole(place, 0, static_cast<std::int64_t>(table.size()) - 1, what);
    return table.at(static_cast<std::size_t>(at));
}

/// Version 2: cells as [index, colour, number, first number, weight, multiplier, x, y], the
/// colour and place naming entries of the tables `colors`, `xs` and `ys`.
void ReadCellsTwo(const json& body, RunState& run, std::vector<bool>& taken) {
    // The limit is the most Encode can add: one colour per cell, one per launcher list entry, and
    // one for the launcher itself.
    const json& colors =
        List(body, "colors", KeptRun::MAX_CELLS + KeptRun::MAX_AVAILABLE_COLORS + 1);
    const json& xs = List(body, "xs", KeptRun::MAX_CELLS);
    const json& ys = List(body, "ys", KeptRun::MAX_CELLS);
    const json& cells = List(body, "cells", KeptRun::MAX_CELLS);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const json& c = cells[i];
        const std::string where = fmt::format("cells[{0}]", i);
        if (!c.is_array() || c.size() != 8)
            throw std::runtime_error(where + " is not a list of eight values");
        RunCell cell;
        cell.index = static_cast<int>(Whole(c[0], 0, KeptRun::MAX_CELLS - 1, where + ".index"));
        // The slot is not in the file; a cell read back takes its index as its slot.
        cell.slot = cell.index;
        if (taken[static_cast<std::size_t>(cell.index)])
            throw std::runtime_error(where + ".index is taken by another cell");
        taken[static_cast<std::size_t>(cell.index)] = true;
        // The table entry is checked each time a cell names it, so an entry that nothing names is
        // never examined.
        cell.color = ColorFrom(Entry(colors, c[1], where + ".color"), where + ".color");
        cell.resistance =
            static_cast<int>(Whole(c[2], 0, KeptRun::MAX_NUMBER, where + ".resistance"));
        cell.initialResistance =
            static_cast<int>(Whole(c[3], 0, KeptRun::MAX_NUMBER, where + ".initialResistance"));
        cell.weight = static_cast<int>(Whole(c[4], 0, KeptRun::MAX_WEIGHT, where + ".weight"));
        cell.multiplier = Whole(c[5], 0, 1, where + ".multiplier") == 1;
        const std::string place = where + ".position";
        cell.position = {Real(Entry(xs, c[6], place), KeptRun::MAX_DISTANCE, place),
                         Real(Entry(ys, c[7], place), KeptRun::MAX_DISTANCE, place)};
        run.cells.push_back(cell);
    }
    // The launcher's list as runs of one colour: [colour, count].
    const json& runs = List(body, "lastAvailableColors", KeptRun::MAX_AVAILABLE_COLORS);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string where = fmt::format("lastAvailableColors[{0}]", i);
        if (!runs[i].is_array() || runs[i].size() != 2)
            throw std::runtime_error(where + " is not a colour and a count");
        const engine::Color color = ColorFrom(Entry(colors, runs[i][0], where), where);
        // What is left of the limit on the expanded list. Without it, a short file could ask for a
        // huge list through its counts. When nothing is left the range is 1 to 0, and any further
        // run is refused.
        const auto left = KeptRun::MAX_AVAILABLE_COLORS -
                          static_cast<std::int64_t>(run.lastAvailableColors.size());
        const auto count = Whole(runs[i][1], 1, left, where + " count");
        run.lastAvailableColors.insert(run.lastAvailableColors.end(),
                                       static_cast<std::size_t>(count), color);
    }
    run.launcherColor =
        ColorFrom(Entry(colors, Member(body, "launcherColor", {}), "launcherColor"),
                  "launcherColor");
}

}  // namespace

// The error is set only when the result is empty. Format and version are tested first, so a
// foreign or newer file gets its own message and not one about damage.
std::optional<RunState> KeptRun::Decode(std::string_view bytes, std::string& error) {
    try {
        const json file = json::parse(bytes);
        if (!file.is_object() || Field<std::string>(file, "format") != FORMAT) {
            error = "not a kept run";
            return std::nullopt;
        }
        const int version = Field<int>(file, "version");
        if (version != 1 && version != VERSION) {
            error = "version " + std::to_string(version) + ", this build reads 1 to " +
                    std::to_string(VERSION);
            return std::nullopt;
        }
        const std::string bodyText = Field<std::string>(file, "run");
        // Compared before the inner text is parsed, so damage is reported as such and not as some
        // odd field error further on.
        if (Checksum(bodyText) != Field<std::uint64_t>(file, "checksum")) {
            error = "checksum does not match";
            return std::nullopt;
        }
        const json body = json::parse(bodyText);
        RunState run;
        // One mark per possible cell index, shared with the reader of either version to find
        // duplicates.
        std::vector<bool> taken(MAX_CELLS, false);
        if (version == 1)
            ReadCellsOne(body, run, taken);
        else
            ReadCellsTwo(body, run, taken);
        // Must be read before ballsLaunchCount, whose upper limit depends on it: at wave 12 the
        // most allowed is MAX_START_BALLS + 12.
        run.wavesCount = WholeField(body, "wavesCount", 1, MAX_WAVES);
        run.ballsLaunchCount =
            WholeField(body, "ballsLaunchCount", 1, MAX_START_BALLS + run.wavesCount);
        run.boosterScore = WholeField(body, "boosterScore", 0, MAX_BOOSTER_SCORE);
        run.boosterPrevScore = WholeField(body, "boosterPrevScore", 0, MAX_BOOSTER_SCORE);
        run.reviveUsed = Flag(body, "reviveUsed");
        run.pairCheck = Flag(body, "pairCheck");
        run.endOfTurnCount = WholeField(body, "endOfTurnCount", 0, MAX_TURNS_PER_LINE);
        run.fieldOffset = Real(Member(body, "fieldOffset", {}), MAX_DISTANCE, "fieldOffset");
        // Optional: a file without this list is accepted, and colorsMet stays as RunState sets it.
        if (body.contains("colorsMet")) {
            const json& met = List(body, "colorsMet", MAX_COLORS);
            for (std::size_t i = 0; i < met.size(); ++i)
                run.colorsMet.push_back(static_cast<int>(
                    Whole(met[i], 0, MAX_COLORS - 1, fmt::format("colorsMet[{0}]", i))));
        }
        const json& random = Member(body, "random", {});
        if (!random.is_string()) throw std::runtime_error("random is not a text");
        run.randomState = random.get<std::string>();
        // A stuck generator would keep returning the same draws, so the file is refused here
        // instead of failing during play.
        if (engine::Random::StateIsStuck(run.randomState))
            throw std::runtime_error("random is a generator state stuck at zero");
        return run;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace hexfall
