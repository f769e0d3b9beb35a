// The replay file: everything a replay holds comes back from its bytes, and a file that is not
// a whole, undamaged replay of this version is refused with a sentence saying why.
#include "app/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace hexfall {
namespace {

// Builds replays in memory, encodes them and decodes the bytes again, checking either that nothing
// was lost or that the refusal gives the right reason. Sample() is the valid starting point, with
// an entry in each list the round trip compares; EndingAt() and Hovers() reshape it for the tests
// of limits. Its parts depend on each other: the steps must cover the frame count, records must
// not come after the last frame, and the last game must end on it. A change to one usually needs a
// change to the others, or a different refusal than the one under test comes first.
Replay Sample() {
    Replay r;
    // Above 2147483647, so a seed that passed through a signed 32-bit number would not come back
    // the same.
    r.seed = 4000000000u;
    r.contentVersion = "0123456789abcdef";
    r.flags = Replay::HEADLESS | Replay::CONSOLE_SCRIPT | Replay::DAILY;
    r.dailyDate = "2027-01-05";
    r.dailySeed = 3000000000u;
    r.frames = 300;
    // The length is given because the content starts with a zero byte; without it the string would
    // end there and be empty. It counts 3 control bytes and the 7 letters of "profile".
    r.dataFiles = {{"data.bin", std::string("\0\1\2profile", 10)}, {"run.json", "{}"}};
    // The clock repeats a reading and then goes back 10000 seconds, so the format cannot count on
    // times that rise.
    r.clockReadings = {1735000000, 1735000000, 1734990000};
    r.networkReadings = {1, 0, 1};
    // Pairs of a step code and how many frames in a row took it. The counts must add up to
    // `frames`: 100 + 1 + 199 = 300. Code 0 is the fixed step.
    r.steps = {{0, 100}, {1667, 1}, {Replay::StepCode(0.02, r.fixedDeltaTime), 199}};
    using T = engine::InputEventType;
    // Covers the awkward values: several events on one frame, a negative and a very large
    // coordinate, negative zero, text outside ASCII, a pad axis at its end and one in between, and
    // an event on the very last frame.
    r.input = {{1, engine::InputEvent::Pointer(T::PointerDown, 0, {270.5f, 100.25f})},
               {1, engine::InputEvent::Pointer(T::PointerMove, 0, {-3.0f, 1e6f})},
               {7, engine::InputEvent::Pointer(T::PointerUp, 2, {0.0f, -0.0f})},
               {8, engine::InputEvent::ForKey(T::KeyDown, engine::Key::BackQuote)},
               {8, engine::InputEvent::ForText("wait 3 é")},
               {9, engine::InputEvent::ForKey(T::KeyDown, engine::Key::Shift)},
               {9, engine::InputEvent::ForPadButton(T::PadButtonDown, engine::PadButton::DpadRight)},
               {10, engine::InputEvent::ForPadAxis(engine::PadAxis::LeftX, -1.0f)},
               {10, engine::InputEvent::ForPadAxis(engine::PadAxis::RightY,
                                                   12345 * engine::kPadAxisStep)},
               {300, engine::InputEvent::Of(T::FocusLost)}};
    r.consoleLines = {{2, "booster_fill"}, {2, "wait 10"}};
    r.presses = {{5, 0}, {9, 41}};
    r.adAnswers = {{1, AdAnswer::Kind::READY, "", 0, 0},
                   {40, AdAnswer::Kind::WILL_NOT_DISPLAY, "continue_iv", 2, 4},
                   {41, AdAnswer::Kind::ERROR, "closed for maintenance", 3, 0}};
    r.views = {{1, 540, 960}, {200, 1080, 1920}};
    // The first hash has its top bit set and uses all 64 bits, so a narrower or signed field would
    // show.
    r.turns = {{120, 1, 2, 0xfedcba9876543210ull}, {250, 1, 3, 1}};
    // Ends on frame 300, the same as `frames`; a replay that goes on after its last game is
    // refused.
    r.games = {{300, 3, 17}};
    return r;
}

TEST(ReplayFile, EverythingComesBackFromTheBytes) {
    const Replay r = Sample();
    std::string error;
    std::optional<Replay> back = Replay::Decode(r.Encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->contentVersion, r.contentVersion);
    EXPECT_EQ(back->flags, r.flags);
    EXPECT_EQ(back->dailyDate, r.dailyDate);
    EXPECT_EQ(back->dailySeed, r.dailySeed);
    // Sample() leaves this at its default. It is compared exactly, because step codes are worked
    // out against it.
    EXPECT_EQ(back->fixedDeltaTime, r.fixedDeltaTime);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->dataFiles, r.dataFiles);
    EXPECT_EQ(back->clockReadings, r.clockReadings);
    EXPECT_EQ(back->networkReadings, r.networkReadings);
    EXPECT_EQ(back->adAnswers, r.adAnswers);
    EXPECT_EQ(back->steps, r.steps);
    ASSERT_EQ(back->input.size(), r.input.size());
    // Events are compared field by field, so a failure names the field that was lost.
    for (std::size_t i = 0; i < r.input.size(); ++i) {
        const engine::InputEvent& a = back->input[i].event;
        const engine::InputEvent& b = r.input[i].event;
        EXPECT_EQ(back->input[i].frame, r.input[i].frame);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.touchId, b.touchId);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.padButton, b.padButton);
        EXPECT_EQ(a.padAxis, b.padAxis);
        EXPECT_EQ(a.axisValue, b.axisValue) << "a stick's position to the bit";
        // To the bit: -0 stays -0.
        EXPECT_EQ(std::signbit(a.position.y), std::signbit(b.position.y));
        // Equality alone would not do for y: -0.0f == 0.0f is true, which is why the sign is
        // checked separately.
        EXPECT_EQ(a.position, b.position);
    }
    EXPECT_EQ(back->consoleLines, r.consoleLines);
    EXPECT_EQ(back->presses, r.presses);
    EXPECT_EQ(back->views, r.views);
    EXPECT_EQ(back->turns, r.turns);
    EXPECT_EQ(back->games, r.games);
    // Equal bytes also catch a difference in anything encoded that is not compared above.
    EXPECT_EQ(back->Encode(), r.Encode());

    // A playback keeps the input as the file holds it and reads it as it plays.
    std::optional<Replay> encoded = Replay::Decode(r.Encode(), error, true);
    ASSERT_TRUE(encoded) << error;
    // With the third argument true the events stay in `encodedInput` and the plain list is left
    // empty, so code that looks at `input` finds nothing in this mode.
    EXPECT_TRUE(encoded->input.empty());
    ASSERT_EQ(encoded->encodedInput.Count(), r.input.size());
    ReplayInputLog::Reader reader(encoded->encodedInput);
    for (const engine::RecordedInput& want : r.input) {
        engine::RecordedInput got;
        ASSERT_TRUE(reader.Next(got));
        EXPECT_EQ(got.frame, want.frame);
        EXPECT_EQ(got.event.type, want.event.type);
        EXPECT_EQ(got.event.position, want.event.position);
        EXPECT_EQ(got.event.text, want.event.text);
        EXPECT_EQ(got.event.axisValue, want.event.axisValue);
    }
    engine::RecordedInput past;
    // After the last event Next returns false, which is how a reader learns that the input is
    // over.
    EXPECT_FALSE(reader.Next(past));
    // Encoding has to take the events from `encodedInput` here, as `input` is empty.
    EXPECT_EQ(encoded->Encode(), r.Encode());
}

