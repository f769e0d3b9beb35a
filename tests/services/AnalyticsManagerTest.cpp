/*
 * Drives the static AnalyticsManager and compares what it hands to the service with what it writes
 * to the log. The manager's timers, service and clock belong to the whole process, so the fixture
 * installs its own before a test and removes them after it. A Log or End call goes through the
 * manager to the recording service, whose last event the tests read back, and to an in-memory log.
 * A table of cases covers names and parameters; separate tests cover timing, the order of start
 * and end, and failures.
 */
#include "services/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "services/analytics/AnalyticsException.h"
#include "services/analytics/AnalyticsService.h"

namespace hexfall {
namespace {

using FROM = AnalyticsManager::FROM;

class RecordingService : public AnalyticsService {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

class ThrowingService : public AnalyticsService {
public:
    void Send(const AnalyticsEvent&) override { throw std::runtime_error("offline"); }
};

/// Parameters as "name=value" texts, in order, for readable comparisons.
std::vector<std::string> Texts(const AnalyticsParameters& parameters) {
    std::vector<std::string> texts;
    for (const auto& [name, value] : parameters)
        texts.push_back(name + "=" + AnalyticsValueText(value));
    return texts;
}

/// Owns the process-wide analytics state for one test: a recording service, a clock the test
/// moves, and the log.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops a timer that an earlier test may have started and not ended, which would otherwise
        // still count as running here.
        AnalyticsManager::ResetTimers();
        AnalyticsManager::SetService(service);
        AnalyticsManager::SetClock(&clock);
    }
    void TearDown() override {
        AnalyticsManager::ResetTimers();
        AnalyticsManager::SetService(nullptr);
        // The manager holds the address of this fixture's clock, so it must let go of it before
        // the fixture is destroyed.
        AnalyticsManager::SetClock(nullptr);
    }
    /// Moves the game clock to `seconds`.
    void At(double seconds) { clock.BeginFrame(seconds - clock.PreciseTime()); }
    // Needs at least one recorded event, since back on an empty vector is undefined. The reference
    // holds until the next event is added, which may move the vector's storage.
    const AnalyticsEvent& Last() const { return service->events.back(); }

    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logSink{log};
    engine::FrameClock clock;
};

// Declared in this test, so LogAchievement can take it just as a template argument; the expected
// texts show that description and id are read.
struct Achievement {
    std::string description;
    int id;
};

// One row of the event table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The parameters leave out the version, which the test
// appends itself.
struct EventCase {
    const char* name;
    std::function<void()> send;
    const char* event;
    std::vector<std::string> parameters;
};

class AnalyticsEventTest : public AnalyticsManagerTest,
                           public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEventTest, SendsItsParametersInOrderThenTheVersion) {
    const EventCase& c = GetParam();
    c.send();
    // Exactly one event per case also shows that the Start calls in the endGame and endShoot rows
    // send nothing.
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(Last().name, c.event);
    std::vector<std::string> expected = c.parameters;
    expected.push_back("version=1.0.1");
    EXPECT_EQ(Texts(Last().parameters), expected);
}

TEST(AnalyticsRunScopeTest, ARunLendsItsClockAndServiceAndTakesThemBack) {
    auto service = std::make_shared<RecordingService>();
    engine::FrameClock clock;
    {
        // The lifetime of this object is the run: its destructor takes the clock and the service
        // back, so the inner braces are needed to see the state afterwards.
        AnalyticsManager::RunScope run(&clock, service);
        EXPECT_EQ(AnalyticsManager::Service(), service.get());
        AnalyticsManager::LogPause();
        EXPECT_EQ(service->events.size(), 1u);
    }
    EXPECT_EQ(AnalyticsManager::Service(), nullptr);
    AnalyticsManager::LogPause();  // after the run: the log echo only
    EXPECT_EQ(service->events.size(), 1u);
}

