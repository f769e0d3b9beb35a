/*
 * Checks AudioSource from the component down to the samples heard. The fixture puts an AudioSystem
 * with four voices into a Host scene and records its null device, so a test sets up sources, runs
 * a frame and examines the stereo output of that frame. Sources take voices from the system's pool
 * while enabled and give them back when disabled or destroyed; filter components act on the source
 * of the same object. The last test runs a source with no AudioSystem in the scene.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Host.h"
#include "tests/engine/audio/AudioTestUtil.h"

namespace engine {
namespace {

using testing::ConstantClip;
using testing::Rms;
using testing::SineClip;

constexpr int kFrameSamples = 800;  // 48 kHz at the headless 1/60 s frame

// system and device refer to things made through host, so the members must keep their order: host,
// system, device.
class AudioSourceTest : public ::testing::Test {
protected:
    // Four voices make it cheap to run out of them. Dereferencing the null device relies on the
    // host giving the system that device.
    AudioSourceTest()
        : system(host.GetScene().AddSystem<AudioSystem>(host.GetScene(),
                                                        AudioSystemSettings{.voices = 4})),
          device(*system.GetNullDevice()) {
        device.SetCapture(true);
    }

    AudioSource& MakeSource(const char* name, AudioClipPtr clip = nullptr) {
        AudioSource& s = host.GetScene().CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }
    /// Runs one frame and returns the stereo output it mixed.
    std::vector<float> Frame() {
        // Cleared first, so the result holds this frame alone and index 0 is its first sample.
        device.ClearCaptured();
        host.RunFrame();
        return device.Captured();
    }

    Host host;
    AudioSystem& system;
    NullAudioDevice& device;
};

TEST_F(AudioSourceTest, PlayIsHeardAsFramesPassAndEndsOnItsOwn) {
    AudioSource& s = MakeSource("shot", ConstantClip(0.5f, 2000));
    // Set before Play, so the first sample is already at 0.5 × 0.5 = 0.25 with no ramp from full
    // volume.
    s.SetVolume(0.5f);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    std::vector<float> out = Frame();
    ASSERT_EQ(out.size(), 2u * kFrameSamples);
    for (float x : out) ASSERT_FLOAT_EQ(x, 0.25f);
    EXPECT_NEAR(s.Time(), 1.0 / 60, 1e-6);
    Frame();
    out = Frame();  // frames 1600..2399: the clip ends at 2000
    // 1600 + 399 = 1999 is the clip's last frame; the sample after it must be silent.
    EXPECT_FLOAT_EQ(out[2 * 399], 0.25f);
    EXPECT_EQ(out[2 * 400], 0.0f);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, SettingsReachThePlayingVoice) {
    AudioSource& s = MakeSource("music", ConstantClip(0.5f, 1000));
    // Without looping, the 1000-frame clip would end in the second 800-frame block and the checks
    // on muting would prove nothing.
    s.SetLoop(true);
    s.Play();
    Frame();
    s.SetMute(true);
    Frame();  // the mute ramps down within this frame
    for (float x : Frame()) ASSERT_EQ(x, 0.0f);
    EXPECT_TRUE(s.IsPlaying()) << "muted sound keeps playing";
    s.SetMute(false);
    s.SetPanStereo(-1.0f);
    // Lets the ramps for unmuting and panning finish, so that the next frame shows settled gains.
    Frame();
    const std::vector<float> out = Frame();
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], 0.0f);
}

TEST_F(AudioSourceTest, PitchTwoEndsInHalfTheFrames) {
    // 2400 clip frames at double speed last 1200 output frames: one whole block and 400 frames of
    // the next.
    AudioSource& s = MakeSource("pop", ConstantClip(0.5f, 3 * kFrameSamples));
    s.SetPitch(2.0f);
    s.Play();
    Frame();
    EXPECT_TRUE(s.IsPlaying());
    const std::vector<float> out = Frame();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(out[2 * (kFrameSamples / 2 - 1)], 0.5f);
    EXPECT_EQ(out[2 * (kFrameSamples / 2)], 0.0f);
}

TEST_F(AudioSourceTest, PlayAgainCutsAndANewClipWaitsForPlay) {
    AudioSource& s = MakeSource("channel0", ConstantClip(0.5f, 48000));
    s.Play();
    Frame();
    s.SetClip(ConstantClip(-0.25f, 48000));
    // The voice keeps the clip it started with; the new one is heard only after the next Play.
    EXPECT_FLOAT_EQ(Frame()[0], 0.5f) << "setting a clip does not interrupt";
    s.Play();
    for (float x : Frame()) ASSERT_FLOAT_EQ(x, -0.25f);
    // One frame's worth of time, not three: the second Play started from the beginning.
    EXPECT_NEAR(s.Time(), 1.0 / 60, 1e-6);

    // Two plays within one frame: only the second is heard.
    s.SetClip(ConstantClip(0.125f, 48000));
    s.Play();
    s.SetClip(ConstantClip(0.375f, 48000));
    s.Play();
    for (float x : Frame()) ASSERT_FLOAT_EQ(x, 0.375f);
}

TEST_F(AudioSourceTest, FilterComponentsShapeTheSourcesOfTheirObject) {
    // 48000 frames hold exactly 8000 periods, so the loop has no jump at its seam that would
    // disturb the RMS values.
    AudioSource& s = MakeSource("music", SineClip(8000.0f, 48000));
    s.SetLoop(true);
    s.Play();
    // The unfiltered level, against which the filtered levels below are measured.
    const double open = Rms(Frame());

    auto& lowPass = s.GetGameObject().AddComponent<AudioLowPassFilter>();
    lowPass.SetCutoffFrequency(1000.0f);
    Frame();  // the filter settles
    const double filtered = Rms(Frame());
    EXPECT_LT(filtered, open * 0.05);

    lowPass.SetEnabled(false);
    EXPECT_NEAR(Rms(Frame()), open, open * 0.02);

    lowPass.SetEnabled(true);
    // The cutoff now lies above the 8 kHz tone, so an enabled filter has to let most of it
    // through.
    lowPass.SetCutoffFrequency(20000.0f);
    Frame();
    EXPECT_GT(Rms(Frame()), open * 0.9);

    auto& highPass = s.GetGameObject().AddComponent<AudioHighPassFilter>();
    // 16 kHz is above the tone, so the high-pass weakens it even though the low-pass, still on at
    // 20 kHz, lets it pass.
    highPass.SetCutoffFrequency(16000.0f);
    Frame();
    EXPECT_LT(Rms(Frame()), open * 0.35);
}

TEST_F(AudioSourceTest, FilterAddedBeforeTheSourceAppliesWhenTheSourceWakes) {
    GameObject& o = host.GetScene().CreateObject("music");
    o.AddComponent<AudioLowPassFilter>().SetCutoffFrequency(500.0f);
    // The filter had no source to act on when it was added, so the source has to pick up its
    // settings here.
    AudioSource& s = o.AddComponent<AudioSource>();
    s.SetClip(SineClip(8000.0f, 48000));
    s.Play();
    Frame();
    EXPECT_LT(Rms(Frame()), 0.01);
}

TEST_F(AudioSourceTest, EachSourceHoldsItsOwnVoiceWhileEnabled) {
    AudioSource& a = MakeSource("a", ConstantClip(0.25f, 48000));
    AudioSource& b = MakeSource("b", ConstantClip(0.125f, 48000));
    ASSERT_GE(a.Voice(), 0);
    ASSERT_GE(b.Voice(), 0);
    EXPECT_NE(a.Voice(), b.Voice());
    EXPECT_EQ(system.FreeVoiceCount(), 2);
    a.Play();
    b.Play();
    EXPECT_FLOAT_EQ(Frame()[0], 0.375f);

    a.SetEnabled(false);
    // Disabling returns the voice to the pool at once, with no frame needed in between.
    EXPECT_EQ(a.Voice(), -1);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(system.FreeVoiceCount(), 3);
    EXPECT_FLOAT_EQ(Frame()[0], 0.125f);
    a.Play();  // disabled: nothing
    EXPECT_FLOAT_EQ(Frame()[0], 0.125f);

    // Deactivating the object has the same effect as disabling the component: its voice is freed.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(system.FreeVoiceCount(), 4);
    for (float x : Frame()) ASSERT_EQ(x, 0.0f);
}

TEST_F(AudioSourceTest, SourcesBeyondTheVoiceCountStaySilentUntilOneFrees) {
    std::vector<AudioSource*> sources;
    for (const char* name : {"s0", "s1", "s2", "s3", "s4"})
        sources.push_back(&MakeSource(name, ConstantClip(0.1f, 48000)));
    // The first four sources hold the four voices. The fifth has none, and its Play does nothing.
    EXPECT_EQ(sources[4]->Voice(), -1);
    sources[4]->Play();
    EXPECT_FALSE(sources[4]->IsPlaying());

    host.GetScene().Destroy(sources[0]->GetGameObject());
    Frame();  // released at the end of the frame
    EXPECT_EQ(system.FreeVoiceCount(), 1);
    sources[4]->Play();  // takes the freed voice now
    EXPECT_TRUE(sources[4]->IsPlaying());
    // The other sources were never played, so the output is the fifth source alone.
    EXPECT_FLOAT_EQ(Frame()[0], 0.1f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject& o = host.GetScene().CreateObject("ambience");
    // Inactive before the component is added, so nothing can start until the clip and the flag are
    // set.
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.SetClip(ConstantClip(0.5f, 48000));
    s.SetPlayOnAwake(true);
    EXPECT_FALSE(s.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
}

TEST(AudioSourceWithoutSystemTest, IsSilentAndSafe) {
    Host host;
    AudioSource& s = host.GetScene().CreateObject("lonely").AddComponent<AudioSource>();
    s.SetClip(ConstantClip(0.5f, 100));
    s.SetVolume(0.3f);
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Voice(), -1);
    // Settings are kept by the component itself, even with no voice to apply them to.
    EXPECT_EQ(s.Volume(), 0.3f);
    host.RunFrame();
}

}  // namespace
}  // namespace engine
