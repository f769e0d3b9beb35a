/*
 * Runs the session controller and the player's profile together through real frames, and checks
 * the day streak, the booster, the revive, pausing, and when profile changes reach the file. Each
 * test calls Build with a date, may then edit the profile's data, and calls StartUp, which lets
 * the day check run and the profile subscribe to the session. After that it calls session methods
 * or raises events and steps frames where a write needs them. Results are read from the live
 * objects, from the count of atomic writes, and from a second profile loaded from the same fake
 * platform.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/Host.h"
#include "engine/platform/DateTimeBinary.h"
#include "engine/platform/FakePlatform.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {
namespace {

using engine::Date;
using engine::LocalDateTime;

/// The session controller with a profile in memory and a calendar the test sets.
class GameManagerTest : public ::testing::Test {
protected:
    // Sets the clock and wires the two components to each other, but runs no frame. That gap lets
    // a test change the profile's data before the start-up check reads it.
    void Build(LocalDateTime today) {
        platform.clock.Set(today);
        view = platform.View();
        host.GetScene().Build([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("services");
            profile = &o.AddComponent<Profile>();
            profile->platform = &view;
            gm = &o.AddComponent<GameManager>();
            gm->systemClock = &platform.clock;
            gm->SetProfile(profile);
            profile->SetGameManager(gm);
        });
    }
    /// Plays past the start-up's 0.1 s day check.
    void StartUp() { host.RunFrames(10); }
    /// What a restart reads back from the data folder.
    ProfileData Reloaded() {
        // A separate profile that shares only the platform with the live one, so it shows what was
        // written and not what is still held in memory.
        Profile reloaded;
        reloaded.platform = &view;
        reloaded.Load();
        return reloaded.Data();
    }

    // The platform and its view are declared before the host and so are destroyed after it. The
    // components in the host's scene hold pointers to both.
    engine::FakePlatform platform;
    engine::Platform view;
    engine::Host host;
    // Null until Build; the components belong to the scene's object, not to the test.
    Profile* profile = nullptr;
    GameManager* gm = nullptr;
};

struct StreakCase {
    const char* name;
    Date last;
    Date today;
    int expected;  // consecutive days after the check, from 5
};

class DailyStreakTest : public GameManagerTest, public ::testing::WithParamInterface<StreakCase> {};

// The saved time is 20:00 and the check runs at 10:00, so "yesterday" is only 14 hours back and
// still raises 5 to 6: calendar days count, not elapsed hours. In "same day" the saved time is
// even ten hours ahead of the clock, and the streak stays at 5.
TEST_P(DailyStreakTest, TheStreakFollowsTheCalendar) {
    const StreakCase& c = GetParam();
    Build({c.today, 10, 0, 0});
    profile->Data().consecutiveDaysPlayed = 5;
    profile->Data().lastDate = engine::DateTimeBinary::Encode({c.last, 20, 0, 0});
    StartUp();
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, c.expected) << c.name;
}

// An expected 6 is a day counted, 5 a streak left alone and 1 a streak started over. The two new
// year cases step from day 365 and day 366 to day 1. In "same day a year ago" both dates are day
// 70 of their year, because 2024 has a 29 February, and the streak is left at 5.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DailyStreakTest,
    ::testing::Values(StreakCase{"new year after 31 Dec", {2023, 12, 31}, {2024, 1, 1}, 6},
                      StreakCase{"new year after a leap year", {2024, 12, 31}, {2025, 1, 1}, 6},
                      StreakCase{"30 Dec to 1 Jan", {2023, 12, 30}, {2024, 1, 1}, 1},
                      StreakCase{"yesterday", {2024, 3, 9}, {2024, 3, 10}, 6},
                      StreakCase{"same day", {2024, 3, 10}, {2024, 3, 10}, 5},
                      StreakCase{"same day a year ago", {2023, 3, 11}, {2024, 3, 10}, 5},
                      StreakCase{"two days ago", {2024, 3, 8}, {2024, 3, 10}, 1}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest allows only letters, digits and underscores here, so "30 Dec to 1 Jan"
        // becomes "30_Dec_to_1_Jan". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(GameManagerTest, ARaisedStreakRecordsItsDaySoASecondCheckCountsNothing) {
    Build({{2024, 3, 10}, 10, 0, 0});
    profile->Data().consecutiveDaysPlayed = 5;
    profile->Data().lastDate = engine::DateTimeBinary::Encode({{2024, 3, 9}, 20, 0, 0});
    StartUp();
    ASSERT_EQ(profile->Data().consecutiveDaysPlayed, 6);
    // The day in memory must move together with the streak. If it stayed at 9 March, the next
    // check would count the same day again and give 7.
    EXPECT_EQ(engine::DateTimeBinary::Decode(profile->Data().lastDate).date, (Date{2024, 3, 10}));
    gm->CheckNewDay();  // again before anything saved the day
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, 6);
}

TEST_F(GameManagerTest, NoSavedDayKeepsTheStreakAndTheFirstSaveRecordsToday) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, 1);
    // The check by itself does not fill in a missing day; the field keeps its marker until a save.
    EXPECT_EQ(profile->Data().lastDate, ProfileData::NO_DATE);
    host.SetApplicationFocus(false);  // losing focus saves the day
    EXPECT_EQ(engine::DateTimeBinary::Decode(profile->Data().lastDate).date, (Date{2024, 5, 1}));
}

TEST_F(GameManagerTest, FocusRegainedNextDayTestsTheStreakAgainAndPauses) {
    Build({{2024, 5, 1}, 23, 0, 0});
    StartUp();
    // Pause acts only on a running game, so one has to be started before the focus changes.
    gm->Retry();
    host.SetApplicationFocus(false);  // records 1 May
    // The day changes while focus is away, so the saved day is 1 May and the clock says 2 May when
    // focus returns: the streak goes from 1 to 2.
    platform.clock.AdvanceDays(1);
    host.SetApplicationFocus(true);
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, 2);
    EXPECT_EQ(gm->State(), GameManager::STATE::PAUSE);
}

TEST_F(GameManagerTest, TheBoosterDoublesOneVolleyOnly) {
    Build({{2024, 5, 1}, 9, 0, 0});
    gm->startBallsCount = 7;
    StartUp();
    gm->Retry();
    gm->ActivateBooster();
    EXPECT_EQ(gm->BallsLaunchCount(), 14);
    // The end of the turn uses up the doubling, so 14 falls back to 7, and moves the session from
    // wave 1 to wave 2.
    gm->EndOfTurn();
    EXPECT_EQ(gm->BallsLaunchCount(), 7);
    EXPECT_EQ(gm->WavesCount(), 2);
}

TEST_F(GameManagerTest, OneRevivePerGame) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    // DisplayContinue raises one of two events, and the counters tell which path it took: the
    // offer at the first game over, the leave at the second.
    int offers = 0, leaves = 0;
    auto a = gm->OnGameOverDisplayContinue.Subscribe([&] { ++offers; });
    auto b = gm->OnGameOverChooseLeave.Subscribe([&] { ++leaves; });
    gm->Retry();
    gm->GameOver();
    gm->DisplayContinue();
    gm->ContinueChooseContinue();
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING);
    gm->GameOver();
    gm->DisplayContinue();
    EXPECT_EQ(offers, 1) << "the second game over goes straight to the leave path";
    EXPECT_EQ(leaves, 1);
    gm->GameOverEnded();
    // Two game overs with a revive between them still make one game played.
    EXPECT_EQ(profile->Data().gamePlayed, 1);
}

TEST_F(GameManagerTest, TheProfileFollowsTheSessionAndWritesOnceAtTheEndOfATurn) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();  // the profile subscribes on its first frame
    gm->Retry();
    // 70 frames are about 1.17 s, more than the second that writes outside play may be held back.
    // Without this wait a late start-up write would be counted below.
    host.RunFrames(70);  // past any write the start-up asked for
    const int before = platform.files.AtomicWriteCount();
    // No frame runs between the turns, so their three requests fall into one frame and must merge.
    // The wave goes from 1 to 4, which becomes the high score.
    for (int i = 0; i < 3; ++i) gm->EndOfTurn();
    host.RunFrame();
    EXPECT_EQ(platform.files.AtomicWriteCount(), before + 1) << "one write for the frame's turns";
    EXPECT_EQ(profile->Data().highScore, 4);
    EXPECT_TRUE(profile->ReachedHighScore());
    EXPECT_EQ(Reloaded().highScore, 4);
}

TEST_F(GameManagerTest, AnEndOfTurnThatChangedNothingOfTheProfileWritesNothing) {
    Build({{2024, 5, 1}, 9, 0, 0});
    profile->Data().highScore = 50;  // out of reach: the turns raise no best
    StartUp();
    gm->Retry();
    host.RunFrames(70);  // past any write the start-up asked for
    const int before = platform.files.AtomicWriteCount();
    gm->EndOfTurn();
    host.RunFrame();
    EXPECT_EQ(platform.files.AtomicWriteCount(), before);
    // The profile counts the event itself, so no real bubble is needed.
    gm->OnBubbleCollected.Raise(nullptr);
    gm->EndOfTurn();
    host.RunFrame();
    EXPECT_EQ(platform.files.AtomicWriteCount(), before + 1) << "a caught bubble is a change";
    EXPECT_EQ(Reloaded().bubblesCollected, 1);
}

TEST_F(GameManagerTest, BubblesCaughtInPlayAreWrittenWithTheEndOfTheirTurn) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    gm->Retry();
    gm->EndOfTurn();
    host.RunFrame();  // written at the end of the turn
    ASSERT_EQ(gm->State(), GameManager::STATE::PLAYING);
    const int before = platform.files.AtomicWriteCount();
    // Every catch gets its own frame, so a write per catch would show up as separate writes in the
    // count.
    for (int i = 0; i < 5; ++i) {
        gm->OnBubbleCollected.Raise(nullptr);
        host.RunFrame();
    }
    // Two seconds of frames, twice the delay that applies outside play; the change must still wait
    // for the turn to end.
    host.RunFrames(120);  // a long turn: no write of its own
    EXPECT_EQ(profile->Data().bubblesCollected, 5);
    EXPECT_TRUE(profile->HasUnsavedChanges());
    EXPECT_EQ(platform.files.AtomicWriteCount(), before);
    gm->EndOfTurn();
    host.RunFrame();
    EXPECT_EQ(platform.files.AtomicWriteCount(), before + 1);
    EXPECT_FALSE(profile->HasUnsavedChanges());
    EXPECT_EQ(Reloaded().bubblesCollected, 5);
}

TEST_F(GameManagerTest, AChangeOutsidePlayReachesTheFileWithinASecondOfGameTime) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    host.RunFrames(70);  // past any write the start-up asked for
    ASSERT_NE(gm->State(), GameManager::STATE::PLAYING);
    const int before = platform.files.AtomicWriteCount();
    // Save only asks for a write; the frame that follows gives the profile the chance to make it.
    auto toggle = [&] {
        profile->Data().soundActive = !profile->Data().soundActive;
        profile->Save();
        host.RunFrame();
    };
    toggle();
    EXPECT_EQ(platform.files.AtomicWriteCount(), before + 1) << "the last write is long past";
    // This puts the sound setting back to its first value, but the file now holds the other one,
    // so a second write is still due.
    toggle();
    EXPECT_TRUE(profile->HasUnsavedChanges()) << "a second has not passed yet";
    host.RunFrames(60);
    EXPECT_EQ(platform.files.AtomicWriteCount(), before + 2);
    EXPECT_FALSE(profile->HasUnsavedChanges());
}

TEST_F(GameManagerTest, CountersAtTheirLargestValueStayThere) {
    // One more on any of these counters would overflow a signed integer. Each gets one attempt:
    // the streak at start-up, the bubbles from the event and the games from GameOverEnded.
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    Build({{2024, 5, 2}, 9, 0, 0});
    profile->Data().gamePlayed = MAX;
    profile->Data().bubblesCollected = MAX;
    profile->Data().consecutiveDaysPlayed = MAX;
    profile->Data().lastDate = engine::DateTimeBinary::Encode({{2024, 5, 1}, 20, 0, 0});
    StartUp();  // the day after: the streak counts one more
    gm->Retry();
    gm->OnBubbleCollected.Raise(nullptr);
    gm->GameOverEnded();
    EXPECT_EQ(profile->Data().gamePlayed, MAX);
    EXPECT_EQ(profile->Data().bubblesCollected, MAX);
    EXPECT_EQ(profile->Data().consecutiveDaysPlayed, MAX);
}

struct FlushCase {
    const char* name;
    // The moment runs whatever frames it needs itself. Losing focus has none, so that write must
    // happen inside the call, while the two game over cases get one frame.
    std::function<void(engine::Host&, GameManager&)> moment;
};

class ProfileFlushTest : public GameManagerTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(ProfileFlushTest, AChangeIsWrittenAtOnce) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    gm->Retry();
    host.RunFrames(70);
    gm->OnBubbleCollected.Raise(nullptr);
    // Shows that the change is still pending, so the write seen afterwards comes from the moment
    // under test.
    ASSERT_TRUE(profile->HasUnsavedChanges());
    GetParam().moment(host, *gm);
    EXPECT_FALSE(profile->HasUnsavedChanges());
    EXPECT_EQ(Reloaded().bubblesCollected, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, ProfileFlushTest,
                         ::testing::Values(FlushCase{"FocusLost",
                                                     [](engine::Host& h, GameManager&) {
                                                         h.SetApplicationFocus(false);
                                                     }},
                                           FlushCase{"GameOver",
                                                     [](engine::Host& h, GameManager& g) {
                                                         g.GameOver();
                                                         h.RunFrame();
                                                     }},
                                           FlushCase{"GameOverEnded",
                                                     [](engine::Host& h, GameManager& g) {
                                                         // Called straight from play with no GameOver before
                                                         // it, so this case does not lean on the write of the
                                                         // previous one.
                                                         g.GameOverEnded();
                                                         h.RunFrame();
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, TheEndOfTheSceneWritesWhatIsLeft) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    gm->Retry();
    host.RunFrames(70);
    gm->OnBubbleCollected.Raise(nullptr);
    // The profile and the session controller share this object, so both go with it. Neither
    // pointer is used afterwards, and the result is read back from the files.
    host.GetScene().Destroy(profile->GetGameObject());
    host.RunFrame();
    EXPECT_EQ(Reloaded().bubblesCollected, 1);
}

TEST_F(GameManagerTest, PauseAndResumeOnlyWhilePlaying) {
    Build({{2024, 5, 1}, 9, 0, 0});
    StartUp();
    // Covers the states around play: a pause at HOME or after the game over leaves the state as it
    // was, and Resume leads from PAUSE back to PLAYING.
    gm->Pause();
    EXPECT_EQ(gm->State(), GameManager::STATE::HOME);
    gm->Retry();
    gm->Pause();
    EXPECT_EQ(gm->State(), GameManager::STATE::PAUSE);
    gm->Resume();
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING);
    gm->GameOver();
    gm->Pause();
    EXPECT_EQ(gm->State(), GameManager::STATE::GAMEOVER);
}

}  // namespace
}  // namespace hexfall
