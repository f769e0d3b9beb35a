// The kept run's file: what is written reads back the same, and every damaged or foreign file
// is refused with a reason, never half-read.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/BitCast.h"
#include "engine/core/Random.h"
#include "gameplay/KeptRun.h"

namespace hexfall {
namespace {

// The valid run that the tests below copy, encode or edit one field of. Its values must stay
// inside the ranges Decode accepts, because the refusal tests rely on their single edit being the
// only thing wrong.
RunState Sample() {
    RunState run;
    // Each cell in the slot of its index, alive, as a resumed field lays it out.
    run.cells = {{0, {0.1f, 0.2f, 0.3f, 1.0f}, 12, 14, 3, false, {0.5f, -1.25f}, 0, 0, {}},
                 {7, {1.0f / 3.0f, 0.5f, 0.25f, 1.0f}, 1, 9, 1, true, {0.1f, 0.7f}, 7, 0, {}}};
    run.wavesCount = 17;
    run.ballsLaunchCount = 4;
    run.boosterScore = 8;
    run.boosterPrevScore = 3;
    run.reviveUsed = true;
    run.launcherColor = {0.7f, 0.1f, 0.9f, 1.0f};
    run.pairCheck = false;
    run.endOfTurnCount = 2;
    run.fieldOffset = -0.75f;
    // The same colour as cell 0, so with cell 1 and the launcher the run holds three distinct
    // colours. The table tests point at entries 40 and 99, well past those.
    run.lastAvailableColors = {{0.1f, 0.2f, 0.3f, 1.0f}};
    run.colorsMet = {0, 1, 3};
    // One draw is taken so the saved state is not that of a fresh generator: it reads "seed 99
    // draws 1".
    engine::Random random(99);
    random.NextRaw();
    run.randomState = random.SaveState();
    return run;
}

// ASSERT stops the test before the empty result of a refused file is dereferenced, and prints the
// reason Decode gave.
TEST(KeptRun, ReadsBackExactly) {
    const RunState run = Sample();
    std::string error;
    const auto back = KeptRun::Decode(KeptRun::Encode(run), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, run);
}

// Computed here apart from KeptRun, so the tests can sign texts they build themselves. If the
// checksum in KeptRun changed, the files made with this one would be refused.
std::uint64_t Checksum(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a, the file's checksum
    // Bytes are taken as unsigned: a plain char of 0x80 or more may be negative, and its sign
    // would spread over the upper bits of h in the XOR. The multiplication is meant to wrap at 64
    // bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

/// The file as version 1 was written (by the JSON library, from a document of the run): every
/// colour and place in full in each cell.
std::string AsVersionOneWroteIt(const RunState& run) {
    using nlohmann::json;
    // Floats are written as the integer of their bit pattern, so no decimal rounding can creep in:
    // 1.0f becomes 1065353216. That is what lets a value such as 1.0f / 3.0f compare equal after
    // reading.
    auto bits = [](float f) { return engine::BitCast<std::uint32_t>(f); };
    auto color = [&](engine::Color c) {
        return json::array({bits(c.r), bits(c.g), bits(c.b), bits(c.a)});
    };
    // Made an array explicitly, since a default json value is null and a run without cells would
    // then write null instead of [].
    json cells = json::array();
    // The slot is not written. The round trip still gives an equal run because the cells used here
    // all have a slot equal to their index.
    for (const RunCell& c : run.cells)
        cells.push_back({{"index", c.index},
                         {"color", color(c.color)},
                         {"resistance", c.resistance},
                         {"initialResistance", c.initialResistance},
                         {"weight", c.weight},
                         {"multiplier", c.multiplier},
                         {"position", json::array({bits(c.position.x), bits(c.position.y)})}});
    json colors = json::array();
    for (engine::Color c : run.lastAvailableColors) colors.push_back(color(c));
    const json body = {{"cells", cells},
                       {"wavesCount", run.wavesCount},
                       {"ballsLaunchCount", run.ballsLaunchCount},
                       {"boosterScore", run.boosterScore},
                       {"boosterPrevScore", run.boosterPrevScore},
                       {"reviveUsed", run.reviveUsed},
                       {"launcherColor", color(run.launcherColor)},
                       {"pairCheck", run.pairCheck},
                       {"endOfTurnCount", run.endOfTurnCount},
                       {"fieldOffset", bits(run.fieldOffset)},
                       {"lastAvailableColors", colors},
                       {"colorsMet", run.colorsMet},
                       {"random", run.randomState}};
    // The run is dumped to text first and stored in the outer object as a string. The checksum
    // covers exactly this text, before the outer dump escapes its quotes, and does not cover the
    // format or version beside it.
    const std::string text = body.dump();
    const std::uint64_t h = Checksum(text);
    const json file = {{"format", KeptRun::FORMAT},
                       {"version", 1},
                       {"checksum", h},
                       {"run", text}};
    return file.dump() + "\n";
}

// Runs one set of runs through both formats: a file in the old layout must decode to the same
// RunState as one written by Encode.
TEST(KeptRun, EitherVersionReadsBackExactly) {
    // Apart from the random state this is a default RunState, so its defaults must be values
    // Decode accepts. A default wavesCount of 0, for example, would be refused, as the NoWave case
    // below shows.
    RunState empty;
    empty.randomState = "";
    RunState odd = Sample();
    // Signed zeros, a tiny and a large float, and zero for every number of the cell: values that a
    // decimal or a "not set" reading could lose.
    odd.cells.push_back({120, {0.0f, -0.0f, 1e-30f, 1.0f}, 0, 0, 0, true, {-0.0f, 1e6f}, 120, 0, {}});
    odd.colorsMet.clear();
    odd.lastAvailableColors.clear();
    odd.fieldOffset = -0.0f;
    // Characters that need care in JSON, nested twice: a single backslash becomes two in the run's
    // text and four in the file. The length 43 takes in the last character, \x7f, but not the
    // literal's terminator.
    odd.randomState = std::string("quote \" back \\ tab \t nl \n cr \r bell \x07 del \x7f", 43);
    RunState big = Sample();
    // Indexes 10 to 99 stay clear of Sample's 0 and 7, since two cells with one index are refused.
    // Nearly every cell has a colour of its own, so version 2's colour table grows large.
    for (int i = 0; i < 90; ++i)
        big.cells.push_back({i + 10, {i / 90.0f, 0.5f, 0.25f, 1.0f}, i * 7, i * 9, i % 4, i % 5 == 0,
                             {i * 0.37f, -i * 1.1f}, i + 10, 0, {}});
    for (const RunState& run : {Sample(), empty, odd, big}) {
        std::string error;
        const auto one = KeptRun::Decode(AsVersionOneWroteIt(run), error);
        ASSERT_TRUE(one) << error;
        EXPECT_EQ(*one, run);
        const auto two = KeptRun::Decode(KeptRun::Encode(run), error);
        ASSERT_TRUE(two) << error;
        EXPECT_EQ(*two, run);
    }
}

TEST(KeptRun, WritesEachRepeatedColourAndPlaceOnce) {
    // A field of many cells in few colours and rows, as a real one is.
    RunState run = Sample();
    // Only two colours, ten x values and twenty y values for 200 cells: i = 57 gives the 0.1f red,
    // x = 7 * 0.9f and y = 5.
    for (int i = 0; i < 200; ++i)
        run.cells.push_back({i + 10, {i % 2 ? 0.1f : 0.9f, 0.5f, 0.25f, 1.0f}, i, i, 3, false,
                             {static_cast<float>(i % 10) * 0.9f, static_cast<float>(i / 10)},
                             i + 10, 0, {}});
    // Cells 0 and 1 are Sample's, so cells[5] is the one made with i = 3, an odd one with red
    // 0.1f. The 500 equal entries can be written as a single run of colour and count.
    run.lastAvailableColors.assign(500, run.cells[5].color);
    const std::string two = KeptRun::Encode(run);
    // Version 2 must take less than a fifth of version 1's size. Multiplying the smaller side
    // avoids the rounding of an integer division.
    EXPECT_LT(two.size() * 5, AsVersionOneWroteIt(run).size());
    std::string error;
    const auto back = KeptRun::Decode(two, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, run);
}

// A file without the colorsMet key must be accepted and give an empty list. The checksum in the
// literal belongs to this exact run text, so changing a character of the run means computing it
// again.
TEST(KeptRun, AFileKeptBeforeTheColoursMetWereNotedStillReads) {
    // As the build before kept it: no colours met; the field's own colours stand for them then.
    const std::string before =
        R"({"checksum":9330700250464061067,"format":"hexfall-kept-run","run":"{\"ballsLaunchCount\":4,)"
        R"(\"boosterPrevScore\":3,\"boosterScore\":8,\"cells\":[{\"color\":[1065353216,1061997773,)"
        R"(1047852277,1065353216],\"index\":1,\"initialResistance\":7,\"multiplier\":false,)"
        R"(\"position\":[1067030938,1096076492],\"resistance\":5,\"weight\":3}],\"endOfTurnCount\":2,)"
        R"(\"fieldOffset\":0,\"lastAvailableColors\":[[1065353216,1061997773,1047852277,1065353216]],)"
        R"(\"launcherColor\":[1065353216,1061997773,1047852277,1065353216],\"pairCheck\":false,)"
        R"(\"random\":\"5\",\"reviveUsed\":true,\"wavesCount\":17}","version":1})";
    std::string error;
    const auto run = KeptRun::Decode(before, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->wavesCount, 17);
    EXPECT_EQ(run->cells.size(), 1u);
    EXPECT_TRUE(run->colorsMet.empty());
}

TEST(KeptRun, RandomStateGoesOnWithTheSameDraws) {
    engine::Random a(5);
    for (int i = 0; i < 100; ++i) a.NextRaw();
    // Range must count as exactly one raw draw: 100 + 1 gives the 101 expected below. If it took
    // more, a restored generator would go on from another place.
    a.Range(0, 7);
    EXPECT_EQ(a.SaveState(), "seed 5 draws 101");
    engine::Random b(1);
    ASSERT_TRUE(b.LoadState(a.SaveState()));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextRaw(), b.NextRaw());
    EXPECT_EQ(b.SaveState(), a.SaveState());
    // Both generators have made 111 draws by now, so this is draw 112 of seed 5. It is compared at
    // the end with what c draws.
    const std::uint32_t next = b.NextRaw();
    engine::Random c(5);
    EXPECT_FALSE(c.LoadState("12 34 junk"));
    // Text after a complete state is refused too. Had c accepted this one, it would stand at draw
    // 111 and its next draw would equal next, which the last check rules out.
    EXPECT_FALSE(c.LoadState(a.SaveState() + " 5"));
    EXPECT_FALSE(c.LoadState("seed 5 draws -1"));
    // The seed does not fit in 32 bits, whose largest value is 4294967295, and must be refused,
    // not cut down.
    EXPECT_FALSE(c.LoadState("seed 99999999999 draws 1"));
    // One draw over the limit. Loading replays the draws from the seed, so the limit bounds the
    // work a file can ask for.
    EXPECT_FALSE(c.LoadState("seed 5 draws " + std::to_string(engine::Random::MAX_REPLAYED_DRAWS + 1)));
    EXPECT_NE(c.NextRaw(), next);
}

/// The generator's whole table, as the standard library prints it.
std::string Table(std::uint32_t seed, std::uint64_t draws) {
    // The layout of this text belongs to the standard library, so the tests compare with a table
    // printed at run time instead of a literal.
    std::mt19937 reference(seed);
    reference.discard(draws);
    std::ostringstream out;
    out << reference;
    return out.str();
}

TEST(KeptRun, RandomStateIsKeptWholeWhenItsDrawsAreUnknownOrMany) {
    // Loaded from a whole table (a run kept by an older build), the draws since the seed are
    // unknown: the table is what it saves, and it draws on as the generator it came from.
    engine::Random whole(1);
    // Seed 9 after one draw. The draw that follows makes it two, hence Table(9, 2), and short_
    // reaches the same place from the seed, so the third draws must agree.
    ASSERT_TRUE(whole.LoadState(Table(9, 1)));
    whole.NextRaw();
    EXPECT_EQ(whole.SaveState(), Table(9, 2));
    engine::Random short_(9);
    short_.NextRaw();
    short_.NextRaw();
    EXPECT_EQ(whole.NextRaw(), short_.NextRaw());

    engine::Random far(3);
    // The <= makes this MAX_REPLAYED_DRAWS + 1 draws, the first count LoadState would refuse as
    // "seed ... draws ...". SaveState must therefore switch to the whole table here.
    for (std::uint64_t i = 0; i <= engine::Random::MAX_REPLAYED_DRAWS; ++i) far.NextRaw();
    EXPECT_EQ(far.SaveState(), Table(3, engine::Random::MAX_REPLAYED_DRAWS + 1));
}

// make is a plain function pointer, so the cases below can only use lambdas without captures. The
// name becomes part of the test's name, which googletest limits to letters, digits and
// underscores, without repeats.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& whole);
};

