/*
 * Turns a Replay into the bytes of its file and back. Encoding writes the header and body into one
 * string, patches in the body's length and appends a digest; decoding checks magic, version,
 * length and digest in that order before it parses the body. The body carries no field tags, so
 * WriteBody and ReadBody must take the same fields in the same order. Most lists store differences
 * from the previous item and can only be read from their start. Input events have one encoding,
 * written by ReplayInputLog::Append and read by ReadEvent, and both must update the running frame,
 * position bits and event counts alike.
 */
#include "app/replay/ReplayFile.h"

#include <sha2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/BitCast.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Date.h"

namespace hexfall {

namespace {

constexpr std::string_view MAGIC = "HXRP";
// Four bytes of magic, four of version and four of body length; the body starts at this offset.
constexpr std::size_t HEADER = 12;
constexpr std::size_t DIGEST = SHA256_DIGEST_LENGTH;
// Longest console line or typed text kept; longer ones are cut when recorded.
constexpr std::size_t MAX_TEXT = 4096;
// Contact ids beyond any screen's fingers mean a damaged file.
constexpr std::uint64_t MAX_TOUCH_ID = 1024;
constexpr auto LAST_EVENT_TYPE = static_cast<std::uint64_t>(engine::InputEventType::PadAxisMotion);
// The file keeps event types by number: the README lists them, and these must not move.
static_assert(static_cast<int>(engine::InputEventType::PointerDown) == 0 &&
              static_cast<int>(engine::InputEventType::Hover) == 4 &&
              static_cast<int>(engine::InputEventType::Text) == 7 &&
              static_cast<int>(engine::InputEventType::Resumed) == 12 && LAST_EVENT_TYPE == 15);

std::array<std::uint8_t, DIGEST> Sha256(std::string_view bytes) {
    std::array<std::uint8_t, DIGEST> digest{};
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

// Folds the sign into the lowest bit, so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. The right shift gives all ones for a negative number, which flips the
// other bits.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) {
    // The low bit turns into 0 or all ones and undoes the flip: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The type alone decides which fields follow it in the file. Append and ReadEvent both ask these
// helpers, so a type moved from one group to another changes the format.
bool IsPointer(engine::InputEventType type) {
    using T = engine::InputEventType;
    return type == T::PointerDown || type == T::PointerMove || type == T::PointerUp ||
           type == T::PointerCancel || type == T::Hover;
}
bool IsKey(engine::InputEventType type) {
    return type == engine::InputEventType::KeyDown || type == engine::InputEventType::KeyUp;
}
bool IsPadButton(engine::InputEventType type) {
    return type == engine::InputEventType::PadButtonDown ||
           type == engine::InputEventType::PadButtonUp;
}
// Axis positions are kept as the device's 16-bit steps, so they read back to the same float.
std::int64_t AxisSteps(float value) {
    // The clamp keeps steps within -32767 to 32767, so their zigzag form never passes the 2 *
    // 32767 that ReadEvent accepts. A value of 0.5 becomes 16384, as lround takes halves away from
    // zero.
    return static_cast<std::int64_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Only ever appends. `out` is open so that callers can reserve it, move a buffer in and out, or
// patch bytes already written.
class Writer {
public:
    void Varint(std::uint64_t v) {
        // Seven bits a byte, lowest first, with the high bit set while more follow: 300 is written
        // as AC 02.
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    }
    void Fixed(std::uint64_t v, int bytes) {
        // Lowest byte first whatever the host's own order, so 300 in four bytes is 2C 01 00 00.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void Text(std::string_view s) {
        // The length goes first, so the text may hold any bytes, zeros included.
        Varint(s.size());
        out.append(s);
    }
    std::string out;
};

/// Reads the body; the first failure sticks and every later read gives zeros.
class Reader {
public:
    // Keeps only a view: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : in(bytes) {}

    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten rounds at most, with shifts from 0 to 63. A tenth byte that still announces another
        // one is a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            const auto b = static_cast<std::uint8_t>(in[at++]);
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number runs on past 64 bits");
        return 0;
    }
    /// A number no larger than `max`, or a failure naming `what`.
    std::uint64_t Bounded(std::uint64_t max, const char* what) {
        const std::uint64_t v = Varint();
        if (ok() && v > max) Fail(fmt::format("{0} {1} is out of range", what, v));
        // Gives 0 after a failure, so callers can cast the result to a narrower type or an enum
        // before they look at ok().
        return ok() ? v : 0;
    }
    /// A count of items that each take at least one byte.
    std::size_t Count(const char* what) { return Bounded(in.size() - at, what); }
    std::uint64_t Fixed(int bytes) {
        // Checks the whole width at once, so the loop below needs no check of its own.
        if (!Need(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in[at++])) << (8 * i);
        return v;
    }
    std::string Text(std::size_t max, const char* what) {
        // The length is held against `max`, then against the bytes left, before any string is
        // made: a damaged length cannot cause a huge allocation.
        const std::size_t n = Bounded(max, what);
        if (!Need(n)) return {};
        std::string s(in.substr(at, n));
        at += n;
        return s;
    }
    void Fail(std::string why) {
        // The first reason is kept, as later ones only follow from it. An empty `why` leaves the
        // reader ok, which the end of ReadBody relies on.
        if (error.empty()) error = std::move(why);
    }
    bool ok() const { return error.empty(); }
    bool AtEnd() const { return at == in.size(); }
    std::size_t Left() const { return in.size() - at; }
    std::size_t At() const { return at; }
    /// The bytes from `from` to where the reader is.
    std::string_view Slice(std::size_t from) const { return in.substr(from, at - from); }
    const std::string& Error() const { return error; }

private:
    bool Need(std::size_t n) {
        if (!ok()) return false;
        // Compares by subtraction because `at + n` could wrap around for a large `n`; `at` never
        // passes the size, so the difference cannot.
        if (in.size() - at < n) {
            Fail("it ends in the middle of a record");
            return false;
        }
        return true;
    }

    std::string_view in;
    std::size_t at = 0;
    // Doubles as the state: empty means nothing has failed yet.
    std::string error;
};

/// The largest value each of an ad answer's numbers may take: the last member of the
/// publishing library's enumeration it stands for.
struct AdRanges {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};
// A number that a kind does not use gets the range 0, so a file with anything else in its place is
// refused.
AdRanges RangesOf(AdAnswer::Kind kind) {
    constexpr std::uint64_t AD_TYPES = 2, REASONS = 4, STATUSES = 2, ERRORS = 3;
    switch (kind) {
        case AdAnswer::Kind::WILL_DISPLAY:
        case AdAnswer::Kind::CLOSED:
            return {AD_TYPES, 0};
        case AdAnswer::Kind::WILL_NOT_DISPLAY:
            return {AD_TYPES, REASONS};
        case AdAnswer::Kind::AVAILABILITY:
        case AdAnswer::Kind::MORE_GAMES:
            return {STATUSES, 0};
        case AdAnswer::Kind::ERROR:
            return {ERRORS, 0};
        default:
            return {};
    }
}

/// Frames kept as gaps from the previous one; `frame` follows along and must stay in the run.
long NextFrame(Reader& r, long& frame, long last, const char* what) {
    // A gap of 0 is valid: several items may share a frame. With `last` at 100 and `frame` at 90,
    // a gap of 15 passes this bound, but the sum of 105 fails the check below.
    const std::uint64_t gap = r.Bounded(static_cast<std::uint64_t>(last), what);
    frame += static_cast<long>(gap);
    if (r.ok() && frame > last)
        r.Fail(fmt::format("{0} at frame {1} comes after the last frame {2}", what, frame, last));
    return frame;
}

// Checks nothing itself. Frames within each list must not go down: a step from 10 back to 8 would
// be cast to a number near 2^64, which ReadBody refuses.
void WriteBody(const Replay& replay, const ReplayInputLog* input, Writer& w) {
    w.Varint(replay.seed);
    w.Text(replay.contentVersion);
    w.Varint(replay.flags);
    // The two daily fields exist only with this flag, so the flags have to be written before them.
    if (replay.flags & Replay::DAILY) {
        w.Text(replay.dailyDate);
        w.Varint(replay.dailySeed);
    }
    // The double's own bits, so it reads back exactly; a decimal or scaled form could shift the
    // step a playback computes with.
    w.Fixed(engine::BitCast<std::uint64_t>(replay.fixedDeltaTime), 8);
    w.Varint(static_cast<std::uint64_t>(replay.frames));

    w.Varint(replay.dataFiles.size());
    for (const ReplayDataFile& f : replay.dataFiles) {
        w.Text(f.name);
        w.Text(f.bytes);
    }
    w.Varint(replay.clockReadings.size());
    std::int64_t previous = 0;
    for (std::int64_t reading : replay.clockReadings) {
        // The clock may be set back, so differences are signed: readings 1000, 1003, 1001 are kept
        // as 1000, 3, -2 and written as 2000, 6, 3.
        w.Varint(ZigZag(reading - previous));
        previous = reading;
    }
    w.Varint(replay.networkReadings.size());
    for (std::uint8_t reading : replay.networkReadings) w.Varint(reading);
    w.Varint(replay.steps.size());
    // Against the previous code: a window's steps stay within a few units of each other.
    std::int64_t code = 0;
    for (const ReplayStepRun& s : replay.steps) {
        // Widened to 64 bits before subtracting, since codes are unsigned: going from 1667 to 0
        // must give -1667, written as 3333.
        w.Varint(ZigZag(static_cast<std::int64_t>(s.code) - code));
        code = s.code;
        w.Varint(s.frames);
    }

    // A given log is copied as it stands and `replay.input` is ignored. Without one, a fresh log
    // encodes the events here, so both ways give the same format.
    if (input) {
        w.Varint(input->Count());
        w.out += input->Bytes();
    } else {
        ReplayInputLog own;
        for (const engine::RecordedInput& r : replay.input) own.Append(r);
        w.Varint(own.Count());
        w.out += own.Bytes();
    }
    w.Varint(replay.consoleLines.size());
    // Each list counts its gaps from frame 0 again, so its first gap is the frame itself.
    long frame = 0;
    for (const ReplayConsoleLine& c : replay.consoleLines) {
        w.Varint(static_cast<std::uint64_t>(c.frame - frame));
        frame = c.frame;
        w.Text(c.line);
    }
    w.Varint(replay.presses.size());
    frame = 0;
    for (const ReplayPress& p : replay.presses) {
        w.Varint(static_cast<std::uint64_t>(p.frame - frame));
        frame = p.frame;
        w.Varint(static_cast<std::uint64_t>(p.button));
    }
    w.Varint(replay.adAnswers.size());
    frame = 0;
    for (const AdAnswer& a : replay.adAnswers) {
        w.Varint(static_cast<std::uint64_t>(a.frame - frame));
        frame = a.frame;
        w.Varint(static_cast<std::uint64_t>(a.kind));
        w.Text(a.text);
        w.Varint(static_cast<std::uint64_t>(a.first));
        w.Varint(static_cast<std::uint64_t>(a.second));
    }
    w.Varint(replay.views.size());
    frame = 0;
    for (const ReplayView& v : replay.views) {
        w.Varint(static_cast<std::uint64_t>(v.frame - frame));
        frame = v.frame;
        w.Varint(static_cast<std::uint64_t>(v.width));
        w.Varint(static_cast<std::uint64_t>(v.height));
    }
    w.Varint(replay.turns.size());
    frame = 0;
    for (const ReplayTurn& t : replay.turns) {
        w.Varint(static_cast<std::uint64_t>(t.frame - frame));
        frame = t.frame;
        w.Varint(static_cast<std::uint64_t>(t.game));
        w.Varint(static_cast<std::uint64_t>(t.wave));
        // Eight fixed bytes, as a value that uses all 64 bits would take ten as a varint.
        w.Fixed(t.field, 8);
    }
    w.Varint(replay.games.size());
    frame = 0;
    for (const ReplayGame& g : replay.games) {
        w.Varint(static_cast<std::uint64_t>(g.endFrame - frame));
        frame = g.endFrame;
        w.Varint(static_cast<std::uint64_t>(g.wave));
        w.Varint(static_cast<std::uint64_t>(g.bursts));
    }
}

/// One input event of a run; `at` follows along, and failures stick in `r`.
engine::RecordedInput ReadEvent(Reader& r, ReplayInputLog::Cursor& at, long last) {
    engine::RecordedInput e;
    // Has to be taken before NextFrame moves `at.frame`; it tells whether this event shares the
    // frame of the one before.
    const long previous = at.frame;
    e.frame = NextFrame(r, at.frame, last, "an input event");
    at.inFrame = e.frame == previous ? at.inFrame + 1 : 1;
    at.busiestFrame = std::max(at.busiestFrame, at.inFrame);
    if (r.ok() && at.inFrame > Replay::MAX_EVENTS_PER_FRAME)
        r.Fail(fmt::format("frame {0} has more than {1} input events, more than a real run "
                           "delivers in one",
                           e.frame, Replay::MAX_EVENTS_PER_FRAME));
    // After a failure this is type 0, PointerDown. The rest then runs on zeros, and the caller
    // sees the failure through `r`.
    e.event.type = static_cast<engine::InputEventType>(
        r.Bounded(LAST_EVENT_TYPE, "an input event's type"));
    if (IsPointer(e.event.type)) {
        e.event.touchId = static_cast<int>(r.Bounded(MAX_TOUCH_ID, "a contact id"));
        // XOR with the last bits undoes the XOR in Append. The result stays in the cursor for the
        // next pointer event, even when events of other types come between.
        at.lastX ^= static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "a position"));
        at.lastY ^= static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "a position"));
        e.event.position = {engine::BitCast<float>(at.lastX), engine::BitCast<float>(at.lastY)};
        // Any 32 bits can come out of the XOR, including those of infinity or NaN, so the finished
        // floats are checked and not the numbers read.
        if (r.ok() && !(std::isfinite(e.event.position.x) && std::isfinite(e.event.position.y)))
            r.Fail("a pointer position is not a number");
    } else if (IsKey(e.event.type)) {
        e.event.key = static_cast<engine::Key>(
            r.Bounded(static_cast<std::uint64_t>(engine::kKeyCount - 1), "a key"));
    } else if (IsPadButton(e.event.type)) {
        e.event.padButton = static_cast<engine::PadButton>(
            r.Bounded(static_cast<std::uint64_t>(engine::kPadButtonCount - 1), "a pad button"));
    } else if (e.event.type == engine::InputEventType::PadAxisMotion) {
        e.event.padAxis = static_cast<engine::PadAxis>(
            r.Bounded(static_cast<std::uint64_t>(engine::kPadAxisCount - 1), "a pad axis"));
        // The bound is the zigzag form of 32767; -32767 takes 65533.
        const std::int64_t steps = UnZigZag(r.Bounded(2 * 32767, "a pad axis position"));
        e.event.axisValue = static_cast<float>(steps) * engine::kPadAxisStep;
    } else if (e.event.type == engine::InputEventType::Text) {
        e.event.text = r.Text(MAX_TEXT, "a typed text's length");
    }
    if (r.ok() && e.frame < 1) r.Fail("an input event comes before the first frame");
    return e;
}

