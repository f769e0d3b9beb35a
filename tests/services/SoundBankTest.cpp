/*
 * Checks the synthesized sounds as numbers, since a test cannot listen. Most tests read one bank
 * built on first use and judge its clips by peak, loudness, length and the last sample. Two others
 * look at how the music is made: in steps by a MusicComposer, and in slices for the process-wide
 * shared bank. Both must match the music of the bank built in one go, sample for sample. The last
 * test writes the clips out for a human ear.
 */
#include "services/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/WavFile.h"
#include "services/sound/MusicComposer.h"
#include "services/sound/SoundSynth.h"

namespace hexfall {
namespace {

// Uses the absolute value, so a deep negative swing counts as much as a positive one.
float Peak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Root mean square of one channel over a window of frames. The caller keeps the window inside the
// clip; an empty window gives 0 instead of dividing by zero.
double Rms(const engine::AudioClip& clip, int firstFrame, int frames, int channel = 0) {
    double sum = 0.0;
    for (int f = firstFrame; f < firstFrame + frames; ++f) {
        const double v = clip.Sample(f, channel);
        sum += v * v;
    }
    return frames > 0 ? std::sqrt(sum / frames) : 0.0;
}

// The first call builds the bank and later calls return the same one, so its clips can also be
// compared by pointer across calls.
const SoundBank& Bank() {
    static const SoundBank bank = SoundBank::Build();
    return bank;
}

TEST(SoundBankTest, EveryClipIsAudibleFiniteAndBelowClipping) {
    const std::vector<engine::AudioClipPtr> all = Bank().All();
    // The sum has to be kept in step with the bank: a new sound fails here until it is counted.
    ASSERT_EQ(all.size(), 1u + SoundSynth::SHOT_VARIANTS + SoundSynth::POWER_SHOT_VARIANTS +
                              SoundSynth::HIT_VARIANTS + 1 + SoundSynth::PICK_UP_VARIANTS +
                              SoundSynth::DESTROY_VARIANTS + 8);
    std::set<std::string> names;
    for (const engine::AudioClipPtr& clip : all) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        EXPECT_TRUE(names.insert(clip->Name()).second) << "names tell the clips apart";
        EXPECT_GT(clip->Frames(), 0);
        EXPECT_TRUE(std::all_of(clip->Samples().begin(), clip->Samples().end(),
                                [](float s) { return std::isfinite(s); }));
        const float peak = Peak(*clip);
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.9f);
        // Effects are short and end in silence, not a click.
        if (clip != Bank().Clip(SoundClip::MUSIC)) {
            EXPECT_LT(clip->Length(), 2.0);
            // A clip cut off at a higher level would jump to silence, and that jump is heard as a
            // click.
            EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
        }
    }
}

TEST(SoundBankTest, VariantsOfAListSoundDifferent) {
    for (SoundClip sound : {SoundClip::SHOT, SoundClip::POWER_SHOT, SoundClip::HIT_BUBBLE,
                            SoundClip::PICK_UP_BALL, SoundClip::DESTROY_BUBBLE}) {
        const auto* list = &Bank().Clips(sound);
        // Starts at 1 because each variant is compared with the one before it. The sample values
        // are compared, not the pointers.
        for (std::size_t i = 1; i < list->size(); ++i) {
            SCOPED_TRACE((*list)[i]->Name());
            EXPECT_NE((*list)[i]->Samples(), (*list)[i - 1]->Samples());
        }
    }
}

TEST(SoundBankTest, SynthesisIsDeterministic) {
    // A second bank synthesized from scratch. Random state carried over from the first build would
    // show up as differing samples.
    const SoundBank again = SoundBank::Build();
    const std::vector<engine::AudioClipPtr> a = Bank().All();
    const std::vector<engine::AudioClipPtr> b = again.All();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->Name());
        EXPECT_EQ(a[i]->Samples(), b[i]->Samples());
        EXPECT_EQ(a[i]->SampleRate(), b[i]->SampleRate());
    }
}

TEST(SoundBankTest, MusicComposedBarByBarIsTheWholeLoopSampleForSample) {
    MusicComposer composer;
    // Starts at 1 to count the final call, the one that returns true and so never enters the loop
    // body.
    int steps = 1;
    while (!composer.Step()) {
        EXPECT_EQ(composer.Clip(), nullptr);
        ++steps;
    }
    EXPECT_EQ(steps, MusicComposer::BARS + 1);
    ASSERT_NE(composer.Clip(), nullptr);
    EXPECT_EQ(composer.Clip()->Samples(), Bank().Clip(SoundClip::MUSIC)->Samples());
}

