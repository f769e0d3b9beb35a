/*
 * Tests the synthesis chain from the bottom up: the envelope's gain curve, the oscillator's raw
 * waves, then whole clips mixed by ClipBuilder. Sound is judged by measuring rendered samples,
 * with rising zero crossings for pitch and peaks, means or energy for level, so no stored audio is
 * compared. Builder tests add tones first, apply effects to that mix and then build a clip. The
 * last suite runs complete recipes through the same path and checks length, loudness and range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"

namespace engine::synth {
namespace {

constexpr int kRate = 48000;

std::vector<float> Render(Oscillator& osc, float hz, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    // The oscillator is passed by reference and keeps its position between calls, so consecutive
    // samples join into one wave. Tests that compare renders therefore start each one from a fresh
    // oscillator.
    for (float& s : out) s = osc.Next(hz, kRate);
    return out;
}

// Counts steps from below zero to zero or above within [first, last), which is one per cycle for a
// simple wave. The samples -1, 0, 1, -1, 1 give 2. A wave that starts at zero gets no count for
// its first rise, because no negative sample comes before it. The caller keeps last within the
// vector's size.
int RisingCrossings(const std::vector<float>& s, std::size_t first, std::size_t last) {
    int count = 0;
    for (std::size_t i = first + 1; i < last; ++i) count += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return count;
}

struct EnvelopeCase {
    // Seconds from the start until the release begins; t is measured from the same start.
    float held;
    float t;
    float gain;
};

class EnvelopeGain : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeGain, FollowsAttackDecaySustainRelease) {
    // With a hold of 0.5 s the gain rises to 1 at 0.1 s, falls to 0.5 at 0.2 s, stays there until
    // 0.5 s and reaches 0 at 0.7 s. At 0.15 s half the decay is done, giving 0.75; at 0.6 s half
    // the release is done, giving 0.25. In the row held for 0.05 s the attack only gets to 0.5,
    // and half a release later that is 0.25.
    const Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    EXPECT_NEAR(e.Gain(GetParam().t, GetParam().held), GetParam().gain, 1e-5f)
        << "held " << GetParam().held << " t " << GetParam().t;
}

INSTANTIATE_TEST_SUITE_P(
    Points, EnvelopeGain,
    ::testing::Values(EnvelopeCase{0.5f, -0.1f, 0.0f}, EnvelopeCase{0.5f, 0.0f, 0.0f},
                      EnvelopeCase{0.5f, 0.05f, 0.5f}, EnvelopeCase{0.5f, 0.1f, 1.0f},
                      EnvelopeCase{0.5f, 0.15f, 0.75f}, EnvelopeCase{0.5f, 0.3f, 0.5f},
                      EnvelopeCase{0.5f, 0.6f, 0.25f}, EnvelopeCase{0.5f, 0.7f, 0.0f},
                      EnvelopeCase{0.5f, 5.0f, 0.0f},
                      // Released during the attack: the release starts from the level reached.
                      EnvelopeCase{0.05f, 0.15f, 0.25f}));

TEST(EnvelopeTest, ZeroTimesDoNotDivideByZero) {
    const Envelope e{.attack = 0.0f, .decay = 0.0f, .sustain = 0.8f, .release = 0.0f};
    // With no attack or decay the sustain level applies from the very first instant, and with no
    // release the gain is already 0 when t equals the held time.
    EXPECT_EQ(e.Gain(0.0f, 1.0f), 0.8f);
    EXPECT_EQ(e.Gain(1.0f, 1.0f), 0.0f);
    // The length is the held time plus the release, here 1 + 0.
    EXPECT_EQ(e.Length(1.0f), 1.0f);
}

class OscillatorPitch : public ::testing::TestWithParam<Waveform> {};

TEST_P(OscillatorPitch, RunsAtTheAskedFrequencyWithinFullScale) {
    Oscillator osc(GetParam());
    const std::vector<float> s = Render(osc, 440.0f, kRate);
    // Exactly one second is rendered, so the crossing count equals the frequency in hertz. The
    // slack of 1 covers the cycle cut at either end.
    EXPECT_NEAR(RisingCrossings(s, 0, s.size()), 440, 1);
    double mean = 0.0;
    for (float x : s) {
        // ASSERT stops at the first bad sample instead of reporting thousands of them.
        ASSERT_LE(std::fabs(x), 1.05f);
        mean += x;
    }
    // A mean away from zero would be a constant offset in the wave.
    EXPECT_NEAR(mean / kRate, 0.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorPitch,
                         ::testing::Values(Waveform::Sine, Waveform::Square, Waveform::Triangle,
                                           Waveform::Saw));

TEST(OscillatorTest, NoiseIsSeededAndHeldForOnePeriod) {
    Oscillator a(Waveform::Noise, 7), b(Waveform::Noise, 7), c(Waveform::Noise, 8);
    const std::vector<float> sa = Render(a, 1000.0f, kRate);
    EXPECT_EQ(sa, Render(b, 1000.0f, kRate));
    EXPECT_NE(sa, Render(c, 1000.0f, kRate));
    int changes = 0;
    for (std::size_t i = 1; i < sa.size(); ++i) changes += sa[i] != sa[i - 1];
    // One value is held for 48 samples, so a second holds 1000 values with 999 changes between
    // them. The lower bound leaves room for neighbouring values that happen to be equal.
    EXPECT_GE(changes, 990);
    EXPECT_LE(changes, 1000);
    Oscillator white(Waveform::Noise, 7);
    // At a frequency equal to the sample rate a period is one sample long, so nearly all of the
    // 999 neighbouring pairs should differ.
    const std::vector<float> sw = Render(white, 48000.0f, 1000);
    changes = 0;
    for (std::size_t i = 1; i < sw.size(); ++i) changes += sw[i] != sw[i - 1];
    EXPECT_GE(changes, 990);
}

TEST(NoteHzTest, EqualTemperament) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 81 doubles it and 57 halves it. Note 60
    // lies 9 below: 440 * 2^(-9/12) is about 261.63.
    EXPECT_FLOAT_EQ(NoteHz(69), 440.0f);
    EXPECT_FLOAT_EQ(NoteHz(81), 880.0f);
    EXPECT_FLOAT_EQ(NoteHz(57), 220.0f);
    EXPECT_NEAR(NoteHz(60), 261.63f, 0.01f);
}

// Full gain while held and no release, so levels come from the wave and volume alone, and a clip's
// length is just offset plus duration.
const Envelope kFlat{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};

TEST(ClipBuilderTest, SweepMovesExponentiallyFromStartToEnd) {
    ClipBuilder b(kRate);
    b.Add(
        {.startHz = 2000.0f, .endHz = 500.0f, .duration = 1.0f, .volume = 1.0f, .envelope = kFlat});
    const AudioClipPtr clip = b.Build();
    const std::vector<float>& s = clip->Samples();
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    const std::size_t tenth = kRate / 10;
    // Around the middle the frequency is the geometric mean, 1000 Hz: ~100 cycles in 0.1 s.
    EXPECT_NEAR(RisingCrossings(s, kRate / 2 - tenth / 2, kRate / 2 + tenth / 2), 100, 3);
    // The pitch falls from 2000 to about 1741 Hz in the first tenth, about 187 cycles.
    EXPECT_GT(RisingCrossings(s, 0, tenth), 170);
    // The last tenth goes from about 574 to 500 Hz, about 54 cycles. A linear sweep would give
    // about 57 here and 125 in the middle, so it would fail.
    EXPECT_LT(RisingCrossings(s, s.size() - tenth, s.size()), 55);
}

TEST(ClipBuilderTest, ToneIsPlacedAtItsOffsetAndPannedInStereo) {
    ClipBuilder b(kRate, 2);
    b.Add({.duration = 0.1f, .volume = 0.5f, .envelope = kFlat, .pan = 1.0f}, 0.25f);
    AudioClipPtr clip = b.Build("panned");
    EXPECT_EQ(clip->Channels(), 2);
    // The tone starts at 0.25 s and lasts 0.1 s, so the clip ends at 0.35 s, or 16800 frames.
    // Integer arithmetic keeps the expected count exact.
    EXPECT_EQ(clip->Frames(), kRate * 35 / 100);
    float leftPeak = 0.0f, rightPeak = 0.0f;
    for (int f = 0; f < clip->Frames(); ++f) {
        if (f < kRate / 4) {
            // Only the right channel needs this check, since the left one must be silent for the
            // whole clip.
            ASSERT_EQ(clip->Sample(f, 1), 0.0f) << "sound before its start";
        }
        leftPeak = std::max(leftPeak, std::fabs(clip->Sample(f, 0)));
        rightPeak = std::max(rightPeak, std::fabs(clip->Sample(f, 1)));
    }
    EXPECT_EQ(leftPeak, 0.0f);
    // A tone panned fully right keeps its whole volume of 0.5 there, with no loss from the pan.
    EXPECT_NEAR(rightPeak, 0.5f, 0.01f);
}

TEST(ClipBuilderTest, LoopLengthFoldsTheTailOntoTheStart) {
    ClipBuilder b(kRate);
    // The tone runs from 0.9 to 1.2 s in a loop of 1 s, so its last 0.2 s must be mixed into the
    // start while the clip stays at 48000 frames.
    b.SetLoopLength(1.0f).Add({.duration = 0.3f, .volume = 0.5f, .envelope = kFlat}, 0.9f);
    AudioClipPtr clip = b.Build();
    EXPECT_EQ(clip->Frames(), kRate);
    float early = 0.0f, middle = 0.0f;
    for (int f = 0; f < kRate / 10; ++f) early = std::max(early, std::fabs(clip->Sample(f)));
    // This range begins where the folded tail ends, at 0.2 s, and stops before the tone starts at
    // 0.9 s, so it must be silent.
    for (int f = kRate / 5; f < kRate * 8 / 10; ++f)
        middle = std::max(middle, std::fabs(clip->Sample(f)));
    EXPECT_NEAR(early, 0.5f, 0.01f);
    EXPECT_EQ(middle, 0.0f);
}

TEST(ClipBuilderTest, EchoRepeatsQuieterAndGrowsAOneShot) {
    ClipBuilder b(kRate);
    b.Add({.duration = 0.01f, .volume = 0.8f, .envelope = kFlat});
    // Building does not use up the builder: the same mix is echoed and built again below. Frame
    // 100 lies inside the 480-frame tone.
    const float first = b.Build()->Sample(100);
    b.Echo(0.1f, 0.5f, 2);
    AudioClipPtr clip = b.Build();
    // Two repeats 0.1 s apart extend the 0.01 s tone to 0.21 s, or 10080 frames. The tone is
    // shorter than the delay, so repeats never overlap and each can be compared on its own, at
    // half and then a quarter of the first.
    EXPECT_EQ(clip->Frames(), kRate * 21 / 100);
    EXPECT_FLOAT_EQ(clip->Sample(100), first);
    EXPECT_FLOAT_EQ(clip->Sample(kRate / 10 + 100), first * 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(kRate / 5 + 100), first * 0.25f);
}

TEST(ClipBuilderTest, NormalizeScalesToPeakAndLeavesSilenceAlone) {
    ClipBuilder b(kRate);
    b.Add({.duration = 0.1f, .volume = 0.2f}).Normalize(0.9f);
    float peak = 0.0f;
    const AudioClipPtr loud = b.Build();
    for (float s : loud->Samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.9f, 1e-5f);
    ClipBuilder silent(kRate);
    // No tone is added, so the peak is 0. Scaling by target over peak would produce infinities or
    // NaN, and the equality check rejects both.
    silent.SetLoopLength(0.1f).Normalize();
    const AudioClipPtr quiet = silent.Build();
    for (float s : quiet->Samples()) ASSERT_EQ(s, 0.0f);
}

TEST(ClipBuilderTest, NonsenseArgumentsStayBoundedAndFinite) {
    ClipBuilder endless(8000);
    // An infinite duration is cut to the builder's maximum. The low sample rate keeps such a long
    // clip smaller.
    endless.Add({.duration = INFINITY, .envelope = {.release = NAN}}, -3.0f);
    EXPECT_EQ(endless.Length(), ClipBuilder::kMaxSeconds);
    ClipBuilder echoes(8000);
    echoes.Add({.duration = 0.1f}).Echo(1.0f, 5.0f, 1000);
    // The expected length corresponds to 64 repeats of 1 s, not the 1000 asked for, plus the tone
    // and the default release.
    EXPECT_NEAR(echoes.Length(), 64.0 + 0.1 + Envelope{}.release, 0.01);
    const AudioClipPtr repeated = echoes.Build();
    // A factor of 5 per repeat would grow without bound if it were applied as given.
    for (float s : repeated->Samples()) ASSERT_LE(std::fabs(s), 1.0f);

    ClipBuilder b(kRate);
    // NaN compares false with everything, so a plain range check can let it through, and one NaN
    // sample would then spread through the echo and filter. Each field here is a separate way in.
    b.Add({.startHz = NAN,
           .endHz = -5.0f,
           .duration = 0.05f,
           .volume = NAN,
           .envelope = {.attack = NAN, .decay = -1.0f, .sustain = INFINITY},
           .vibratoHz = NAN,
           .vibratoSemitones = 2.0f});
    b.Add({.startHz = 1e9f, .duration = 0.05f, .vibratoHz = 5.0f, .vibratoSemitones = NAN});
    // Every effect gets a NaN in turn, on top of the tones already mixed.
    b.Echo(NAN, 0.5f).LowPass(NAN).Gain(NAN).Normalize(NAN);
    const AudioClipPtr clip = b.Build();
    for (float s : clip->Samples()) ASSERT_TRUE(std::isfinite(s));
}

// The kinds of sound the game makes, built the way its generator will build them.
struct Recipe {
    // Also becomes the test's name, so it must be unique and contain only characters GoogleTest
    // accepts there.
    const char* name;
    // A function rather than a finished clip, so the synthesis runs inside the test and not while
    // the cases are set up.
    std::function<AudioClipPtr()> build;
    double maxSeconds;
};

class ExampleClip : public ::testing::TestWithParam<Recipe> {};

TEST_P(ExampleClip, IsAudibleShortAndWithinFullScale) {
    AudioClipPtr clip = GetParam().build();
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Frames(), 0);
    EXPECT_LE(clip->Length(), GetParam().maxSeconds);
    double energy = 0.0;
    for (float s : clip->Samples()) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LE(std::fabs(s), 1.0f);
        energy += s * s;
    }
    // Root mean square over the samples of all channels, which a single loud peak in a silent clip
    // would not satisfy.
    EXPECT_GT(std::sqrt(energy / clip->Samples().size()), 0.05);
    // Sounds end quietly: no click at the cut.
    EXPECT_LT(std::fabs(clip->Samples().back()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ExampleClip,
                         ::testing::Values(Recipe{"Shot",
                                                  [] {
                                                      // Normalize comes after LowPass because filtering
                                                      // changes the peak. The tone lasts 0.06 s plus 0.05
                                                      // s of release, well under the limit of 0.2.
                                                      return ClipBuilder(kRate)
                                                          .Add({.wave = Waveform::Square,
                                                                .startHz = 900.0f,
                                                                .endHz = 250.0f,
                                                                .duration = 0.06f,
                                                                .volume = 0.5f,
                                                                .envelope = {.attack = 0.002f,
                                                                             .decay = 0.04f,
                                                                             .sustain = 0.3f,
                                                                             .release = 0.05f},
                                                                .duty = 0.3f})
                                                          .LowPass(6000.0f)
                                                          .Normalize(0.8f)
                                                          .Build("shot");
                                                  },
                                                  0.2},
                                           Recipe{"Pop",
                                                  [] {
                                                      // Both layers start at 0 and overlap; the sine is
                                                      // the longer one, with 0.05 s plus 0.03 s of
                                                      // release.
                                                      return ClipBuilder(kRate)
                                                          .Add({.wave = Waveform::Noise,
                                                                .startHz = 9000.0f,
                                                                .endHz = 1500.0f,
                                                                .duration = 0.03f,
                                                                .volume = 0.6f,
                                                                .envelope = {.attack = 0.001f,
                                                                             .decay = 0.03f,
                                                                             .sustain = 0.0f,
                                                                             .release = 0.02f},
                                                                .seed = 3})
                                                          .Add({.wave = Waveform::Sine,
                                                                .startHz = 600.0f,
                                                                .endHz = 180.0f,
                                                                .duration = 0.05f,
                                                                .volume = 0.5f,
                                                                .envelope = {.attack = 0.001f,
                                                                             .decay = 0.05f,
                                                                             .sustain = 0.0f,
                                                                             .release = 0.03f}})
                                                          .Normalize(0.8f)
                                                          .Build("pop");
                                                  },
                                                  0.2},
                                           Recipe{"PowerUpReady",
                                                  [] {
                                                      ClipBuilder b(kRate, 2);
                                                      const float notes[] = {72, 76, 79, 84};
                                                      for (int i = 0; i < 4; ++i) {
                                                          // Notes start 0.06 s apart but last 0.07 s, so they
                                                          // overlap slightly, and the pan moves from -0.3 to
                                                          // 0.3. Equal start and end frequencies hold each
                                                          // pitch steady.
                                                          b.Add({.wave = Waveform::Triangle,
                                                                 .startHz = NoteHz(notes[i]),
                                                                 .endHz = NoteHz(notes[i]),
                                                                 .duration = 0.07f,
                                                                 .volume = 0.4f,
                                                                 .pan = -0.3f + 0.2f * i},
                                                                0.06f * i);
                                                      }
                                                      return b.Echo(0.09f, 0.35f, 2)
                                                          .Normalize(0.8f)
                                                          .Build("power-up-ready");
                                                  },
                                                  0.7}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine::synth
