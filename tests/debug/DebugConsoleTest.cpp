/*
 * Drives the debug console as a player would, through typed text, keys and clicks, and through
 * direct calls to ManualSetCommand. It checks how a line is matched to a command, what the command
 * changes in game and profile, and which messages appear. Tests call Build first, then OpenConsole
 * before typing, since the letter keys act as shortcuts while the panel is closed. Messages
 * collect in a shared list that TakeShown hands over and empties, so it is called before a step
 * whose messages are to be looked at alone. The last group covers how old lines are dropped from
 * the message area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "engine/platform/DateTimeBinary.h"
#include "progression/ProfileData.h"

namespace hexfall::test {
namespace {

// The order matters: an abbreviation runs the first name that contains it, and an empty line runs
// the first entry.
const std::vector<std::string> TABLE = {"List",
                                        "game_over",
                                        "end_turn",
                                        "destroy_lines",
                                        "clear_profile",
                                        "add_10_balls",
                                        "booster_fill",
                                        "set_last_day",
                                        "set_current_day",
                                        "save_profile",
                                        "unlock_all",
                                        "remove_ads",
                                        "show_achievements",
                                        "show_leaderboard",
                                        "social_sign_in",
                                        "social_sign_out",
                                        "deactivate_internet_connection",
                                        "force_internet_connection",
                                        "activate_more_games"};

std::vector<std::string> Names(const DebugConsoleView& view) {
    std::vector<std::string> names;
    for (const auto& entry : view.Commands()) names.push_back(entry.first);
    return names;
}

TEST_F(ConsoleFixture, RegistersTheTableInOrderAndListShowsIt) {
    Build();
    EXPECT_EQ(Names(*view), TABLE);
    // Registering a name twice keeps the first handler. If the second took over, the next line
    // would hit FAIL and the wave count would not move.
    view->AddDebugCommand("end_turn", [] { FAIL() << "a second registration replaced the first"; });
    view->ManualSetCommand("end_turn");
    EXPECT_EQ(gameManager->WavesCount(), 2);

    // Discards the messages so far, so that the indices below start at the List command's own.
    TakeShown();
    view->ManualSetCommand("");  // an empty line runs the first command
    auto listed = TakeShown();
    // The selection line, the heading and one line per command: 19 + 2 = 21.
    ASSERT_EQ(listed.size(), TABLE.size() + 2);
    EXPECT_EQ(listed[0].second, "Selected command: List");
    EXPECT_EQ(listed[1].second, "Commands List:");
    for (std::size_t i = 0; i < TABLE.size(); ++i) {
        EXPECT_EQ(listed[i + 2].second, TABLE[i]);
        EXPECT_EQ(listed[i + 2].first, Severity::WARNING);
    }
}

struct ResolveCase {
    const char* typed;
    const char* runs;  // empty: unrecognised
};

class ResolveTest : public ConsoleFixture, public ::testing::WithParamInterface<ResolveCase> {};

// Only the first word is matched, in any letter case, against the names in table order. "s"
// therefore runs List, the first name with an s in it, and "last_day 2024-01-01" finds
// set_last_day.
TEST_P(ResolveTest, FirstWordMatchesTheFirstNameContainingIt) {
    Build();
    OpenConsole();
    Type(GetParam().typed);
    Press(engine::Key::Return);
    const std::string runs = GetParam().runs;
    // An unknown word is a warning and leaves no trace in the history.
    if (runs.empty()) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().second, std::string("Unrecognized command: ") + GetParam().typed);
        EXPECT_EQ(shown.back().first, Severity::WARNING);
        EXPECT_TRUE(view->CommandsHistory().empty());
    } else {
        EXPECT_EQ(SelectedCommands(), std::vector<std::string>{runs});
        // The history keeps the full name of the command that ran, not the abbreviation typed.
        EXPECT_EQ(view->CommandsHistory(), std::vector<std::string>{runs});
    }
    EXPECT_EQ(field->GetText(), "") << "the line is emptied after a run";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResolveTest,
    ::testing::Values(ResolveCase{"turn", "end_turn"}, ResolveCase{"ball", "add_10_balls"},
                      ResolveCase{"TURN", "end_turn"}, ResolveCase{"s", "List"},
                      ResolveCase{"last_day 2024-01-01", "set_last_day"},
                      ResolveCase{"end_turn now please", "end_turn"}, ResolveCase{"teleport", ""},
                      ResolveCase{"end-turn", ""}));

TEST_F(ConsoleFixture, AStringCommandTypedWithItsArgumentGetsTheTextAfterTheFirstSpace) {
    // Set before Build so that the game already starts on this day. 2024 is a leap year, so the
    // day before March 1 is February 29.
    platform.clock.Set({{2024, 3, 1}, 8, 0, 0});
    Build();
    OpenConsole();
    Type("set_last_day 2024-02-29T10:30:00");
    Press(engine::Key::Return);
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{"set_last_day"});
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, 2) << "the day before today: a streak";
    // Raising the streak records today, so the same day never counts twice.
    engine::LocalDateTime stored = engine::DateTimeBinary::Decode(profile->Data().lastDate);
    EXPECT_EQ(stored.ToString(), "2024-03-01 08:00:00");
    EXPECT_TRUE(platform.files.Exists("/data/data.bin")) << "the profile was saved";
}

// A name alone repeats the last argument, which is empty at first. A space after the name counts
// as giving one, even with nothing behind it: "echo_arg " passes an empty text where "echo_arg"
// would pass "first one" again.
TEST_F(ConsoleFixture, AStringCommandWithoutArgumentKeepsItsPreviousOne) {
    std::vector<std::string> args;
    Build(true, nullptr);
    view->AddDebugCommand("echo_arg", [&](const std::string& arg) { args.push_back(arg); });
    view->ManualSetCommand("echo_arg");
    view->ManualSetCommand("echo_arg first one");
    view->ManualSetCommand("echo_arg");
    view->ManualSetCommand("echo_arg ");
    EXPECT_EQ(args, (std::vector<std::string>{"", "first one", "first one", ""}));
}

struct BadDateCase {
    const char* command;
    const char* date;
};

class BadDateTest : public ConsoleFixture, public ::testing::WithParamInterface<BadDateCase> {};

// The bad command is still selected, which gives the first message; its error is the second. Date,
// streak and the presence of the save file must then be as they were.
TEST_P(BadDateTest, IsReportedAndChangesNothing) {
    Build();
    // Puts a valid date in force first, so there is a known state for the bad one to leave alone.
    view->ManualSetCommand("set_current_day 2024-05-10");
    const std::int64_t lastDate = profile->Data().lastDate;
    const bool hadFile = platform.files.Exists("/data/data.bin");
    const int days = profile->Data().consecutiveDaysPlayed;
    TakeShown();
    view->ManualSetCommand(std::string(GetParam().command) + " " + GetParam().date);
    auto messages = TakeShown();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].first, Severity::ERROR);
    EXPECT_NE(messages[1].second.find(GetParam().date), std::string::npos) << messages[1].second;
    EXPECT_NE(messages[1].second.find("is not a date"), std::string::npos);
    EXPECT_EQ(profile->Data().lastDate, lastDate);
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, days);
    EXPECT_EQ(platform.files.Exists("/data/data.bin"), hadFile);
}

// Besides plain words these are dates of the right shape that do not exist (February 30, hour 25,
// month 13) and one with a time zone letter, which is not accepted either.
INSTANTIATE_TEST_SUITE_P(Dates, BadDateTest,
                         ::testing::Values(BadDateCase{"set_last_day", "yesterday"},
                                           BadDateCase{"set_last_day", "2024-02-30"},
                                           BadDateCase{"set_last_day", "2024-01-01T25:00:00"},
                                           BadDateCase{"set_last_day", "2024-01-01Z"},
                                           BadDateCase{"set_current_day", "soon"},
                                           BadDateCase{"set_current_day", "2024-13-01"}));

TEST_F(ConsoleFixture, SetCurrentDayMovesTheDayCheckToThatDate) {
    Build();
    view->ManualSetCommand("set_last_day 2024-01-01");
    // Set after set_last_day, because that command runs the day check and can change the streak
    // itself. From 3, moving from January 1 to January 2 gives 4.
    profile->Data().consecutiveDaysPlayed = 3;
    view->ManualSetCommand("set_current_day 2024-01-02T09:00:00");
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, 4) << "the next day extends the streak";
}

// Thirteen names contain an s in either case, so fifteen Tabs go through all of them and then show
// List and destroy_lines again.
TEST_F(ConsoleFixture, TabCyclesThroughTheMatchesOfWhatWasTyped) {
    Build();
    OpenConsole();
    Type("s");
    std::vector<std::string> expected;
    for (const std::string& name : TABLE)
        if (name.find('s') != std::string::npos || name.find('S') != std::string::npos)
            expected.push_back(name);
    // Guards the test itself: with very few matches the cycle would prove little.
    ASSERT_GT(expected.size(), 3u);
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < expected.size() + 2; ++i) {
        Press(engine::Key::Tab);
        seen.push_back(field->GetText());
        // Each Tab searches for the text typed by hand. If it used the completed line, the second
        // Tab would look for "List" and the cycle would stop there.
        EXPECT_EQ(view->PreviousInputText(), "s") << "Tab keeps what was typed";
    }
    std::vector<std::string> cycle = expected;
    cycle.push_back(expected[0]);
    cycle.push_back(expected[1]);
    EXPECT_EQ(seen, cycle) << "wraps to the first match";

    // Return runs the name now in the line, the second match, and not the first match for "s".
    Press(engine::Key::Return);
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{expected[1]});
}

// The current command stays empty as well, so nothing is picked behind the player's back.
TEST_F(ConsoleFixture, TabWithoutAMatchLeavesTheLineAlone) {
    Build();
    OpenConsole();
    Type("zzz");
    Press(engine::Key::Tab);
    EXPECT_EQ(field->GetText(), "zzz");
    EXPECT_EQ(view->CurrentCommand(), "");
}

// Up goes from the newest entry to the oldest and stops there, which is why the third press shows
// end_turn again. Down stops at the newest in the same way.
TEST_F(ConsoleFixture, ArrowsWalkTheHistory) {
    Build();
    OpenConsole();
    Type("turn");
    Press(engine::Key::Return);
    Type("ball");
    Press(engine::Key::Return);
    ASSERT_EQ(view->CommandsHistory(), (std::vector<std::string>{"end_turn", "add_10_balls"}));

    std::vector<std::string> recalled;
    for (int i = 0; i < 3; ++i) {
        Press(engine::Key::Up);
        recalled.push_back(field->GetText());
    }
    EXPECT_EQ(recalled, (std::vector<std::string>{"add_10_balls", "end_turn", "end_turn"}));
    Press(engine::Key::Down);
    Press(engine::Key::Down);
    EXPECT_EQ(field->GetText(), "add_10_balls");

    // Taken before the recalled line runs, to show that add_10_balls ran and not the older
    // end_turn.
    const int waves = gameManager->WavesCount();
    Press(engine::Key::Return);
    EXPECT_EQ(SelectedCommands().back(), "add_10_balls");
    EXPECT_EQ(gameManager->WavesCount(), waves);
    // One ball to begin with, plus ten for each of the two runs.
    EXPECT_EQ(gameManager->BallsLaunchCount(), 1 + 20);
}

// The panel is closed with end_turn still picked by Tab. The shortcut has to bring its own command
// and not run the one left over.
TEST_F(ConsoleFixture, AShortcutRunsItsCommandEvenAfterATabPickedAnother) {
    Build();
    OpenConsole();
    Type("turn");
    Press(engine::Key::Tab);
    ASSERT_EQ(view->CurrentCommand(), "end_turn");
    Click({440, -860});
    ASSERT_FALSE(view->IsActive());
    TakeShown();
    Press(engine::Key::A);
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{"add_10_balls"});
}

// The points clicked are the send button at (330, 0), the clear button at (450, 0) and the toggle
// at (440, -860). Clearing empties the message text but leaves the panel open.
TEST_F(ConsoleFixture, SendAndClearButtonsAndTheToggle) {
    Build();
    EXPECT_FALSE(view->IsActive()) << "hidden when created";
    OpenConsole();
    Type("end_turn");
    Click({330, 0});
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{"end_turn"});
    EXPECT_NE(text->GetText().find("Selected command: end_turn"), std::string::npos);
    Click({450, 0});
    EXPECT_EQ(text->GetText(), "");
    Click({440, -860});
    EXPECT_FALSE(view->IsActive());
}

// A closed console must let the pointer through to the game, even where its message area and send
// button would be.
TEST_F(ConsoleFixture, WhileClosedOnlyTheToggleTakesThePointer) {
    Build();
    EXPECT_FALSE(ui->IsPointerOverUI(Screen({0, 400})));
    EXPECT_FALSE(ui->IsPointerOverUI(Screen({330, 0})));
    EXPECT_TRUE(ui->IsPointerOverUI(Screen({440, -860})));
    OpenConsole();
    EXPECT_TRUE(ui->IsPointerOverUI(Screen({0, 400})));
}

struct ShortcutCase {
    engine::Key key;
    const char* command;
};

class ShortcutTest : public ConsoleFixture, public ::testing::WithParamInterface<ShortcutCase> {};

// The same key is pressed with the panel closed and then open; TakeShown in between keeps the
// first run out of the second check.
TEST_P(ShortcutTest, RunsItsCommandOnlyWhileThePanelIsClosed) {
    Build();
    TakeShown();
    Press(GetParam().key);
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{GetParam().command});
    OpenConsole();
    TakeShown();
    Press(GetParam().key);
    EXPECT_TRUE(SelectedCommands().empty()) << "keys go to the input line while it is open";
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest,
                         ::testing::Values(ShortcutCase{engine::Key::A, "add_10_balls"},
                                           ShortcutCase{engine::Key::E, "end_turn"},
                                           ShortcutCase{engine::Key::F, "booster_fill"},
                                           ShortcutCase{engine::Key::C, "clear_profile"},
                                           ShortcutCase{engine::Key::W, "destroy_lines"}));

// The keys go down as W, E, A within one frame, yet A's command runs, and it alone: neither the
// order of the presses nor their number decides.
TEST_F(ConsoleFixture, TheFirstShortcutInOrderWinsWhenSeveralAreDown) {
    Build();
    TakeShown();
    script->KeyDown(engine::Key::W).KeyDown(engine::Key::E).KeyDown(engine::Key::A);
    host.RunFrame();
    EXPECT_EQ(SelectedCommands(), std::vector<std::string>{"add_10_balls"});
}

// The toggle takes no pointer either, so the panel cannot be opened, and E leaves the waves at 1.
TEST_F(ConsoleFixture, OutsideADebugBuildTheConsoleIsHiddenAndKeysDoNothing) {
    Build(false);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->IsPointerOverUI(Screen({440, -860})));
    Press(engine::Key::E);
    EXPECT_EQ(gameManager->WavesCount(), 1);
}

TEST_F(ConsoleFixture, ClearProfileReplacesTheRecordAndQuits) {
    Build();
    profile->Data().highScore = 40;
    view->ManualSetCommand("clear_profile");
    EXPECT_EQ(profile->Data().highScore, 0);
    EXPECT_TRUE(platform.application.QuitRequested());
}

TEST_F(ConsoleFixture, GameLogLinesAreShownWithTheirSeverity) {
    Build();
    view->showLog = true;
    // showLog was changed after Build, so the object is switched off and on again for the view to
    // take it up.
    view->GetGameObject().SetActive(false);
    view->GetGameObject().SetActive(true);
    engine::Log::Warning("grid is {0}", "odd");
    engine::Log::Debug("insert Line");
    EXPECT_TRUE(shown.empty()) << "lines wait for the next frame";
    host.RunFrame();
    auto warning = std::find(shown.begin(), shown.end(),
                             std::make_pair(Severity::WARNING, std::string("grid is odd")));
    ASSERT_NE(warning, shown.end());
    // The search starts at the warning, so this also checks that the lines keep the order in which
    // they were logged.
    EXPECT_NE(std::find(warning, shown.end(),
                        std::make_pair(Severity::DEBUG, std::string("insert Line"))),
              shown.end());
    EXPECT_NE(text->GetText().find("<color=#FFEB04>[WARNING]</color> : grid is odd\n"),
              std::string::npos);
}

// Trimming keeps the newest lines that fit the message area.
class TrimTest : public ConsoleFixture {
protected:
    // Every message ends in one newline, so this counts messages and not rows on screen: a long
    // line that wraps still counts once.
    int LineCount() const {
        const std::string& t = text->GetText();
        return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    }
};

TEST_F(TrimTest, DropsTheOldestLinesUntilTheTextFits) {
    Build();
    auto* rect = text->GetRectTransform();
    // Room for only some of the 40 messages at a height of 200, so both bounds on the kept count
    // below mean something.
    rect->SetSizeDelta({900, 200});
    for (int i = 0; i < 40; ++i) view->DisplayMessage("message " + std::to_string(i));
    EXPECT_LE(text->PreferredHeight(), 200.0f);
    const int kept = LineCount();
    EXPECT_GT(kept, 1);
    EXPECT_LT(kept, 40);
    const std::string& t = text->GetText();
    const std::string newest = "<color=#7AA2FF>[DEBUG]</color> : message 39\n";
    // The newest message must be the very end of the text.
    EXPECT_EQ(t.rfind(newest), t.size() - newest.size());
    EXPECT_EQ(t.find("message 0\n"), std::string::npos);
    // Text that starts with a colour tag starts with a whole message; a cut in the middle of one
    // would leave its tail here.
    EXPECT_EQ(t.find("<color"), 0u) << "whole lines are dropped";
    view->DisplayMessage("one more");
    EXPECT_EQ(LineCount(), kept) << "a full area loses one line per new one";
}

// The 60 letters wrap in an area 600 wide and take several rows. Fitting them in costs more than
// one short message, so the count falls although a message was added.
TEST_F(TrimTest, AWrappedLongLineCountsForItsHeight) {
    Build();
    text->GetRectTransform()->SetSizeDelta({600, 300});
    for (int i = 0; i < 20; ++i) view->DisplayMessage("short " + std::to_string(i));
    const int shortKept = LineCount();
    const std::string longLine(60, 'x');
    view->DisplayMessage(longLine);
    EXPECT_LT(LineCount(), shortKept) << "the wrapped line pushed more than one out";
    EXPECT_NE(text->GetText().find(longLine + "\n"), std::string::npos) << "and stays itself";
    EXPECT_LE(text->PreferredHeight(), 300.0f);
}

// Shows the lines one at a time for reference, then logs the same lines within one frame, and
// expects the same text. DisplayMessage without a severity shows DEBUG, as Log::Debug does, so the
// two texts can be equal to the letter. Lengths vary by 0 to 54 letters, so that some lines wrap
// and the order of trimming matters.
TEST_F(TrimTest, ABurstOfLogLinesKeepsWhatLinesShownOneByOneWouldKeep) {
    Build();
    text->GetRectTransform()->SetSizeDelta({500, 400});
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back("line " + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 7) * 9, 'w'));
    for (const std::string& line : lines) view->DisplayMessage(line);
    const std::string oneByOne = text->GetText();
    view->ClearConsole();
    view->showLog = true;
    view->GetGameObject().SetActive(false);
    view->GetGameObject().SetActive(true);
    for (const std::string& line : lines) engine::Log::Debug("{0}", line);
    host.RunFrame();
    EXPECT_EQ(text->GetText(), oneByOne);
    EXPECT_LE(text->PreferredHeight(), 400.0f);
}

// No text fits a height of 0, so trimming until it fits would empty the area, newest line
// included. Instead one line goes per message: a, b, c plus d leaves b, c, d.
TEST_F(TrimTest, AnAreaWithoutHeightDropsOneLinePerMessage) {
    Build();
    for (const char* m : {"a", "b", "c"}) view->DisplayMessage(m);
    text->GetRectTransform()->SetSizeDelta({900, 0});
    view->DisplayMessage("d");
    EXPECT_EQ(LineCount(), 3);
    EXPECT_EQ(text->GetText().find(" : a\n"), std::string::npos);
    EXPECT_NE(text->GetText().find(" : d\n"), std::string::npos);
}

// Without the container the height of 50 is not applied, and all 30 lines stay.
TEST_F(TrimTest, NothingIsTrimmedWithoutThePanel) {
    Build();
    view->consoleContainer = nullptr;
    text->GetRectTransform()->SetSizeDelta({900, 50});
    for (int i = 0; i < 30; ++i) view->DisplayMessage("line");
    EXPECT_EQ(LineCount(), 30);
}

}  // namespace
}  // namespace hexfall::test