// The table is built when the tests are registered, before SetUp installs a service, so the rows
// hold lambdas that the test body calls later. The two timed rows start and end at the same clock
// reading, hence session_duration=0.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsEventTest,
    ::testing::Values(
        EventCase{"retryFromHome",
                  [] { AnalyticsManager::LogRetry(FROM::HOME, 3); },
                  "retry_clicked",
                  {"game_played=3", "from=HOME"}},
        EventCase{"retryFromPause",
                  [] { AnalyticsManager::LogRetry(FROM::PAUSE, 12); },
                  "retry_clicked",
                  {"game_played=12", "from=PAUSE"}},
        EventCase{"homeFromGameOver",
                  [] { AnalyticsManager::LogHome(FROM::HOME); },
                  "home_clicked",
                  {"from=HOME"}},
        EventCase{"homeFromPause",
                  [] { AnalyticsManager::LogHome(FROM::PAUSE); },
                  "home_clicked",
                  {"from=PAUSE"}},
        EventCase{"pause", [] { AnalyticsManager::LogPause(); }, "pause_clicked", {}},
        EventCase{"resume", [] { AnalyticsManager::LogResume(); }, "resume_clicked", {}},
        EventCase{"skillOn",
                  [] { AnalyticsManager::LogSkillActivated(7); },
                  "skill_activated",
                  {"score=7"}},
        EventCase{"skillOff",
                  [] { AnalyticsManager::LogSkillDeactivated(8); },
                  "skill_deactivated",
                  {"score=8"}},
        EventCase{"cancelShoot",
                  [] { AnalyticsManager::LogCancelShoot(9); },
                  "cancel_shoot",
                  {"score=9"}},
        EventCase{"achievement",
                  [] {
                      AnalyticsManager::LogAchievement(Achievement{"Reach wave 50", 4}, 2);
                  },
                  "achievement_unlocked",
                  {"achievement_desc=Reach wave 50", "achievement_id=4", "achievement_count=2"}},
        EventCase{"endGame",
                  [] {
                      AnalyticsManager::StartGameSession();
                      AnalyticsManager::EndGameSession(15, 59.5f);
                  },
                  "end_game",
                  {"session_duration=0", "score=15", "avg_fps=59.5"}},
        EventCase{"endShoot",
                  [] {
                      AnalyticsManager::StartShootTime();
                      AnalyticsManager::EndShootTime(2);
                  },
                  "end_shoot",
                  {"session_duration=0", "score=2"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnalyticsManagerTest, ValuesKeepTheirKinds) {
    AnalyticsManager::StartGameSession();
    AnalyticsManager::EndGameSession(15, 59.5f);
    const AnalyticsParameters& p = Last().parameters;
    // Positions follow the sending order: duration, score, average frame rate, version. The text
    // comparison cannot show the kind, since a float duration of zero is also written as "0".
    EXPECT_TRUE(std::holds_alternative<float>(p[0].second));
    EXPECT_TRUE(std::holds_alternative<int>(p[1].second));
    EXPECT_TRUE(std::holds_alternative<float>(p[2].second));
    EXPECT_TRUE(std::holds_alternative<std::string>(p[3].second));
}

TEST_F(AnalyticsManagerTest, AGameIsTimedOnTheGameClockOnce) {
    // At gives the clock the difference to its present time: 1.0 first, then 4.5 - 1.0 = 3.5,
    // which is also the duration expected below. The event itself is stamped with the absolute
    // 4.5.
    At(1.0);
    AnalyticsManager::StartGameSession();
    At(4.5);
    AnalyticsManager::EndGameSession(12, 60.0f);
    EXPECT_FLOAT_EQ(std::get<float>(Last().parameters[0].second), 3.5f);
    EXPECT_DOUBLE_EQ(Last().time, 4.5);

    // The timer stopped: ending again is an error and sends nothing.
    try {
        AnalyticsManager::EndGameSession(12, 60.0f);
        FAIL() << "no error";
    } catch (const AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Can't end session since StartGameSession hasn't been called");
    }
    EXPECT_EQ(service->events.size(), 1u);
}

TEST_F(AnalyticsManagerTest, EndingAnAimThatWasNotStartedIsAnError) {
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime());
    try {
        AnalyticsManager::EndShootTime(3);
        FAIL() << "no error";
    } catch (const AnalyticsException& e) {
        EXPECT_STREQ(e.what(),
                     "Can't end shoot session since StartShootTimeLog hasn't been called");
    }
    EXPECT_TRUE(service->events.empty());
    // The error comes before the echo, so neither the service nor the log shows a shot that had no
    // start.
    EXPECT_FALSE(log->Contains("event : end_shoot"));
}

TEST_F(AnalyticsManagerTest, ACancelledAimIsNotCountedInTheNextShot) {
    At(1.0);
    AnalyticsManager::StartShootTime();
    EXPECT_TRUE(AnalyticsManager::HasStartedShootTime());
    At(2.0);
    // Cancelling sends its own event and stops the timer. The next aim counts from its own start,
    // 4.25 - 3.0 = 1.25; counted from the cancelled one it would be 3.25.
    AnalyticsManager::LogCancelShoot(5);
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime());
    At(3.0);
    AnalyticsManager::StartShootTime();
    At(4.25);
    AnalyticsManager::EndShootTime(5);
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime());
    ASSERT_EQ(service->events.size(), 2u);
    EXPECT_EQ(Last().name, "end_shoot");
    EXPECT_FLOAT_EQ(std::get<float>(Last().parameters[0].second), 1.25f);
}

