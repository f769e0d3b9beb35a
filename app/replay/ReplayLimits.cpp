// How far a replay reaches, against what a real run stays within (Replay::MAX_FRAMES and the
// others): a replay is refused, and a recording stops, beyond them.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/replay/ReplayFile.h"

namespace hexfall {

namespace {

// Compares greater than a real frame number, so a kind that has run out is not picked while
// another still has records left.
constexpr long NONE = std::numeric_limits<long>::max();

/// Gives the frames of one kind of record in order, then NONE.
using FramePull = std::function<long()>;

template <typename T, typename F>
FramePull Frames(const std::vector<T>& list, F frame) {
    // The list is held by reference and must outlive the pull. The position is held by value, so a
    // copied pull goes on from its own place.
    return [&list, frame, i = std::size_t{0}]() mutable {
        return i < list.size() ? frame(list[i++]) : NONE;
    };
}

/// The longest stretch of frames with nothing in any kind of record, as its first and last
/// frame.
std::pair<long, long> LongestQuiet(std::vector<FramePull> pulls, long frames) {
    // heads[k] holds the next frame of kind k. The smallest head is the next frame with anything
    // in it, and only that kind is pulled again, which needs the records of a kind in ascending
    // order. At least one pull is required, because the smallest head is dereferenced.
    std::vector<long> heads;
    for (FramePull& pull : pulls) heads.push_back(pull());
    long previous = 0;
    std::pair<long, long> longest{0, 0};
    for (;;) {
        const auto first = std::min_element(heads.begin(), heads.end());
        // The cap makes the stretch after the last record count too. With records at 10 and 50 in
        // 100 frames the gaps are 10, 40 and 50, so the answer is {50, 100}. On a tie the earlier
        // stretch stays.
        const long frame = std::min(*first, frames);
        if (frame - previous > longest.second - longest.first) longest = {previous, frame};
        if (*first >= frames) return longest;
        // A record out of order cannot move the mark back, which would make the next gap look
        // longer than it is.
        previous = std::max(previous, frame);
        *first = pulls[static_cast<std::size_t>(first - heads.begin())]();
    }
}

}  // namespace

std::string Replay::Overreach(const Reach& reach) {
    if (reach.frames > MAX_FRAMES)
        return fmt::format("it claims {0} frames, more than the {1} a recording keeps",
                           reach.frames, MAX_FRAMES);
    if (reach.games == 0 || reach.frames != reach.lastGameEnd)
        return fmt::format("it claims {0} frames, but its last game ends at frame {1}",
                           reach.frames, reach.lastGameEnd);
    // The test above has already returned for zero games, so this cannot divide by zero. The
    // division rounds down: three games may take two frames more than three times the limit and
    // still pass.
    if (reach.frames / static_cast<long>(reach.games) > MAX_FRAMES_PER_GAME)
        return fmt::format(
            "it claims {0} frames for {1} games, more than the {2} a game may take on average",
            reach.frames, reach.games, MAX_FRAMES_PER_GAME);
    if (reach.inputEvents > MAX_INPUT_EVENTS)
        return fmt::format("it holds {0} input events, more than the {1} a recording keeps",
                           reach.inputEvents, MAX_INPUT_EVENTS);
    if (reach.busiestFrame > MAX_EVENTS_PER_FRAME)
        return fmt::format(
            "a frame has {0} input events, more than the {1} a real run delivers in one",
            reach.busiestFrame, MAX_EVENTS_PER_FRAME);
    if (reach.quietTo - reach.quietFrom > MAX_QUIET_FRAMES)
        return fmt::format(
            "nothing is recorded from frame {0} to frame {1}, more than the {2} frames in a row "
            "a recording keeps without anything in them",
            reach.quietFrom, reach.quietTo, MAX_QUIET_FRAMES);
    // An empty text means within the limits, and ReplayRecorder::Keep tests for just that.
    return {};
}

std::string Replay::Overreach() const {
    // A run of steps changes nothing inside it: only its first frame is news.
    FramePull stepChanges = [this, i = std::size_t{0}, first = 1L]() mutable {
        // Frames count from 1 here: runs of 3, 2 and 4 frames report changes at frames 1, 4 and 6.
        if (i >= steps.size()) return NONE;
        const long at = first;
        first += steps[i++].frames;
        return at;
    };
    std::size_t busiest = encodedInput.BusiestFrame();
    for (std::size_t i = 0, inFrame = 0; i < input.size(); ++i) {
        // Counts neighbours with the same frame, so events at frames 5, 5 and 7 give 1, 2, 1 and a
        // busiest frame of 2.
        inFrame = i > 0 && input[i].frame == input[i - 1].frame ? inFrame + 1 : 1;
        busiest = std::max(busiest, inFrame);
    }
    FramePull inputFrames = Frames(input, [](const engine::RecordedInput& e) { return e.frame; });
    // Events still in encoded form are read one at a time instead of being unpacked into a list.
    // std::function needs a callable it can copy, hence the shared reader, whose position the
    // copies have in common.
    if (input.empty() && encodedInput.Count() > 0)
        inputFrames = [reader = std::make_shared<ReplayInputLog::Reader>(encodedInput)] {
            engine::RecordedInput e;
            return reader->Next(e) ? e.frame : NONE;
        };
    std::vector<FramePull> pulls = {
        std::move(inputFrames),
        stepChanges,
        Frames(consoleLines, [](const ReplayConsoleLine& c) { return c.frame; }),
        Frames(presses, [](const ReplayPress& p) { return p.frame; }),
        Frames(adAnswers, [](const AdAnswer& a) { return a.frame; }),
        Frames(views, [](const ReplayView& v) { return v.frame; }),
        Frames(turns, [](const ReplayTurn& t) { return t.frame; }),
        Frames(games, [](const ReplayGame& g) { return g.endFrame; }),
    };
    const auto [quietFrom, quietTo] = LongestQuiet(std::move(pulls), frames);
    // back() on an empty list is undefined, so no games becomes an end at frame 0, which the other
    // overload refuses by the game count.
    return Overreach({frames, games.size(), games.empty() ? 0 : games.back().endFrame,
                      std::max(input.size(), encodedInput.Count()), busiest, quietFrom,
                      quietTo});
}

}  // namespace hexfall
