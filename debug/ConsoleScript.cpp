/*
 * Start registers the wait command and the optional echo on the console. Update then takes at most
 * one line a frame from ReadLine and passes it to the console. A wait line comes back through the
 * console into Wait, which sets the count that the following updates use up. Without a console,
 * neither Start nor Update does anything.
 */
#include "debug/ConsoleScript.h"

#include <charconv>

#include <fmt/format.h>

#include "debug/DebugConsoleView.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/Application.h"

namespace hexfall {

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // A non-blank character is known to exist here, so the search from the end finds one too. For
    // " ab " first is 1 and the last is 2, giving a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void ConsoleScript::Start() {
    if (!console) return;
    console->AddDebugCommand(WAIT_COMMAND, [this](const std::string& frames) { Wait(frames); });
    if (echo)
        echoSubscription = console->OnMessageDisplayed.Subscribe(
            [this](DebugMessageDecorator::MessageSeverity severity, const std::string& message) {
                *echo << DebugMessageDecorator::PlainLine(severity, message) << '\n';
                // Flushed line by line, so a reader on the other end sees each message as it is
                // displayed.
                echo->flush();
            });
}

void ConsoleScript::Wait(const std::string& frames) {
    const std::string text = Trimmed(frames);
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the ptr check is what refuses
    // "5x". A refused text leaves the current count as it was.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) {
        if (console)
            console->DisplayMessage(fmt::format("wait: \"{0}\" is not a number of frames",
                                                engine::PrintableText(text, 64)),
                                    DebugMessageDecorator::MessageSeverity::ERROR);
        return;
    }
    framesToWait = value;
}

bool ConsoleScript::ReadLine(std::string& line) {
    if (!input) return false;
    std::string raw;
    for (;;) {
        // Read by hand rather than with getline, which would hold a line of any length.
        raw.clear();
        // An overlong line is still read up to its newline, so its tail is not taken for a command
        // of its own.
        bool tooLong = false;
        bool any = false;
        for (int c = input->get(); c != std::char_traits<char>::eof(); c = input->get()) {
            any = true;
            if (c == '\n') break;
            if (raw.size() < MAX_LINE_BYTES)
                raw.push_back(static_cast<char>(c));
            else
                tooLong = true;
        }
        // Only a read that gets no character at all is the end: a last line without a newline
        // still runs.
        if (!any) return false;
        ++linesRead;
        if (tooLong) {
            if (console)
                console->DisplayMessage(fmt::format("script line {0} is over {1} bytes: skipped",
                                                    linesRead, MAX_LINE_BYTES),
                                        DebugMessageDecorator::MessageSeverity::ERROR);
            continue;
        }
        line = Trimmed(raw);
        if (!line.empty() && line.front() != '#') return true;
    }
}

void ConsoleScript::Update() {
    if (finished || !console) return;
    // After `wait 2` runs in frame 10, frames 11 and 12 count down and return, and the next line
    // runs in frame 13.
    if (framesToWait > 0) {
        --framesToWait;
        return;
    }
    std::string line;
    if (!ReadLine(line)) {
        finished = true;
        if (application) application->Quit();
        return;
    }
    ++linesRun;
    OnLineRun.Raise(line);
    console->ManualSetCommand(line);
}

}  // namespace hexfall
