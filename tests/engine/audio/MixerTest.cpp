/*
 * Checks the Mixer directly, by asking for a number of stereo frames and examining the samples.
 * The fixture holds a four-voice mixer at 48 kHz; its helpers set up a voice and mix into a buffer
 * pre-filled with a wrong value. Constant clips show gain and length, ramp clips show the read
 * position, and sine clips show what the filters do. Parameterized suites derive from the same
 * fixture and cover silence, clip length, skipping, filters and panning. Since output is
 * interleaved, frame f has its left sample at 2 * f and its right at 2 * f + 1.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/audio/AudioTestUtil.h"

namespace engine {
namespace {

using testing::ConstantClip;
using testing::RampClip;
using testing::Rms;
using testing::SineClip;

constexpr int kRate = 48000;

class MixerTest : public ::testing::Test {
protected:
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 7.0f);  // garbage to overwrite
        mixer.Mix(out.data(), frames);
        return out;
    }
    // Settings go in before Play, so the clip starts at its own gain; a change on a running voice
    // would ramp.
    void Play(int voice, AudioClipPtr clip, VoiceSettings settings = {}) {
        mixer.SetSettings(voice, settings);
        mixer.Play(voice, std::move(clip));
    }

    Mixer mixer{kRate, 4};
};

TEST_F(MixerTest, IdleMixerWritesSilenceOverTheBuffer) {
    for (float s : Mix(300)) ASSERT_EQ(s, 0.0f);
}

struct SilenceCase {
    const char* name;
    VoiceSettings settings;
    float master;
};

class MixerSilence : public MixerTest, public ::testing::WithParamInterface<SilenceCase> {};

// A voice that cannot be heard must still advance: 4800 frames at 48 kHz move it by 0.1 s. The
// comparison with zero is exact, so a faint remainder would fail.
TEST_P(MixerSilence, ProducesExactSilenceWhileThePlayheadMoves) {
    mixer.SetMasterVolume(GetParam().master);
    Play(0, SineClip(440.0f, kRate, kRate, 1.0f), GetParam().settings);
    for (float s : Mix(4800)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_NEAR(mixer.Time(0), 0.1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Gains, MixerSilence,
                         ::testing::Values(SilenceCase{"VolumeZero", {.volume = 0.0f}, 1.0f},
                                           SilenceCase{"Muted", {.mute = true}, 1.0f},
                                           SilenceCase{"MasterZero", {}, 0.0f}),
                         [](const auto& info) { return info.param.name; });

// expectedFrames is 4800 × (48000 / clipRate) / pitch. A 24 kHz clip at pitch 2 gives 4800 × 2 / 2
// = 4800.
struct LengthCase {
    int clipRate;
    float pitch;
    int expectedFrames;
};

class MixerLength : public MixerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MixerLength, ClipEndsAfterFramesScaledByPitchAndRate) {
    const LengthCase& c = GetParam();
    Play(0, ConstantClip(0.5f, 4800, c.clipRate), {.pitch = c.pitch});
    // Stops one frame short of the end, so the single frame mixed below is the one that must
    // finish the clip.
    std::vector<float> out = Mix(c.expectedFrames - 1);
    EXPECT_TRUE(mixer.IsPlaying(0));
    // The second to last sample is the left channel of the last frame, which must still sound.
    EXPECT_NE(out[out.size() - 2], 0.0f);
    Mix(1);
    EXPECT_FALSE(mixer.IsPlaying(0));
    for (float s : Mix(64)) ASSERT_EQ(s, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, MixerLength,
    ::testing::Values(LengthCase{kRate, 1.0f, 4800}, LengthCase{kRate, 2.0f, 2400},
                      LengthCase{kRate, 0.5f, 9600}, LengthCase{kRate, 3.0f, 1600},
                      LengthCase{24000, 1.0f, 9600}, LengthCase{96000, 1.0f, 2400},
                      LengthCase{24000, 2.0f, 4800}));

// Describes one voice that is moved on by frames output frames, in a clip of clipFrames frames.
struct SkipCase {
    const char* name;
    VoiceSettings settings;
    int clipFrames;
    int frames;
};

class MixerSkip : public MixerTest, public ::testing::WithParamInterface<SkipCase> {};

// Two mixers get the same voice; one skips while the other mixes, and both must end in the same
// place.
TEST_P(MixerSkip, MovesEveryVoiceAsMixingWould) {
    const SkipCase& c = GetParam();
    Mixer heard{kRate, 4};
    for (Mixer* m : {&mixer, &heard}) {
        m->SetSettings(0, c.settings);
        m->Play(0, ConstantClip(0.5f, c.clipFrames, kRate));
    }
    // Goes in blocks of 700 with a shorter last one, so ends and wraps fall inside a block: 4350
    // frames are six blocks and 150 more.
    for (int done = 0; done < c.frames; done += 700) {
        const int n = std::min(700, c.frames - done);
        mixer.Skip(n);
        std::vector<float> out(static_cast<std::size_t>(n) * 2);
        heard.Mix(out.data(), n);
    }
    EXPECT_EQ(mixer.IsPlaying(0), heard.IsPlaying(0));
    // Positions are compared only while the voice plays; for a finished clip the playing state is
    // what matters.
    if (heard.IsPlaying(0)) {
        EXPECT_NEAR(mixer.Time(0), heard.Time(0), 1e-9);
    }
    // Mixing after the skip goes on from the skipped position.
    std::vector<float> out = Mix(1);
    EXPECT_EQ(out[0], heard.IsPlaying(0) ? 0.5f : 0.0f);
}

// LoopWraps ends 350 frames into its fifth pass. At half speed 4350 output frames are 2175 clip
// frames, so SlowLoopWraps ends 175 into its third.
INSTANTIATE_TEST_SUITE_P(
    Voices, MixerSkip,
    ::testing::Values(SkipCase{"OneShotRunsOn", {}, 4800, 4000},
                      SkipCase{"OneShotEnds", {}, 4800, 4800},
                      SkipCase{"FasterOneShotEnds", {.pitch = 2.0f}, 4800, 2400},
                      SkipCase{"LoopWraps", {.loop = true}, 1000, 4350},
                      SkipCase{"SlowLoopWraps", {.loop = true, .pitch = 0.5f}, 1000, 4350}),
    [](const auto& info) { return info.param.name; });

TEST_F(MixerTest, PitchResamplesByLinearInterpolation) {
    // Sample i of the ramp is i / 100, so position f / 2 reads as 0.005 × f; frame 19 reads
    // position 9.5 as 0.095.
    Play(0, RampClip(100), {.pitch = 0.5f});
    std::vector<float> out = Mix(20);
    for (int f = 0; f < 20; ++f) {
        // Frame f reads position f / 2: whole frames, then midpoints between neighbours.
        EXPECT_NEAR(out[2 * f], 0.005f * f, 1e-6f) << "frame " << f;
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
    }
}

TEST_F(MixerTest, LoopWrapsAndInterpolatesAcrossTheSeam) {
    Play(0, RampClip(100), {.loop = true});
    // Two and a half passes over the 100-frame clip, enough to cross the seam twice.
    std::vector<float> out = Mix(250);
    for (int f = 0; f < 250; ++f) ASSERT_NEAR(out[2 * f], (f % 100) / 100.0f, 1e-6f) << f;
    EXPECT_TRUE(mixer.IsPlaying(0));

    Play(1, RampClip(100), {.loop = true, .pitch = 1.5f});
    // Leaves voice 1 alone in the mix, so its samples can be compared with the ramp directly.
    mixer.Stop(0);
    out = Mix(134);
    // Frame 133 reads position 199.5 = 99.5 into the second pass: halfway from 0.99 back to 0.
    EXPECT_NEAR(out[2 * 133], 0.495f, 1e-5f);
    EXPECT_NEAR(out[2 * 100], 0.5f, 1e-5f);  // position 150 -> 50
}

TEST_F(MixerTest, OneShotStopsAndKeepsItsClipUntilTheNextPlay) {
    AudioClipPtr clip = ConstantClip(0.5f, 100);
    Play(0, clip);
    Mix(150);
    EXPECT_FALSE(mixer.IsPlaying(0));
    // The finished voice still refers to the same clip object, which therefore stays alive until
    // it is replaced.
    EXPECT_EQ(mixer.Clip(0), clip);
    for (float s : Mix(10)) ASSERT_EQ(s, 0.0f);
    mixer.Play(0, clip);
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);
}

TEST_F(MixerTest, ClipStartedOnABusyVoiceCutsThePreviousOne) {
    Play(0, ConstantClip(0.5f, kRate));
    Play(1, ConstantClip(0.1f, kRate));
    Mix(100);
    // Goes past the helper on purpose: only the clip changes, and the voice keeps its settings.
    mixer.Play(0, ConstantClip(-0.25f, kRate));
    std::vector<float> out = Mix(100);
    for (float s : out) ASSERT_NEAR(s, -0.15f, 1e-6f);  // the new clip plus the other voice only
    EXPECT_NEAR(mixer.Time(0), 100.0 / kRate, 1e-9);    // restarted from the beginning
}

TEST_F(MixerTest, StopSilencesAndRewinds) {
    Play(0, ConstantClip(0.5f, kRate));
    Mix(100);
    mixer.Stop(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    // Stop differs from a pause in that the position goes back to zero.
    EXPECT_EQ(mixer.Time(0), 0.0);
    for (float s : Mix(100)) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, TimeCountsClipSeconds) {
    Play(0, ConstantClip(0.5f, kRate * 2), {.pitch = 2.0f});
    // A quarter second of output at pitch 2 covers half a second of the clip: the time is the
    // clip's, not the listener's.
    Mix(kRate / 4);
    EXPECT_NEAR(mixer.Time(0), 0.5, 1e-9);
}

struct FilterCase {
    const char* name;
    FilterType type;
    bool enabled;
    float cutoffHz;
    float toneHz;
    double minRatio;  // output RMS / unfiltered RMS must lie in [minRatio, maxRatio]
    double maxRatio;
};

class MixerFilter : public MixerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MixerFilter, ScalesToneRmsByPassOrStop) {
    const FilterCase& c = GetParam();
    VoiceSettings settings;
    // A reference into settings, so the assignment below fills in the chosen filter and leaves the
    // other at its defaults.
    FilterSettings& filter = c.type == FilterType::LowPass ? settings.lowPass : settings.highPass;
    filter = {.enabled = c.enabled, .cutoffHz = c.cutoffHz, .resonance = 0.707f};
    Play(0, SineClip(c.toneHz, kRate / 4), settings);
    const std::vector<float> out = Mix(kRate / 4);
    // The first 1200 frames, 25 ms, are left out.
    const double settled = Rms(out, 0, 1200, kRate / 4 - 1200);  // past the filter's transient
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354; dividing by it gives the
    // filter's gain at that tone.
    const double ratio = settled / (0.5 / std::sqrt(2.0));
    EXPECT_GE(ratio, c.minRatio);
    EXPECT_LE(ratio, c.maxRatio);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, MixerFilter,
    ::testing::Values(
        FilterCase{"LowPassCutsHighTone", FilterType::LowPass, true, 1000.0f, 8000.0f, 0.0, 0.03},
        FilterCase{"LowPassKeepsLowTone", FilterType::LowPass, true, 1000.0f, 200.0f, 0.95, 1.05},
        FilterCase{"LowPassOffKeepsHighTone", FilterType::LowPass, false, 1000.0f, 8000.0f, 0.98,
                   1.02},
        FilterCase{"HighPassCutsLowTone", FilterType::HighPass, true, 4000.0f, 200.0f, 0.0, 0.01},
        FilterCase{"HighPassKeepsHighTone", FilterType::HighPass, true, 1000.0f, 10000.0f, 0.95,
                   1.05}),
    [](const auto& info) { return info.param.name; });

TEST_F(MixerTest, LowPassCutoffCanMoveWhilePlaying) {
    VoiceSettings settings{.loop = true, .lowPass = {.enabled = true, .cutoffHz = 20000.0f}};
    Play(0, SineClip(6000.0f, kRate), settings);
    // Measures from frame 1000 on, here and after the change, so that the filter's settling does
    // not count.
    const double open = Rms(Mix(4800), 0, 1000, 3800);
    // Moves the cutoff from far above the 6 kHz tone to far below it, on a voice that is already
    // playing.
    settings.lowPass.cutoffHz = 500.0f;
    mixer.SetSettings(0, settings);
    const double closed = Rms(Mix(4800), 0, 1000, 3800);
    EXPECT_GT(open, 0.3);
    EXPECT_LT(closed, open * 0.02);
}

// left and right are the expected gains. Panning only turns down the far side: at 0.5 the left
// gain is 1 - 0.5 and the right stays 1.
struct PanCase {
    float pan;
    float left;
    float right;
};

class MixerPan : public MixerTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(MixerPan, MonoClipIsBalancedBetweenSides) {
    Play(0, ConstantClip(0.5f, 100), {.pan = GetParam().pan});
    const std::vector<float> out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f * GetParam().left);
    EXPECT_FLOAT_EQ(out[1], 0.5f * GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Balance, MixerPan,
                         ::testing::Values(PanCase{0.0f, 1.0f, 1.0f}, PanCase{-1.0f, 1.0f, 0.0f},
                                           PanCase{1.0f, 0.0f, 1.0f}, PanCase{0.5f, 0.5f, 1.0f},
                                           PanCase{-0.25f, 1.0f, 0.75f}));

TEST_F(MixerTest, StereoClipKeepsItsChannels) {
    // Four interleaved values at two channels are two frames, so the left samples are 0.3 and the
    // right ones -0.6.
    Play(0, MakeAudioClip({0.3f, -0.6f, 0.3f, -0.6f}, 2, kRate), {.volume = 0.5f});
    const std::vector<float> out = Mix(2);
    EXPECT_FLOAT_EQ(out[0], 0.15f);
    EXPECT_FLOAT_EQ(out[1], -0.3f);
    EXPECT_FLOAT_EQ(out[2], 0.15f);
}

TEST_F(MixerTest, VolumeChangeRampsInsteadOfJumping) {
    Play(0, ConstantClip(1.0f, kRate));
    // Brings the voice to steady full volume first, so the ramp measured below starts from 1.
    Mix(256);
    mixer.SetSettings(0, {.volume = 0.0f});
    const std::vector<float> out = Mix(256);
    float previous = 1.0f;
    for (int f = 0; f < 256; ++f) {
        // A ramp from 1 to 0 over 128 frames falls by 1/128 a frame; a larger drop would be heard
        // as a click.
        ASSERT_LE(previous - out[2 * f], 1.0f / 128 + 1e-5f) << "jump at frame " << f;
        previous = out[2 * f];
    }
    EXPECT_GT(out[0], 0.95f);
    // Frame 130 lies just past the 128-frame ramp and must be exactly zero, not merely close to
    // it.
    EXPECT_EQ(out[2 * 130], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(MixerTest, SumIsClampedToFullScale) {
    // Four voices at 0.9 add up to 3.6, far beyond full scale; the negative clips check the lower
    // bound in the same way.
    for (int v = 0; v < 4; ++v) Play(v, ConstantClip(0.9f, 10));
    for (float s : Mix(10)) ASSERT_EQ(s, 1.0f);
    for (int v = 0; v < 4; ++v) Play(v, ConstantClip(-0.9f, 10));
    for (float s : Mix(10)) ASSERT_EQ(s, -1.0f);
}

TEST_F(MixerTest, SettingsAreClampedAndNonFiniteValuesFallBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volume and pan go to their nearest limit, while a NaN pitch becomes normal speed.
    mixer.SetSettings(0, {.pitch = nan, .volume = 5.0f, .pan = -3.0f});
    VoiceSettings s = mixer.Settings(0);
    EXPECT_EQ(s.pitch, 1.0f);
    EXPECT_EQ(s.volume, 1.0f);
    EXPECT_EQ(s.pan, -1.0f);
    mixer.SetSettings(0, {.pitch = 1000.0f, .volume = nan});
    s = mixer.Settings(0);
    EXPECT_EQ(s.pitch, Mixer::kMaxPitch);
    // A NaN volume falls back to silence, not to full volume.
    EXPECT_EQ(s.volume, 0.0f);
    // A filter with nonsense cutoff still produces finite sound.
    Play(1, SineClip(440.0f, 480),
         {.lowPass = {.enabled = true, .cutoffHz = nan, .resonance = -1}});
    // A filter feeds its output back into its state, so one NaN would spread through the samples
    // that follow.
    for (float x : Mix(480)) ASSERT_TRUE(std::isfinite(x));
}

TEST_F(MixerTest, EmptyClipEndsAtOnce) {
    Play(0, MakeAudioClip({}, 1, kRate));
    // Looping makes this the harder case: with no frames to wrap around, the voice has to stop and
    // not search for a position forever.
    Play(1, MakeAudioClip({}, 1, kRate), {.loop = true});
    for (float s : Mix(10)) ASSERT_EQ(s, 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_FALSE(mixer.IsPlaying(1));
}

}  // namespace
}  // namespace engine