// Replaces the first match only and returns the text unchanged when there is none. A pattern that
// no longer fits the file then shows up as a failing case, since the undamaged file decodes.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

class KeptRunDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(KeptRunDamage, IsRefusedWithAReason) {
    const std::string bytes = GetParam().make(KeptRun::Encode(Sample()));
    std::string error;
    EXPECT_FALSE(KeptRun::Decode(bytes, error));
    EXPECT_FALSE(error.empty());
}

// The format and version lie outside the checksum, so Decode has to check them itself. The binary
// case passes its length because its first byte is zero, where a C string would end.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptRunDamage,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return std::string(); }},
        Damage{"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        Damage{"OneByteChanged",
               [](const std::string& s) {
                   // The backslash is part of the pattern because the run is a string inside the
                   // file's JSON. 18 is as valid a wave as 17, so only the checksum can tell.
                   return Replace(s, "wavesCount\\\":17", "wavesCount\\\":18");
               }},
        Damage{"OtherVersion",
               [](const std::string& s) { return Replace(s, "\"version\":2", "\"version\":3"); }},
        Damage{"OtherFormat",
               [](const std::string& s) { return Replace(s, "hexfall-kept-run", "profile"); }},
        Damage{"NotAnObject", [](const std::string&) { return std::string("[1,2,3]"); }},
        Damage{"Binary", [](const std::string&) { return std::string("\x00\xff\x13", 3); }},
        Damage{"NoChecksum",
               [](const std::string& s) { return Replace(s, "\"checksum\"", "\"checksun\""); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole file with a fitting checksum can still hold values no run has: hand-edited, each
// must be refused, naming the field, before the game plays it (a huge weight or ball count
// never ends a turn).
struct OutOfRange {
    const char* name;
    // Applied before Encode, so the checksum matches the edited values and the refusal has to come
    // from the range checks.
    void (*edit)(RunState&);
    const char* field;  ///< named in the reason
};

class KeptRunOutOfRange : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(KeptRunOutOfRange, IsRefusedNamingTheField) {
    RunState run = Sample();
    GetParam().edit(run);
    std::string error;
    EXPECT_FALSE(KeptRun::Decode(KeptRun::Encode(run), error));
    EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

// Comparisons with NaN are false, so a check of the form "below the minimum or above the maximum"
// would let it through. The NaN cases guard against that.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr int MAX = std::numeric_limits<int>::max();

// For lists the reason must name the element: two cells in one place are reported at the second,
// cells[1], and the bad colour met at colorsMet[1], after a valid 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptRunOutOfRange,
    ::testing::Values(
        OutOfRange{"NoWave", [](RunState& r) { r.wavesCount = 0; }, "wavesCount"},
        OutOfRange{"LastWave", [](RunState& r) { r.wavesCount = MAX; }, "wavesCount"},
        OutOfRange{"NoBalls", [](RunState& r) { r.ballsLaunchCount = 0; }, "ballsLaunchCount"},
        OutOfRange{"HundredThousandBalls", [](RunState& r) { r.ballsLaunchCount = 100000; },
                   "ballsLaunchCount"},
        OutOfRange{"NegativeIndex", [](RunState& r) { r.cells[0].index = -3; }, "cells[0].index"},
        OutOfRange{"IndexPastTheLargestField", [](RunState& r) { r.cells[1].index = 100000; },
                   "cells[1].index"},
        OutOfRange{"TwoCellsInOnePlace", [](RunState& r) { r.cells[1].index = r.cells[0].index; },
                   "cells[1].index"},
        OutOfRange{"HugeWeight", [](RunState& r) { r.cells[0].weight = MAX; }, "cells[0].weight"},
        OutOfRange{"NegativeWeight", [](RunState& r) { r.cells[0].weight = -1; }, "cells[0].weight"},
        OutOfRange{"NegativeNumber", [](RunState& r) { r.cells[0].resistance = -5; },
                   "cells[0].resistance"},
        OutOfRange{"HugeNumber", [](RunState& r) { r.cells[0].initialResistance = MAX; },
                   "cells[0].initialResistance"},
        OutOfRange{"NaNPlace", [](RunState& r) { r.cells[1].position.x = NaN; },
                   "cells[1].position"},
        OutOfRange{"NaNOffset", [](RunState& r) { r.fieldOffset = NaN; }, "fieldOffset"},
        OutOfRange{"InfiniteOffset", [](RunState& r) { r.fieldOffset = -Inf; }, "fieldOffset"},
        OutOfRange{"NaNColour", [](RunState& r) { r.cells[0].color.g = NaN; }, "cells[0].color"},
        OutOfRange{"ColourPastOne", [](RunState& r) { r.launcherColor.r = 2.0f; }, "launcherColor"},
        OutOfRange{"NegativeBooster", [](RunState& r) { r.boosterScore = -1; }, "boosterScore"},
        OutOfRange{"HugeBooster", [](RunState& r) { r.boosterPrevScore = MAX; }, "boosterPrevScore"},
        OutOfRange{"TurnsPastAnyLine", [](RunState& r) { r.endOfTurnCount = MAX; },
                   "endOfTurnCount"},
        OutOfRange{"ColourMetPastThePalette",
                   [](RunState& r) {
                       r.colorsMet = {0, 100000};
                   },
                   "colorsMet[1]"},
        OutOfRange{"TooManyCells",
                   [](RunState& r) { r.cells.resize(KeptRun::MAX_CELLS + 1, r.cells[0]); },
                   "cells has"},
        OutOfRange{"StuckGenerator",
                   [](RunState& r) {
                       // With all 624 state words zero, the Mersenne Twister's recurrence yields
                       // zero forever, so such a table parses but never produces a random number.
                       std::string zeros;
                       for (int i = 0; i < 624; ++i) zeros += "0 ";
                       r.randomState = zeros + "624";
                   },
                   "random"}),
    [](const auto& info) { return std::string(info.param.name); });

// Version 2's tables: a cell or a run of the launcher's list that names what no table holds,
// in a file whose checksum fits, is refused naming the field.
struct BadTable {
    const char* name;
    // Edits the JSON and not a RunState, because Encode builds the tables from the run and so
    // would not write an index past their end.
    void (*edit)(nlohmann::json& body);
    const char* field;
};

class KeptRunBadTable : public ::testing::TestWithParam<BadTable> {};

TEST_P(KeptRunBadTable, IsRefusedNamingTheField) {
    using nlohmann::json;
    json file = json::parse(KeptRun::Encode(Sample()));
    // Parsed a second time because "run" holds the body as text, not as a nested object.
    json body = json::parse(file["run"].get<std::string>());
    GetParam().edit(body);
    file["run"] = body.dump();
    // Must follow the new dump: with the old checksum the file would be refused for that alone,
    // and the reason would not name the field.
    file["checksum"] = Checksum(file["run"].get<std::string>());
    std::string error;
    EXPECT_FALSE(KeptRun::Decode(file.dump(), error));
    EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

// A version 2 cell is an array of eight values, so erasing entry 7 leaves seven. Entry 2 for a
// place is the first past the end, as Sample has only two cells.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptRunBadTable,
    ::testing::Values(
        BadTable{"ColourPastTheTable", [](nlohmann::json& b) { b["cells"][0][1] = 99; },
                 "cells[0].color"},
        BadTable{"PlacePastTheTable", [](nlohmann::json& b) { b["cells"][1][7] = 2; },
                 "cells[1].position"},
        BadTable{"CellOfSevenValues", [](nlohmann::json& b) { b["cells"][0].erase(7); },
                 "cells[0] is not"},
        BadTable{"NoColours", [](nlohmann::json& b) { b["colors"] = nlohmann::json::array(); },
                 "cells[0].color"},
        BadTable{"RunOfNoColour",
                 [](nlohmann::json& b) { b["lastAvailableColors"][0][1] = 0; },
                 "lastAvailableColors[0] count"},
        BadTable{"RunsPastTheLongestList",
                 [](nlohmann::json& b) {
                     // The limit applies to the sum of the runs: Sample's list already gives a run
                     // of 1, and 1 + MAX_AVAILABLE_COLORS is one too many, although this run alone
                     // would fit.
                     b["lastAvailableColors"].push_back({0, KeptRun::MAX_AVAILABLE_COLORS});
                 },
                 "lastAvailableColors[1] count"},
        BadTable{"LauncherColourPastTheTable",
                 [](nlohmann::json& b) { b["launcherColor"] = 40; }, "launcherColor"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refusals above: the limits themselves are allowed, so tightening a check
// by one would turn away runs that can really occur.
TEST(KeptRun, ValuesAtTheEdgesTheGameReachesStillRead) {
    RunState run = Sample();
    run.wavesCount = KeptRun::MAX_WAVES;
    run.ballsLaunchCount = KeptRun::MAX_START_BALLS;
    run.cells[0].weight = KeptRun::MAX_WEIGHT;
    // The largest index is one below the number of cells. The slot changes with it to keep each
    // cell in the slot of its index.
    run.cells[1].index = run.cells[1].slot = KeptRun::MAX_CELLS - 1;
    run.cells[0].resistance = 0;
    std::string error;
    const auto back = KeptRun::Decode(KeptRun::Encode(run), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, run);
}

}  // namespace
}  // namespace hexfall