// Does not return at the first failure: later reads give zeros and the loops stop on ok().
// `replay` may then be half filled, so the caller must test `r` before using it.
void ReadBody(Reader& r, Replay& replay, bool inputEncoded) {
    constexpr std::uint64_t MAX_INT = std::numeric_limits<int>::max();
    replay.seed = static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "the seed"));
    replay.contentVersion = r.Text(64, "the content version's length");
    replay.flags = static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "the flags"));
    if (replay.flags & Replay::DAILY) {
        replay.dailyDate = r.Text(10, "the daily's date length");
        if (r.ok() && !engine::Date::Parse(replay.dailyDate))
            r.Fail("the daily's date is not a YYYY-MM-DD date");
        replay.dailySeed = static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "the daily's seed"));
    }
    replay.fixedDeltaTime = engine::BitCast<double>(r.Fixed(8));
    // Put as "not within the range" so that NaN, which fails every comparison, is refused too.
    if (r.ok() && !(replay.fixedDeltaTime > 0.0 && replay.fixedDeltaTime <= 1.0))
        r.Fail("the fixed frame step is not a time a frame can take");
    replay.frames = static_cast<long>(r.Bounded(Replay::MAX_FRAMES, "the frame count"));
    const long last = replay.frames;

    // Count limits `n` to the bytes left, so a damaged count cannot ask for more items than the
    // body could hold.
    for (std::size_t n = r.Count("the number of data files"); r.ok() && n > 0; --n) {
        ReplayDataFile f;
        f.name = r.Text(255, "a data file's name length");
        f.bytes = r.Text(Replay::MAX_BYTES, "a data file's length");
        if (r.ok() && !engine::DataFolder::CheckName(f.name))
            r.Fail(
                fmt::format("\"{0}\" is not a plain file name", engine::PrintableText(f.name, 80)));
        replay.dataFiles.push_back(std::move(f));
    }
    std::int64_t reading = 0;
    for (std::size_t n = r.Count("the number of clock readings"); r.ok() && n > 0; --n) {
        // Readings stay within some thousands of years of 1970.
        constexpr std::int64_t FAR = std::int64_t{1} << 40;
        // A zigzag value of 2^42 is a step of 2^41, the whole distance from -FAR to FAR. Any two
        // valid readings can thus follow each other, and the sum stays far from overflow.
        reading += UnZigZag(r.Bounded(std::uint64_t{1} << 42, "a clock step"));
        if (r.ok() && (reading > FAR || reading < -FAR)) r.Fail("a clock reading is out of range");
        replay.clockReadings.push_back(reading);
    }
    for (std::size_t n = r.Count("the number of network readings"); r.ok() && n > 0; --n)
        replay.networkReadings.push_back(
            static_cast<std::uint8_t>(r.Bounded(1, "a network reading")));
    std::uint64_t stepped = 0;
    std::int64_t code = 0;
    for (std::size_t n = r.Count("the number of frame steps"); r.ok() && n > 0; --n) {
        ReplayStepRun s;
        // Leaves room for a change from 0 to the largest 32-bit code or back, whose zigzag form is
        // just under 2^33.
        code += UnZigZag(r.Bounded(std::uint64_t{1} << 33, "a frame step's change"));
        if (r.ok() && (code < 0 || code > 0xffffffffll)) r.Fail("a frame step is out of range");
        s.code = static_cast<std::uint32_t>(code);
        s.frames = static_cast<std::uint32_t>(r.Bounded(0xffffffffu, "a run of frame steps"));
        stepped += s.frames;
        replay.steps.push_back(s);
    }
    // Every frame needs exactly one step: runs of 600, 1 and 299 frames fit a replay of 900 and no
    // other.
    if (r.ok() && stepped != static_cast<std::uint64_t>(last))
        r.Fail(fmt::format("its frame steps cover {0} frames of {1}", stepped, last));

    const std::size_t events = r.Count("the number of input events");
    if (r.ok() && events > Replay::MAX_INPUT_EVENTS)
        r.Fail(fmt::format("it holds {0} input events, more than the {1} a recording keeps",
                           events, Replay::MAX_INPUT_EVENTS));
    // Each event takes two bytes at least: a count the bytes cannot hold reserves no more.
    if (r.ok() && !inputEncoded) replay.input.reserve(std::min(events, r.Left() / 2));
    // Marks where the events begin, so that their bytes can be lifted out whole after the loop has
    // checked them.
    const std::size_t inputStart = r.At();
    ReplayInputLog::Cursor cursor;
    for (std::size_t n = events; r.ok() && n > 0; --n) {
        // Decoded in both modes, so encoded input passes the same checks; only what is kept
        // differs.
        engine::RecordedInput e = ReadEvent(r, cursor, last);
        if (!inputEncoded) replay.input.push_back(std::move(e));
    }
    // The cursor stands after the last event, which gives the log its busiest frame and lets
    // Append carry on from there.
    if (r.ok() && inputEncoded)
        replay.encodedInput = ReplayInputLog(std::string(r.Slice(inputStart)), events, cursor);
    long frame = 0;
    for (std::size_t n = r.Count("the number of console lines"); r.ok() && n > 0; --n) {
        ReplayConsoleLine c;
        c.frame = NextFrame(r, frame, last, "a console line");
        c.line = r.Text(MAX_TEXT, "a console line's length");
        replay.consoleLines.push_back(std::move(c));
    }
    frame = 0;
    for (std::size_t n = r.Count("the number of button presses"); r.ok() && n > 0; --n) {
        ReplayPress p;
        p.frame = NextFrame(r, frame, last, "a button press");
        p.button = static_cast<int>(r.Bounded(MAX_INT, "a button"));
        replay.presses.push_back(p);
    }
    frame = 0;
    for (std::size_t n = r.Count("the number of ad answers"); r.ok() && n > 0; --n) {
        AdAnswer a;
        a.frame = NextFrame(r, frame, last, "an ad answer");
        a.kind = static_cast<AdAnswer::Kind>(
            r.Bounded(static_cast<std::uint64_t>(AdAnswer::LAST_KIND), "an ad answer's kind"));
        a.text = r.Text(MAX_TEXT, "an ad answer's text length");
        // The ranges depend on the kind, so the kind has to be read before the two numbers.
        const AdRanges ranges = RangesOf(a.kind);
        a.first = static_cast<std::int32_t>(r.Bounded(ranges.first, "an ad answer's value"));
        a.second = static_cast<std::int32_t>(r.Bounded(ranges.second, "an ad answer's reason"));
        replay.adAnswers.push_back(std::move(a));
    }
    frame = 0;
    for (std::size_t n = r.Count("the number of view sizes"); r.ok() && n > 0; --n) {
        // Far beyond any screen; the bound keeps the sizes in an int.
        constexpr std::uint64_t MAX_PIXELS = 1 << 16;
        ReplayView v;
        v.frame = NextFrame(r, frame, last, "a view size");
        v.width = static_cast<int>(r.Bounded(MAX_PIXELS, "a view width"));
        v.height = static_cast<int>(r.Bounded(MAX_PIXELS, "a view height"));
        replay.views.push_back(v);
    }
    frame = 0;
    for (std::size_t n = r.Count("the number of turns"); r.ok() && n > 0; --n) {
        ReplayTurn t;
        t.frame = NextFrame(r, frame, last, "a turn");
        t.game = static_cast<int>(r.Bounded(MAX_INT, "a game number"));
        t.wave = static_cast<int>(r.Bounded(MAX_INT, "a wave"));
        t.field = r.Fixed(8);
        replay.turns.push_back(t);
    }
    frame = 0;
    for (std::size_t n = r.Count("the number of games"); r.ok() && n > 0; --n) {
        ReplayGame g;
        g.endFrame = NextFrame(r, frame, last, "a game's end");
        g.wave = static_cast<int>(r.Bounded(MAX_INT, "a wave"));
        g.bursts = static_cast<int>(r.Bounded(MAX_INT, "a number of bursts"));
        replay.games.push_back(g);
    }
    // Replay::Game() takes the last game without looking, so a decoded replay must have one.
    if (r.ok() && replay.games.empty()) r.Fail("it holds no finished game");
    if (r.ok() && !r.AtEnd()) r.Fail("there are bytes after its last record");
    // Comes last because it judges the whole replay. Its empty answer for a run within the limits
    // is no failure to Fail.
    if (r.ok()) r.Fail(replay.Overreach());
}

