/*
 * Tests the measurement of the average frame rate and the two components that use it: a logger
 * that starts and stops the counter by session, and a canvas that shows the value as text. The
 * counter adds up frames and their durations in a window of limited size and begins a new window
 * when it is full. Most tests use hosts with a fixed frame time, so the expected rates are exact;
 * the window cases feed durations in directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "debug/AverageFpsCounter.h"
#include "debug/AverageFpsLogger.h"
#include "debug/FpsCanvas.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/ui/Text.h"

namespace hexfall {
namespace {

// `frameTimes` and `averages` have the same length: entry i of the second is expected after frame
// i of the first.
struct WindowCase {
    const char* name;
    int maxFpsCount;
    std::vector<float> frameTimes;
    std::vector<float> averages;  // after each frame
};

class AverageFpsWindowTest : public ::testing::TestWithParam<WindowCase> {};

// The host never runs a frame here, so the durations given to CountFrame are the only ones in the
// window.
TEST_P(AverageFpsWindowTest, AveragesOverTheCurrentWindow) {
    const WindowCase& c = GetParam();
    engine::Host host;
    auto& counter = host.GetScene().CreateObject("Fps").AddComponent<AverageFpsCounter>();
    counter.maxFpsCount = c.maxFpsCount;
    counter.DoStart();
    for (std::size_t i = 0; i < c.frameTimes.size(); ++i) {
        counter.CountFrame(c.frameTimes[i]);
        EXPECT_NEAR(counter.AvgFPS(), c.averages[i], 1e-3f) << "frame " << i;
    }
}

// The average is frames divided by total time, not the mean of the single rates: after 0.01 and
// 0.02 it is 2 / 0.03 = 66.667, not 75. A frame of zero length still raises the frame count, so in
// the last case 2 / 0.02 = 100 is followed by 3 / 0.02 = 150.
INSTANTIATE_TEST_SUITE_P(
    Windows, AverageFpsWindowTest,
    ::testing::Values(
        // Window of 3: the fourth frame starts a new window and reports its own rate alone.
        WindowCase{"newWindowStartsFresh",
                   3,
                   {0.01f, 0.02f, 0.03f, 0.05f, 0.01f},
                   {100.0f, 66.667f, 50.0f, 20.0f, 33.333f}},
        WindowCase{"windowOfOne", 1, {0.02f, 0.04f}, {50.0f, 25.0f}},
        // A zero-length frame has no rate: the last average stands.
        WindowCase{"zeroFrameTime", 5, {0.0f, 0.02f, 0.0f}, {0.0f, 100.0f, 150.0f}}),
    [](const auto& info) { return info.param.name; });

TEST(AverageFpsCounterTest, ASteadySixtyFramesASecondReadsSixtyFromTheFirstFrame) {
    engine::Host host;  // fixed 1/60 s frames
    auto& counter = host.GetScene().CreateObject("Fps").AddComponent<AverageFpsCounter>();
    EXPECT_EQ(counter.maxFpsCount, 30);
    counter.DoStart();
    // 95 frames cross the window limit of 30 three times, so a dip or jump at the start of a new
    // window would be caught.
    for (int frame = 1; frame <= 95; ++frame) {
        host.RunFrame();
        ASSERT_NEAR(counter.AvgFPS(), 60.0f, 1e-3f) << "frame " << frame;
    }
}

TEST(AverageFpsCounterTest, CountsOnlyWhileStartedAndResumesItsWindow) {
    engine::Host host(engine::HostSettings{.fixedDeltaTime = 0.01});
    auto& counter = host.GetScene().CreateObject("Fps").AddComponent<AverageFpsCounter>();
    counter.maxFpsCount = 4;
    host.RunFrames(3);
    EXPECT_EQ(counter.AvgFPS(), 0.0f) << "not started";

    counter.DoStart();
    host.RunFrames(2);  // window: 2 frames of 0.01
    counter.DoStop();
    // These frames would also read 100 if they were counted, so the check below does not show that
    // they were skipped; the final 50 does. Counting them would fill the windows of 4 exactly, and
    // the frame of 0.04 would open a new one and read 25.
    host.RunFrames(10);
    EXPECT_NEAR(counter.AvgFPS(), 100.0f, 1e-3f);
    counter.DoStart();
    counter.CountFrame(0.04f);  // third frame of the same window: 0.06 s over 3 frames
    EXPECT_NEAR(counter.AvgFPS(), 50.0f, 1e-3f);
}

// A time scale of 0 makes the scaled frame time zero. The counter must use the unscaled time, or a
// paused game would show no usable rate.
TEST(AverageFpsCounterTest, MeasuresRealFramesWhileGameTimeIsFrozen) {
    engine::Host host;
    auto& counter = host.GetScene().CreateObject("Fps").AddComponent<AverageFpsCounter>();
    counter.DoStart();
    host.Clock().SetTimeScale(0.0f);  // a paused game
    host.RunFrames(5);
    EXPECT_NEAR(counter.AvgFPS(), 60.0f, 1e-3f);
}

TEST(AverageFpsLoggerTest, StartsAndStopsTheCounterOnItsObject) {
    engine::Host host;
    AverageFpsLogger* logger = nullptr;
    AverageFpsCounter* counter = nullptr;
    host.GetScene().Build([&](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("Fps");
        // With the logger added first, its counter does not exist yet at that moment. The lookup
        // has to succeed by the end of the build, whatever the order of the components.
        logger = &object.AddComponent<AverageFpsLogger>();  // before its counter
        counter = &object.AddComponent<AverageFpsCounter>();
    });
    EXPECT_EQ(logger->AverageFpsCounter(), counter) << "found when created";
    EXPECT_FALSE(counter->Started());

    logger->StartSession();
    host.RunFrames(10);
    logger->StopSession();
    EXPECT_FALSE(counter->Started());
    // Stopping keeps the last average, so it can be read after the session is over.
    const float average = logger->AverageFpsCounter()->AvgFPS();
    EXPECT_NEAR(average, 60.0f, 1e-3f);
    logger->StartSession();
    EXPECT_TRUE(counter->Started());
}

TEST(AverageFpsLoggerTest, WithoutACounterItReportsAndGoesOn) {
    auto log = std::make_shared<engine::MemorySink>();
    // The sink is installed before the host and the logger exist, so an error reported as early as
    // their creation is caught too.
    engine::ScopedLogSink logSink(log);
    engine::Host host;
    engine::GameObject& object = host.GetScene().CreateObject("Lonely");
    auto& logger = object.AddComponent<AverageFpsLogger>();
    EXPECT_EQ(logger.AverageFpsCounter(), nullptr);
    logger.StartSession();
    logger.StopSession();
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "has no AverageFpsCounter"));

    // A counter added later is picked up on the next session.
    auto& counter = object.AddComponent<AverageFpsCounter>();
    // StartSession looks for the counter again when it has none, so the earlier failure is not
    // permanent.
    logger.StartSession();
    EXPECT_TRUE(counter.Started());
    EXPECT_EQ(logger.AverageFpsCounter(), &counter);
}

// The value is rounded to one decimal, not cut: 59.94 gives 59.9 but 59.96 gives 60.0. Whole
// numbers keep their decimal.
TEST(FpsCanvasTest, LabelShowsOneDecimal) {
    struct Case {
        float fps;
        const char* label;
    };
    for (const Case& c :
         {Case{60.0f, "FPS : 60.0"}, Case{59.94f, "FPS : 59.9"}, Case{59.96f, "FPS : 60.0"},
          Case{0.0f, "FPS : 0.0"}, Case{1234.56f, "FPS : 1234.6"}})
        EXPECT_EQ(FpsCanvas::Label(c.fps), c.label) << c.fps;
}

// Nothing in the test starts the counter, so its running state comes from the canvas. The label
// object is created after the canvas and linked within the same build. Frames of 0.02 s give 1 /
// 0.02 = 50.
TEST(FpsCanvasTest, StartsItsCounterAndShowsTheAverage) {
    engine::Host host(engine::HostSettings{.fixedDeltaTime = 0.02});
    FpsCanvas* canvas = nullptr;
    AverageFpsCounter* counter = nullptr;
    engine::ui::Text* text = nullptr;
    host.GetScene().Build([&](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("FpsCanvas");
        counter = &object.AddComponent<AverageFpsCounter>();
        canvas = &object.AddComponent<FpsCanvas>();
        text =
            &scene.CreateObject("Label", &object.GetTransform()).AddComponent<engine::ui::Text>();
        canvas->fpsText = text;
    });
    EXPECT_TRUE(counter->Started());
    host.RunFrames(3);
    EXPECT_EQ(text->GetText(), "FPS : 50.0");
}

}  // namespace
}  // namespace hexfall