TEST(ReplayFile, StepsComeBackAsTheValuesTheRunTook) {
    const Replay r;
    // The fixed step has code 0 to itself, and StepSeconds gives back the exact value for it.
    EXPECT_EQ(Replay::StepCode(r.fixedDeltaTime, r.fixedDeltaTime), 0u);
    EXPECT_EQ(r.StepSeconds(0), r.fixedDeltaTime);
    // 0.0 and 1e-9 are the edge cases: they are next to no time at all, yet must not get code 0,
    // which would play back as a whole fixed step.
    for (double measured : {0.0166, 0.016671, 0.1, 0.0, 1e-9}) {
        const std::uint32_t code = Replay::StepCode(measured, r.fixedDeltaTime);
        EXPECT_GT(code, 0u) << measured;
        // A code holds a rounded time, so up to one unit may be lost on the way in.
        EXPECT_NEAR(r.StepSeconds(code), measured, Replay::STEP_UNIT) << measured;
        // What the run took is what a playback gives back, bit for bit.
        EXPECT_EQ(Replay::StepCode(r.StepSeconds(code), r.fixedDeltaTime), code) << measured;
    }
}

// Changes a copy of the finished bytes and leaves the length and checksum fields as they were,
// unlike `edited` below, which changes the replay before encoding.
std::string Rewrap(const std::string& file, const std::function<void(std::string&)>& change) {
    std::string bytes = file;
    change(bytes);
    return bytes;
}