/// At least the bytes of the file `replay` encodes to (every varint at its longest).
std::size_t SizeBound(const Replay& replay, const ReplayInputLog* input) {
    // A 64-bit number in groups of seven bits takes at most ten bytes.
    constexpr std::size_t V = 10;
    std::size_t n = HEADER + DIGEST + 16 * V + replay.contentVersion.size() +
                    replay.dailyDate.size() + (replay.clockReadings.size() + replay.networkReadings.size()) * V +
                    replay.steps.size() * 2 * V + replay.presses.size() * 2 * V +
                    replay.views.size() * 3 * V + replay.turns.size() * (3 * V + 8) +
                    replay.games.size() * 3 * V;
    for (const ReplayDataFile& f : replay.dataFiles) n += f.name.size() + f.bytes.size() + 2 * V;
    for (const ReplayConsoleLine& c : replay.consoleLines) n += c.line.size() + 2 * V;
    for (const AdAnswer& a : replay.adAnswers) n += a.text.size() + 5 * V;
    // The log's size is known exactly, so its events need no estimate.
    if (input) return n + input->Bytes().size();
    // A pointer event is the longest without text: gap, type, contact id, x and y make five
    // varints.
    for (const engine::RecordedInput& r : replay.input) n += r.event.text.size() + 5 * V;
    return n;
}

}  // namespace

