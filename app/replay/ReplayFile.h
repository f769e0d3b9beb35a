#pragma once
// A recorded game and its file format. A replay holds what decides a run from its first frame:
// the seed, the content the run loaded, the data files it started from (profile, game services,
// kept run), the steps of its frames, the readings of the calendar clock and of the network's
// reachability, the raw input, the console lines and the ad network's answers it was given;
// and what the run reached, to check a playback against: the field
// and wave at every end of turn and the result of every game, the last one being the game the
// replay is kept for.
//
// The file is binary and versioned: "HXRP", the format version and the body's length (both
// uint32, little endian), the body, and the SHA-256 of the body. The README describes the body.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/RecordedInput.h"
#include "services/ads/AdAnswer.h"

namespace hexfall {

struct ReplayDataFile {
    std::string name;
    std::string bytes;
    bool operator==(const ReplayDataFile&) const = default;
};

/// `frames` frames in a row that took the step `code` stands for (see Replay::StepSeconds).
struct ReplayStepRun {
    std::uint32_t code = 0;
    std::uint32_t frames = 0;
    bool operator==(const ReplayStepRun&) const = default;
};

struct ReplayConsoleLine {
    long frame = 0;
    std::string line;
    bool operator==(const ReplayConsoleLine&) const = default;
};

/// A press made straight on a button (the bot in a run without a UI to tap through): the
/// button's place among the scene's buttons.
struct ReplayPress {
    long frame = 0;
    int button = 0;
    bool operator==(const ReplayPress&) const = default;
};

/// One end of turn: `game` counts the games of the run from 1; `wave` is the wave after it.
struct ReplayTurn {
    long frame = 0;
    int game = 0;
    int wave = 0;
    std::uint64_t field = 0;
    bool operator==(const ReplayTurn&) const = default;
};

/// The size of the game's view (the letterboxed picture, in pixels) from `frame` on: pointer
/// positions are in its pixels, so a playback must see the same.
struct ReplayView {
    long frame = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ReplayView&) const = default;
};

struct ReplayGame {
    long endFrame = 0;
    int wave = 0;
    int bursts = 0;
    bool operator==(const ReplayGame&) const = default;
};

/// Input events as a replay file keeps them, one after another: what a recording holds in
/// place of the events themselves, at a tenth of their size.
class ReplayInputLog {
public:
    /// Where a run of events stands between two of them.
    struct Cursor {
        long frame = 0;
        std::uint32_t lastX = 0, lastY = 0;
        /// Events so far in `frame`, and in the frame with the most.
        std::size_t inFrame = 0;
        std::size_t busiestFrame = 0;
    };
    /// Gives the events back in order.
    class Reader {
    public:
        explicit Reader(const ReplayInputLog& log) : log(log), left(log.Count()) {}
        /// The next event; false after the last.
        bool Next(engine::RecordedInput& out);

    private:
        const ReplayInputLog& log;
        std::size_t at = 0;
        std::size_t left;
        Cursor cursor;
    };

    ReplayInputLog() = default;
    /// `count` events already encoded in `bytes`, ending at `end`.
    ReplayInputLog(std::string bytes, std::size_t count, Cursor end);

    void Append(const engine::RecordedInput& recorded);
    std::size_t Count() const { return count; }
    /// The events of the frame that has the most.
    std::size_t BusiestFrame() const { return busiestFrame; }
    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
    std::size_t count = 0;
    long frame = 0;
    std::uint32_t lastX = 0, lastY = 0;
    std::size_t inFrame = 0;
    std::size_t busiestFrame = 0;
};

struct Replay {
    /// 2: pad input, and the buttons of the game since the settings and the daily challenge
    /// (presses are kept by button index, so a replay of version 1 would press other buttons).
    static constexpr std::uint32_t VERSION = 2;
    static constexpr std::size_t MAX_BYTES = 32u << 20;
    /// Steps are kept in units of 10 microseconds; code 0 is the host's fixed step.
    static constexpr double STEP_UNIT = 1e-5;

