#pragma once
// Drives the developer console from a text stream, one command line at a time, each run as if
// typed and sent, and echoes every console message as a plain line. The line `wait N` lets N
// frames pass before the next line. The next line is read only once the previous one and its
// wait are done, and reading blocks, so the frame each line runs at depends on the script alone,
// never on when its text arrives. When the stream ends, the run is asked to end.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Application;
}

namespace hexfall {

class DebugConsoleView;

class ConsoleScript : public engine::Component {
public:
    static constexpr const char* WAIT_COMMAND = "wait";
    /// No console command comes near this; a longer line is skipped, said, and never held.
    static constexpr std::size_t MAX_LINE_BYTES = 4096;

    // Scene data; none is owned.
    DebugConsoleView* console = nullptr;
    std::istream* input = nullptr;
    /// Where console messages are echoed; null for nowhere.
    std::ostream* echo = nullptr;
    /// Asked to quit when the script is over; null to keep running.
    engine::Application* application = nullptr;

    /// Frames still to pass before the next line.
    long FramesToWait() const { return framesToWait; }
    bool Finished() const { return finished; }
    /// Lines run so far.
    long LinesRun() const { return linesRun; }

    /// After the game's commands, so "wait" comes last in the list.
    int ExecutionOrder() const override { return 10; }
    void Start() override;
    /// Runs the next line, unless a wait is under way.
    void Update() override;

    void Wait(const std::string& frames);

    /// Raised with each line read, just before it runs.
    engine::Event<const std::string&> OnLineRun;

private:
    /// The next line to run, or false at the end of the stream. Blank lines and lines starting
    /// with "#" are skipped.
    bool ReadLine(std::string& line);

    long framesToWait = 0;
    long linesRun = 0;
    long linesRead = 0;
    bool finished = false;
    engine::ScopedSubscription echoSubscription;
};

}  // namespace hexfall