void ReplayInputLog::Append(const engine::RecordedInput& recorded) {
    Writer w;
    // The buffer is moved into the writer and back at the end, so adding an event does not copy
    // the log. In between, the log's own `bytes` must not be used.
    w.out = std::move(bytes);
    // Events must come in frame order; the gap is unsigned and cannot express a step back.
    w.Varint(static_cast<std::uint64_t>(recorded.frame - frame));
    inFrame = count > 0 && recorded.frame == frame ? inFrame + 1 : 1;
    busiestFrame = std::max(busiestFrame, inFrame);
    frame = recorded.frame;
    const engine::InputEvent& e = recorded.event;
    // What follows the type must mirror ReadEvent field for field. A hover by contact 0 in the
    // same frame and place as the last takes five bytes: 00 04 00 00 00.
    w.Varint(static_cast<std::uint64_t>(e.type));
    if (IsPointer(e.type)) {
        w.Varint(static_cast<std::uint64_t>(e.touchId));
        // Bits against the last position's bits: a short move changes few of them.
        const auto x = engine::BitCast<std::uint32_t>(e.position.x);
        const auto y = engine::BitCast<std::uint32_t>(e.position.y);
        w.Varint(x ^ lastX);
        w.Varint(y ^ lastY);
        lastX = x;
        lastY = y;
    } else if (IsKey(e.type)) {
        w.Varint(static_cast<std::uint64_t>(e.key));
    } else if (IsPadButton(e.type)) {
        w.Varint(static_cast<std::uint64_t>(e.padButton));
    } else if (e.type == engine::InputEventType::PadAxisMotion) {
        w.Varint(static_cast<std::uint64_t>(e.padAxis));
        w.Varint(ZigZag(AxisSteps(e.axisValue)));
    } else if (e.type == engine::InputEventType::Text) {
        w.Text(e.text);
    }
    bytes = std::move(w.out);
    ++count;
}