    /// What a real run stays within. The recorder stops recording a run that goes past any of
    /// them, so a file beyond them was not written by the game, and a playback of it would
    /// run for days: a reader refuses it.
    /// Frames of a whole replay: 77 hours at 60 frames a second.
    static constexpr long MAX_FRAMES = 1L << 24;
    /// Frames each game of a replay may take on average, the time before it included: 19 hours
    /// at 60 frames a second.
    static constexpr long MAX_FRAMES_PER_GAME = 1L << 22;
    /// Frames in a row without anything recorded (no input, step change, turn, press, console
    /// line, ad answer or view change): 4.9 hours at 60 frames a second.
    static constexpr long MAX_QUIET_FRAMES = 1L << 20;
    /// Input events of a whole replay, and of one frame: a mouse, ten fingers and a pad report
    /// far fewer in a frame (hovers of one frame reach the game as one; a mouse that reports
    /// 8,000 times a second gives 133 moves in a frame at 60 frames a second).
    static constexpr std::size_t MAX_INPUT_EVENTS = 1u << 21;
    static constexpr std::size_t MAX_EVENTS_PER_FRAME = 1024;

    enum Flags : std::uint32_t {
        HEADLESS = 1u << 0,
        /// Ad answers arrived in lockstep with the frames (headless runs).
        ADS_LOCKSTEP = 1u << 1,
        BOT = 1u << 2,
        /// The developer console was there (it makes the session a debug build).
        CONSOLE = 1u << 3,
        /// Console lines were read from a script; they are in consoleLines.
        CONSOLE_SCRIPT = 1u << 4,
        /// Nothing was drawn and there was no UI (--fast): the bot pressed buttons directly.
        NO_UI = 1u << 5,
        /// The kept game is the daily challenge of `dailyDate`.
        DAILY = 1u << 6,
        /// Every play of the run started the daily challenge (--daily).
        DAILY_RUN = 1u << 7,
    };

    std::uint32_t seed = 1;
    std::string contentVersion;
    std::uint32_t flags = 0;
    /// "YYYY-MM-DD" with the DAILY flag, else empty.
    std::string dailyDate;
    /// The seed of that day's challenge, with the DAILY flag.
    std::uint32_t dailySeed = 0;
    double fixedDeltaTime = 1.0 / 60.0;
    /// Frames the recording covers; a playback runs exactly these.
    long frames = 0;
    std::vector<ReplayDataFile> dataFiles;
    /// Wall seconds of each reading of the calendar clock, in reading order.
    std::vector<std::int64_t> clockReadings;
    /// Each answer to "is the network reachable" (1 yes, 0 no), in asking order.
    std::vector<std::uint8_t> networkReadings;
    std::vector<ReplayStepRun> steps;
    std::vector<engine::RecordedInput> input;
    /// The input as the file holds it, in place of `input`, when decoded so (a playback reads
    /// it as it plays: a tenth of the memory).
    ReplayInputLog encodedInput;
    std::vector<ReplayConsoleLine> consoleLines;
    std::vector<ReplayPress> presses;
    std::vector<AdAnswer> adAnswers;
    std::vector<ReplayView> views;
    std::vector<ReplayTurn> turns;
    std::vector<ReplayGame> games;

    /// The game the replay is kept for: the last one.
    const ReplayGame& Game() const { return games.back(); }

    /// The code a measured step is kept as, and the step a code stands for: the run takes the
    /// decoded step, so a playback computes with the very same value.
    static std::uint32_t StepCode(double seconds, double fixedDeltaTime);
    double StepSeconds(std::uint32_t code) const;

    /// How far a run reaches, in the terms of the limits above.
    struct Reach {
        long frames = 0;
        std::size_t games = 0;
        long lastGameEnd = 0;
        std::size_t inputEvents = 0;
        /// The input events of the frame that has the most.
        std::size_t busiestFrame = 0;
        /// The longest stretch of frames with nothing recorded, from its first to its last.
        long quietFrom = 0;
        long quietTo = 0;
    };
    /// Empty when the run stays within the limits above and ends with its last game, else a
    /// sentence saying where it goes past them.
    static std::string Overreach(const Reach& reach);
    std::string Overreach() const;

    /// With `input` in place of the events of `input` (a recording keeps them encoded).
    std::string Encode(const ReplayInputLog& input) const;

    std::string Encode() const;
    /// Empty, with a sentence saying why in `error`, for anything but a whole, undamaged file
    /// of this version. With `inputEncoded` the input is checked as thoroughly but kept in
    /// `encodedInput`.
    static std::optional<Replay> Decode(std::string_view bytes, std::string& error,
                                        bool inputEncoded = false);
    /// The body alone, without header or checksum: Decode's last step, open to the fuzzer,
    /// which could never forge a checksum to reach it.
    static std::optional<Replay> DecodeBody(std::string_view body, std::string& error,
                                            bool inputEncoded = false);

private:
    std::string EncodeWith(const ReplayInputLog* input) const;
};

}  // namespace hexfall
