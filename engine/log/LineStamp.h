#pragma once
// What the log file puts before each line: the wall time, to match a line with what the player
// saw, and the game frame, to match it with a replay. The frame is set by the run loop and may
// be read from any thread.

#include <chrono>
#include <string>

namespace engine {

class LineStamp {
public:
    static void SetFrame(long frame);
    static long Frame();

    /// "HH:MM:SS.mmm f<frame>", the time in the local time zone.
    static std::string Format(std::chrono::system_clock::time_point when, long frame);
    /// Format for the current wall time and frame.
    static std::string Now();
};

}  // namespace engine