TEST_F(AnalyticsManagerTest, EveryEventIsEchoedToTheLogAsOneEntry) {
    AnalyticsManager::LogAchievement(Achievement{"Collect 100 bubbles", 7}, 3);
    AnalyticsManager::LogPause();
    const std::vector<engine::LogLine> lines = log->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].severity, engine::LogSeverity::Debug);
    EXPECT_EQ(lines[0].text,
              "event : achievement_unlocked\n"
              "[achievement_desc] = Collect 100 bubbles\n"
              "[achievement_id] = 7\n"
              "[achievement_count] = 3\n"
              "[version] = 1.0.1\n");
    EXPECT_EQ(lines[1].text, "event : pause_clicked\n[version] = 1.0.1\n");
}

TEST_F(AnalyticsManagerTest, TheVersionIsAddedExactlyOnceAndLast) {
    // The caller's own version comes first and with another value; it is dropped, and the
    // manager's is put at the end.
    AnalyticsManager::LogEvent("custom", {{"version", std::string("0.0.1")}, {"a", 1}});
    EXPECT_EQ(Texts(Last().parameters), (std::vector<std::string>{"a=1", "version=1.0.1"}));
}

TEST_F(AnalyticsManagerTest, AFailingServiceDoesNotStopTheGame) {
    AnalyticsManager::SetService(std::make_shared<ThrowingService>());
    EXPECT_NO_THROW(AnalyticsManager::LogPause());
    // The text of the service's exception goes to the log as an error, and the event's own entry
    // is there as well.
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "offline"));
    EXPECT_TRUE(log->Contains("event : pause_clicked"));

    // Without a service the event is still echoed.
    AnalyticsManager::SetService(nullptr);
    AnalyticsManager::LogResume();
    EXPECT_TRUE(log->Contains("event : resume_clicked"));
}

TEST_F(AnalyticsManagerTest, WithoutAClockOfItsOwnItMeasuresNothingFromAnotherScene) {
    AnalyticsManager::SetClock(nullptr);
    engine::Host host;  // a scene that runs, but not the run's: its clock is not taken
    // The 36 frames of this host must leave no trace: with no clock set, both readings are 0, so
    // the duration and the event's time are exactly 0.
    host.RunFrames(6);
    AnalyticsManager::StartGameSession();
    host.RunFrames(30);
    AnalyticsManager::EndGameSession(1, 60.0f);
    EXPECT_EQ(std::get<float>(Last().parameters[0].second), 0.0f);
    EXPECT_EQ(Last().time, 0.0);
}

TEST(AnalyticsFromTest, NamesEachPlace) {
    EXPECT_EQ(AnalyticsManager::FromString(FROM::HOME), "HOME");
    EXPECT_EQ(AnalyticsManager::FromString(FROM::PAUSE), "PAUSE");
    EXPECT_EQ(AnalyticsManager::FromString(FROM::END), "END");
    // A value outside the named places gives an empty text, not an error.
    EXPECT_EQ(AnalyticsManager::FromString(static_cast<FROM>(7)), "");
    EXPECT_EQ(AnalyticsManager::FromKeyValue(FROM::PAUSE),
              (std::pair<std::string, AnalyticsValue>{"from", std::string("PAUSE")}));
    EXPECT_EQ(AnalyticsManager::VersionKeyValue(),
              (std::pair<std::string, AnalyticsValue>{"version", std::string("1.0.1")}));
}

}  // namespace
}  // namespace hexfall
