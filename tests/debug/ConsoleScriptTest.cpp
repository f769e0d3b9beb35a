/*
 * Feeds a text script to the debug console and checks which command runs at which frame, what is
 * echoed, and that the run quits when the script ends. Start fills the stream, builds the scene
 * with a ConsoleScript beside the view and then listens to the view's messages; RunUntilQuit steps
 * frames until the script asks the application to quit. The wave count serves as the witness that
 * end_turn really ran: it starts at 1 and each run adds one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "debug/ConsoleScript.h"

namespace hexfall::test {
namespace {

/// The console driven by a script, with the frame at which each command ran.
class ConsoleScriptFixture : public ConsoleFixture {
protected:
    // The text must be in the stream before Build, because Build runs the first frame and with it
    // the first script line.
    void Start(const std::string& text) {
        lines.str(text);
        Build(true, [&](engine::Scene&) {
            runner = &view->GetGameObject().AddComponent<ConsoleScript>();
            runner->console = view;
            runner->input = &lines;
            runner->echo = &echoed;
            runner->application = &platform.application;
        });
        // Subscribed only after Build, so the command run by that first frame is missing from
        // ranAt. The prefix is 18 characters long, which leaves the command's name, stored as
        // name@frame.
        frameSub = view->OnMessageDisplayed.Subscribe([this](Severity, const std::string& m) {
            if (m.rfind("Selected command: ", 0) == 0)
                ranAt.push_back(m.substr(18) + "@" + std::to_string(host.Clock().FrameCount()));
        });
    }
    // The limit makes a script that never quits fail its test instead of hanging it.
    void RunUntilQuit(int maxFrames = 500) {
        for (int i = 0; i < maxFrames && !platform.application.QuitRequested(); ++i)
            host.RunFrame();
    }

    std::istringstream lines;
    std::ostringstream echoed;
    ConsoleScript* runner = nullptr;
    std::vector<std::string> ranAt;
    // Declared after ranAt and so destroyed before it: the handler never outlives the list it
    // writes to.
    engine::ScopedSubscription frameSub;
};

TEST_F(ConsoleScriptFixture, EachLineRunsAtAFrameSetByTheScriptAlone) {
    // The first frame ran inside Build: the first line ran there.
    Start("end_turn\nwait 3\n\n# a comment\nball\r\nwait 0\nturn\n");
    const long first = host.Clock().FrameCount();
    RunUntilQuit();
    ASSERT_TRUE(runner->Finished());
    // With the first line at frame f, "wait 3" runs at f+1, frames f+2 to f+4 pass, and "ball"
    // runs at f+5. The blank line and the comment cost no frame, the carriage return is dropped,
    // and "wait 0" adds no frame of its own.
    EXPECT_EQ(ranAt, (std::vector<std::string>{
                         "wait@" + std::to_string(first + 1),
                         "add_10_balls@" + std::to_string(first + 5),
                         "wait@" + std::to_string(first + 6),
                         "end_turn@" + std::to_string(first + 7),
                     }));
    EXPECT_EQ(gameManager->WavesCount(), 3);
    // end_turn, wait 3, ball, wait 0 and turn; the blank line and the comment are not counted.
    EXPECT_EQ(runner->LinesRun(), 5);
    EXPECT_TRUE(platform.application.QuitRequested()) << "the end of the script ends the run";
}

TEST_F(ConsoleScriptFixture, WaitComesAfterTheTableAndEchoesArePlainLines) {
    Start("wait 1\nteleport\n");
    EXPECT_EQ(view->Commands().back().first, "wait");
    RunUntilQuit();
    EXPECT_EQ(echoed.str(),
              "[WARNING] : Selected command: wait\n"
              "[WARNING] : Unrecognized command: teleport\n");
}

TEST_F(ConsoleScriptFixture, ALineLongerThanAnyCommandIsSkippedAndSaid) {
    // A script line is read in bounded memory, however long it is.
    Start("end_turn\n" + std::string(3 << 20, 'x') + "\nend_turn\n");
    RunUntilQuit();
    EXPECT_NE(echoed.str().find("[ERROR] : script line 2 is over 4096 bytes: skipped"),
              std::string::npos)
        << echoed.str().substr(0, 300);
    EXPECT_LT(echoed.str().size(), 1000u) << "the line itself is never echoed";
    EXPECT_EQ(gameManager->WavesCount(), 3) << "the lines around it ran";
}

struct BadWaitCase {
    const char* line;
};

class BadWaitTest : public ConsoleScriptFixture,
                    public ::testing::WithParamInterface<BadWaitCase> {};

// A missing, non-numeric, negative, trailing or overflowing argument each gives an error and no
// wait, and the script goes on: the end_turn after it takes the waves from 1 to 2.
TEST_P(BadWaitTest, IsReportedAndWaitsNothing) {
    Start(std::string(GetParam().line) + "\nend_turn\n");
    RunUntilQuit();
    EXPECT_NE(echoed.str().find("[ERROR] : wait: "), std::string::npos) << echoed.str();
    EXPECT_EQ(runner->FramesToWait(), 0);
    EXPECT_EQ(gameManager->WavesCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadWaitTest,
                         ::testing::Values(BadWaitCase{"wait"}, BadWaitCase{"wait soon"},
                                           BadWaitCase{"wait -5"}, BadWaitCase{"wait 3 frames"},
                                           BadWaitCase{"wait 99999999999999999999999"}));

}  // namespace
}  // namespace hexfall::test