TEST(ReplayFile, DamagedAndForeignFilesAreRefusedWithTheReason) {
    const std::string good = Sample().Encode();
    // Gives a file whose bytes are in order but whose content is not, so the refusal has to come
    // from the check of that content and not from the checksum.
    auto edited = [](std::function<void(Replay&)> change) {
        Replay r = Sample();
        change(r);
        return r.Encode();
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    };
    // The expected texts are fragments of the message. Where they hold numbers, these follow from
    // Sample(): cutting the last step run from 199 frames to 1 leaves 100 + 1 + 1 = 102 of 300.
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"another format", "GIF89a" + good, "not a replay file"},
        {"cut in its header", good.substr(0, 7), "ends inside its header"},
        {"another version", Rewrap(good, [](std::string& b) { b[4] = 1; }),
         "format version 1; this build plays version 2"},
        {"cut short", good.substr(0, good.size() - 1), "bytes where"},
        {"grown", good + "x", "bytes where"},
        {"a changed byte", Rewrap(good, [](std::string& b) { b[20] ^= 0x10; }),
         "checksum does not match"},
        {"no game", edited([](Replay& r) { r.games.clear(); }), "holds no finished game"},
        {"a data file outside its folder",
         edited([](Replay& r) { r.dataFiles[0].name = "../data.bin"; }),
         "is not a plain file name"},
        {"input after its last frame", edited([](Replay& r) { r.input.back().frame = 301; }),
         "comes after the last frame 300"},
        {"steps for fewer frames", edited([](Replay& r) { r.steps.back().frames = 1; }),
         "frame steps cover 102 frames of 300"},
        {"a position that is no number",
         edited([](Replay& r) { r.input[0].event.position.x = NAN; }), "is not a number"},
        {"an ad type the network has not", edited([](Replay& r) { r.adAnswers[1].first = 3; }),
         "ad answer's value 3 is out of range"},
        {"a daily without a date", edited([](Replay& r) { r.dailyDate = "2027-02-30"; }),
         "daily's date is not"},
        {"a frame step of no time", edited([](Replay& r) { r.fixedDeltaTime = 0.0; }),
         "not a time a frame can take"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// A replay claims no more than a real run needs: its frames end with its last game, nothing is
// still for hours on end, and input comes at a rate a mouse, fingers and a pad can give. The
// game's own recorder stops recording before it would write such a file.
Replay EndingAt(long frames) {
    Replay r = Sample();
    // The frame count, the steps and the last game's end are moved together, so that the length
    // stays consistent. Sample()'s other records stay where they are, so `frames` should not be
    // below 300.
    r.frames = frames;
    r.steps = {{0, static_cast<std::uint32_t>(frames)}};
    r.games.back().endFrame = frames;
    return r;
}

Replay Hovers(std::size_t events, std::size_t perFrame) {
    // At least 300 frames, because Sample()'s other records, such as the turn at frame 250, are
    // still there. For 2097153 events at 1024 a frame it is 2048 + 2 = 2050 frames, and the last
    // event falls on frame 2049. `perFrame` must not be zero.
    Replay r = EndingAt(std::max(static_cast<long>(events / perFrame) + 2, 300L));
    // Sample()'s own events would otherwise add to the counts under test.
    r.input.clear();
    for (std::size_t i = 0; i < events; ++i)
        r.input.push_back({static_cast<long>(1 + i / perFrame),
                           engine::InputEvent::Pointer(engine::InputEventType::Hover, 0,
                                                       {static_cast<float>(i % 500), 10.0f})});
    return r;
}

TEST(ReplayFile, AClaimBeyondWhatARunProducesIsRefused) {
    // Sample()'s last record but its game's end is at frame 300.
    const long lastRecord = 300;
    // Three games over 3 × MAX + 3 frames average one frame more than allowed, the smallest excess
    // that divides evenly.
    Replay manyGames = EndingAt(3 * Replay::MAX_FRAMES_PER_GAME + 3);
    manyGames.games = {{1000, 3, 1}, {2000, 3, 1}, {manyGames.frames, 3, 1}};
    // A turn every 524288 frames, half the longest quiet stretch allowed, so that the replay is
    // refused for its long games and not for being still.
    for (long f = 1L << 19; f < manyGames.frames; f += 1L << 19)
        manyGames.turns.push_back({f, 3, 3, 0});
    // The count alone is raised to 2^40 afterwards, because EndingAt() stores it in a 32-bit step
    // run too, where it would not fit.
    Replay forEver = EndingAt(Replay::MAX_FRAMES);
    forEver.frames = 1L << 40;
    struct Case {
        const char* what;
        Replay replay;
        const char* expected;
    };
    const Case cases[] = {
        {"2^40 frames", forEver, "frame count 1099511627776 is out of range"},
        {"frames after its game's end",
         [] {
             // The steps still cover all 5000 frames, so the game's earlier end is the one thing
             // that does not fit.
             Replay r = EndingAt(5000);
             r.games.back().endFrame = 4000;
             return r;
         }(),
         "claims 5000 frames, but its last game ends at frame 4000"},
        {"still for too long", EndingAt(lastRecord + Replay::MAX_QUIET_FRAMES + 1),
         "nothing is recorded from frame 300 to frame 1048877"},
        {"games far too long", manyGames, "more than the 4194304 a game may take on average"},
        {"too many events in a frame", Hovers(Replay::MAX_EVENTS_PER_FRAME + 1, Replay::MAX_EVENTS_PER_FRAME + 1),
         "frame 1 has more than 1024 input events"},
        {"too many events", Hovers(Replay::MAX_INPUT_EVENTS + 1, Replay::MAX_EVENTS_PER_FRAME),
         "2097153 input events, more than the 2097152 a recording keeps"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Keeping the input encoded must not skip the limits, so both ways of decoding are tried.
        // The message checked below is the one from the second call.
        EXPECT_FALSE(Replay::Decode(c.replay.Encode(), error, true)) << c.what << ", kept encoded";
        EXPECT_FALSE(Replay::Decode(c.replay.Encode(), error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
        // What the recorder asks of the run it holds before it writes it.
        EXPECT_NE(c.replay.Overreach(), "") << c.what;
    }

    // Right at the limits, a replay is whole.
    for (const Replay& within : {EndingAt(lastRecord + Replay::MAX_QUIET_FRAMES),
                                 Hovers(Replay::MAX_EVENTS_PER_FRAME, Replay::MAX_EVENTS_PER_FRAME)}) {
        std::string error;
        // One step less than the refused cases: quiet up to frame 300 + 1048576 = 1048876, and
        // exactly 1024 events in frame 1. Together they pin each limit as the last value allowed.
        EXPECT_TRUE(Replay::Decode(within.Encode(), error)) << error;
        EXPECT_EQ(within.Overreach(), "");
    }
}

}  // namespace
}  // namespace hexfall