// Takes the three arguments at their word: `count` and `end` must be what decoding `bytes` from
// the start gives, or later appends would be encoded against the wrong frame and position.
ReplayInputLog::ReplayInputLog(std::string bytes, std::size_t count, Cursor end)
    : bytes(std::move(bytes)),
      count(count),
      frame(end.frame),
      lastX(end.lastX),
      lastY(end.lastY),
      inFrame(end.inFrame),
      busiestFrame(end.busiestFrame) {}

bool ReplayInputLog::Reader::Next(engine::RecordedInput& out) {
    if (left == 0) return false;
    // Each call reads from the first unread byte with a new body reader, while `cursor` carries
    // the frame and position over. The qualified name is needed, as plain Reader here means this
    // nested class.
    hexfall::Reader r(std::string_view(log.bytes).substr(at));
    // The log does not know the run's frame count, so no last frame is enforced here.
    out = ReadEvent(r, cursor, std::numeric_limits<long>::max());
    at += r.At();
    --left;
    // The log was checked when it was read or written: damage here is a fault of this code.
    return r.ok();
}

std::uint32_t Replay::StepCode(double seconds, double fixedDeltaTime) {
    // Only an exact match gets code 0; StepSeconds then returns the fixed step itself, with no
    // rounding.
    if (seconds == fixedDeltaTime) return 0;
    const double units = std::round(seconds / STEP_UNIT);
    // Zero is taken, so steps under half a unit, negative ones and NaN all become 1. A step of
    // 0.000004 seconds rounds to 0 units and is kept as 1.
    if (!(units >= 1.0)) return 1;
    // Converting a double beyond the 32-bit range is undefined, so long steps stop at the largest
    // code.
    if (units >= 4294967295.0) return 0xffffffffu;
    return static_cast<std::uint32_t>(units);
}