TEST(SoundBankTest, TheSharedBankGetsItsMusicOnlyByComposing) {
    const SoundBank& shared = SoundBank::Shared();
    for (SoundClip sound : {SoundClip::SHOT, SoundClip::UI_WARNING})
        EXPECT_EQ(shared.Clips(sound).size(), Bank().Clips(sound).size());
    // Counts the calls that did not finish the music. Only an upper limit is checked, because the
    // shared bank lives as long as the process and another test may have composed some or all of
    // it already.
    int slices = 0;
    while (!SoundBank::ComposeSharedMusic()) ++slices;
    EXPECT_LE(slices, MusicComposer::BARS);
    ASSERT_NE(shared.Clip(SoundClip::MUSIC), nullptr);
    EXPECT_EQ(shared.Clip(SoundClip::MUSIC)->Samples(), Bank().Clip(SoundClip::MUSIC)->Samples());
    EXPECT_TRUE(SoundBank::ComposeSharedMusic()) << "stays composed";
}

TEST(SoundBankTest, MusicIsAQuietSeamlessStereoLoop) {
    const engine::AudioClip& music = *Bank().Clip(SoundClip::MUSIC);
    // The length in seconds: bars times 4 beats times 60 / BPM. At 120 BPM, for example, a bar
    // would last 2 seconds.
    const double bars = SoundSynth::MUSIC_BARS * 4 * 60.0 / SoundSynth::MUSIC_BPM;
    EXPECT_EQ(music.Channels(), 2);
    EXPECT_NEAR(music.Length(), bars, 1e-3);
    EXPECT_GE(music.Length(), 20.0);
    EXPECT_LE(music.Length(), 40.0);
    EXPECT_LE(Peak(music), SoundSynth::MUSIC_PEAK + 1e-4f);

    // Never drops out, never swells: every second is within a narrow band of loudness.
    const int second = music.SampleRate();
    double quietest = 1.0;
    double loudest = 0.0;
    // A remainder shorter than a second is left out, since a partial window could not be compared
    // fairly with the full ones. The loudness is that of the left channel.
    for (int start = 0; start + second <= music.Frames(); start += second) {
        const double rms = Rms(music, start, second);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    EXPECT_GT(quietest, 0.02);
    EXPECT_LT(loudest, 0.15);
    // Limits the ratio as well as the levels: 0.03 and 0.14 would each pass the two checks above,
    // but their ratio of 4.7 fails.
    EXPECT_LT(loudest / quietest, 3.0);

    // The jump from the last frame to the first is no bigger than the jumps inside the loop,
    // so the loop point cannot be heard as a click.
    for (int channel = 0; channel < 2; ++channel) {
        float largestStep = 0.0f;
        for (int f = 1; f < music.Frames(); ++f)
            largestStep = std::max(
                largestStep, std::fabs(music.Sample(f, channel) - music.Sample(f - 1, channel)));
        const float seam =
            std::fabs(music.Sample(0, channel) - music.Sample(music.Frames() - 1, channel));
        EXPECT_LE(seam, largestStep) << "channel " << channel;
        // Silence at both ends would also give a small seam. A first frame that is not silent
        // shows that notes really wrap around.
        EXPECT_GT(std::fabs(music.Sample(0, channel)) + std::fabs(music.Sample(1, channel)), 0.0f)
            << "the last bar's tails sound on into the first";
    }
}

// Set HEXFALL_SOUND_DUMP_DIR to a folder to write every clip there as a WAV file to listen to
// (and to check with `sox <file> -n stat`).
TEST(SoundBankTest, DumpsClipsWhenAsked) {
    const char* folder = std::getenv("HEXFALL_SOUND_DUMP_DIR");
    // The null check has to come before the dereference. GTEST_SKIP returns from the test, so no
    // folder is created.
    if (!folder || !*folder) GTEST_SKIP() << "HEXFALL_SOUND_DUMP_DIR is not set";
    std::filesystem::create_directories(folder);
    for (const engine::AudioClipPtr& clip : Bank().All()) {
        // Clip names are unique, as the first test checks, so they can serve as file names once
        // the spaces are replaced.
        std::string file = clip->Name();
        std::replace(file.begin(), file.end(), ' ', '_');
        const std::filesystem::path path = std::filesystem::path(folder) / (file + ".wav");
        EXPECT_TRUE(engine::SaveWav(path.string(), *clip).IsOk()) << path;
    }
}

}  // namespace
}  // namespace hexfall
