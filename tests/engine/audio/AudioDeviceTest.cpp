/*
 * Checks the devices that pull sound out of a Mixer. The null device is driven by hand, through
 * Advance with elapsed time or Pull with a frame count, so its output can be compared frame by
 * frame. The SDL device is pulled by SDL's own audio thread, so its test polls the mixer until a
 * deadline. The remaining tests check that OpenAudioDevice chooses the null device for headless
 * runs and when no sound card opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "tests/engine/audio/AudioTestUtil.h"

namespace engine {
namespace {

using testing::ConstantClip;

// One run of the null device: steps calls of step seconds at rate should pull about frames frames.
struct AdvanceCase {
    int rate;
    double step;
    int steps;
    std::int64_t frames;
};

class NullDeviceAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(NullDeviceAdvance, MixesTheFramesElapsedTimeCoversCarryingFractions) {
    const AdvanceCase& c = GetParam();
    Mixer mixer(c.rate, 1);
    NullAudioDevice device(mixer);
    for (int i = 0; i < c.steps; ++i) device.Advance(c.step);
    // At 44100 Hz a step of 0.001 s is 44.1 frames; dropping the fraction would give 44000 after
    // 1000 steps instead of 44100. The tolerance of one frame allows for rounding in the summed
    // steps.
    EXPECT_NEAR(static_cast<double>(device.FramesPulled()), static_cast<double>(c.frames), 1.0);
}

// Negative, NaN and infinite steps must pull nothing, while a long step of 10 s is mixed in full.
INSTANTIATE_TEST_SUITE_P(
    Steps, NullDeviceAdvance,
    ::testing::Values(AdvanceCase{48000, 1.0 / 60, 60, 48000}, AdvanceCase{44100, 1.0 / 60, 1, 735},
                      AdvanceCase{44100, 0.001, 1000, 44100}, AdvanceCase{22050, 1.0 / 7, 7, 22050},
                      AdvanceCase{48000, 10.0, 1, 480000}, AdvanceCase{48000, -1.0, 3, 0},
                      AdvanceCase{48000, std::numeric_limits<double>::quiet_NaN(), 3, 0},
                      AdvanceCase{48000, std::numeric_limits<double>::infinity(), 1, 0}));

TEST(NullDeviceTest, CapturedOutputIsWhatTheMixerPlayed) {
    Mixer mixer(48000, 2);
    NullAudioDevice device(mixer);
    // Full right pan tells the channels apart: left must be 0 and right the clip's 0.5.
    mixer.SetSettings(0, {.pan = 1.0f});
    mixer.Play(0, ConstantClip(0.5f, 1000));
    // Mixes frames 0..479 without recording them, so the capture below starts at frame 480.
    device.Advance(0.01);
    EXPECT_TRUE(device.Captured().empty()) << "capture is off by default";

    device.SetCapture(true);
    device.Advance(0.01);          // frames 480..959
    auto last = device.Pull(100);  // frames 960..1059: the clip ends at 1000
    // 480 advanced and 100 pulled frames, two samples each: Pull is captured as well as Advance.
    ASSERT_EQ(device.Captured().size(), 2u * 580);
    for (int f = 0; f < 480; ++f) {
        ASSERT_EQ(device.Captured()[2 * f], 0.0f);
        ASSERT_EQ(device.Captured()[2 * f + 1], 0.5f);
    }
    ASSERT_EQ(last.size(), 200u);
    // Index 39 is frame 999, the clip's last; index 40 is the first silent one.
    EXPECT_EQ(last[2 * 39 + 1], 0.5f);
    EXPECT_EQ(last[2 * 40 + 1], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(0));
    device.ClearCaptured();
    EXPECT_TRUE(device.Captured().empty());
}

TEST(AudioDeviceTest, HeadlessRunsGetTheNullDevice) {
    Mixer mixer;
    EXPECT_EQ(OpenAudioDevice(mixer, true)->Name(), "null");
}

// SDL's "dummy" driver plays into nothing at the pace of a real card, from SDL's audio thread.
TEST(SdlAudioDeviceTest, CallbackPullsFromTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer(48000, 4);
    std::string error;
    auto device = SdlAudioDevice::Open(mixer, &error);
    // A machine without this driver skips the test instead of failing it.
    if (!device) GTEST_SKIP() << "no SDL dummy audio: " << error;
    EXPECT_EQ(device->DriverName(), "dummy");
    mixer.Play(0, ConstantClip(0.5f, 2400));  // 50 ms
    // Bounds the wait, so a callback that never runs ends in a failed check and not in a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.IsPlaying(0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.IsPlaying(0)) << "the audio thread never consumed the clip";
    device.reset();
    mixer.Play(1, ConstantClip(0.5f, 10));  // the mixer works on without the device
    EXPECT_TRUE(mixer.IsPlaying(1));
}

TEST(SdlAudioDeviceTest, FallsBackToTheNullDeviceWhenNoCardOpens) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer;
    auto log = std::make_shared<MemorySink>();
    const LogSinkId sink = Log::AddSink(log);
    auto device = OpenAudioDevice(mixer, false);
    // Detached before the fatal assertion, which could return early and leave the sink registered
    // for later tests.
    Log::RemoveSink(sink);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Name(), "null");
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, "playing without sound"));
}

}  // namespace
}  // namespace engine