double Replay::StepSeconds(std::uint32_t code) const {
    // The other half of StepCode: 0.0167 seconds is kept as 1670 and comes back as 1670 units.
    // Code 0 depends on this replay's `fixedDeltaTime`.
    return code == 0 ? fixedDeltaTime : static_cast<double>(code) * STEP_UNIT;
}

std::string Replay::Encode() const {
    // Plain events win over the encoded log when both are there. With neither, the null pointer
    // leads to an event count of 0.
    return EncodeWith(input.empty() && encodedInput.Count() > 0 ? &encodedInput : nullptr);
}

std::string Replay::Encode(const ReplayInputLog& input) const {
    // The parameter hides the member of the same name, whose events are left out of the file.
    return EncodeWith(&input);
}

std::string Replay::EncodeWith(const ReplayInputLog* input) const {
    // One buffer for the whole file, sized up front: a long run's replay is megabytes, written
    // again at every game's end, and a growing buffer would hold it two or three times over.
    Writer file;
    file.out.reserve(SizeBound(*this, input));
    file.out.append(MAGIC);
    file.Fixed(VERSION, 4);
    file.Fixed(0, 4);  // the body's length, once it is written
    WriteBody(*this, input, file);
    const std::size_t size = file.out.size() - HEADER;
    // Overwrites the four zero bytes at offset 8, lowest byte first as Fixed writes them. This
    // goes by position, so the header's layout must not change without it.
    for (std::size_t i = 0; i < 4; ++i)
        file.out[MAGIC.size() + 4 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    // Covers the body only, so the length patched into the header does not affect it.
    const auto digest = Sha256(std::string_view(file.out).substr(HEADER));
    file.out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    // A member of a local is not moved on return by itself; without the move the whole file would
    // be copied.
    return std::move(file.out);
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string& error,
                                     bool inputEncoded) {
    if (bytes.size() < MAGIC.size() || bytes.substr(0, MAGIC.size()) != MAGIC) {
        error = "it is not a replay file";
        return std::nullopt;
    }
    if (bytes.size() < HEADER) {
        error = "it is damaged: it ends inside its header";
        return std::nullopt;
    }
    // Cannot run short: the size check above guarantees these eight bytes.
    Reader header(bytes.substr(MAGIC.size(), 8));
    const std::uint64_t version = header.Fixed(4);
    const std::uint64_t size = header.Fixed(4);
    // Comes before the length and digest checks, so a file of another version is reported as such
    // and not as damaged.
    if (version != VERSION) {
        error = fmt::format("it is a replay of format version {0}; this build plays version {1}",
                            version, VERSION);
        return std::nullopt;
    }
    // Bytes too many are refused like bytes too few: a body of 300 needs a file of 12 + 300 + 32 =
    // 344. The slices below rely on this match.
    if (bytes.size() - HEADER != size + DIGEST) {
        error = fmt::format("it is damaged: {0} bytes where {1} were written", bytes.size(),
                            size + DIGEST + HEADER);
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(HEADER, size);
    const auto digest = Sha256(body);
    if (bytes.substr(HEADER + size) !=
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) {
        error = "it is damaged: its checksum does not match its content";
        return std::nullopt;
    }
    return DecodeBody(body, error, inputEncoded);
}

std::optional<Replay> Replay::DecodeBody(std::string_view body, std::string& error,
                                         bool inputEncoded) {
    Replay replay;
    Reader r(body);
    ReadBody(r, replay, inputEncoded);
    // A failed read drops the half-filled replay; on success `error` is left as it was.
    if (!r.ok()) {
        error = "it is damaged: " + r.Error();
        return std::nullopt;
    }
    return replay;
}

}  // namespace hexfall
