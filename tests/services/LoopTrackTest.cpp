/*
 * Checks the buffer in which a music loop is mixed. Stamp() adds a mono note at a time in seconds,
 * with gain and pan, and wraps what runs past the end. Normalize() then scales the sum, and
 * Build() turns it into a clip. Samples() is interleaved stereo, so frame f has its left sample at
 * 2 * f and its right one at 2 * f + 1.
 */
#include "services/sound/LoopTrack.h"

#include <gtest/gtest.h>

#include <vector>

namespace hexfall {
namespace {

TEST(LoopTrackTest, ANoteRunningPastTheEndContinuesAtTheStart) {
    LoopTrack track(10, 1.0f);  // ten frames
    ASSERT_EQ(track.Frames(), 10);
    // At 10 frames per second, 0.8 s is frame 8, so the four samples land on frames 8, 9, 0 and 1.
    track.Stamp(std::vector<float>{1, 2, 3, 4}, 0.8f, 1.0f);
    const std::vector<float>& s = track.Samples();
    EXPECT_EQ(s[2 * 8], 1.0f);
    EXPECT_EQ(s[2 * 9], 2.0f);
    EXPECT_EQ(s[2 * 0], 3.0f);
    EXPECT_EQ(s[2 * 1], 4.0f);
    EXPECT_EQ(s[2 * 2], 0.0f);

    // Longer than the loop: it wraps more than once and adds up.
    LoopTrack tiny(4, 1.0f);
    tiny.Stamp(std::vector<float>(9, 1.0f), 0.0f, 0.5f);
    // Nine samples in four frames: frame 0 gets samples 0, 4 and 8, so 3 * 0.5 = 1.5. Frame 1 gets
    // two of them, so 1.0.
    EXPECT_EQ(tiny.Samples()[0], 1.5f);
    EXPECT_EQ(tiny.Samples()[2], 1.0f);
}

TEST(LoopTrackTest, GainAndPanSetEachSide) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    // Panning lowers the far side and leaves the near one at full gain: pan 0.5 gives left 0.5 *
    // (1 - 0.5) = 0.25. Values outside -1 to 1 are clamped, so -3 acts like -1.
    for (const Case& c : {Case{0.0f, 0.5f, 0.5f}, Case{-1.0f, 0.5f, 0.0f}, Case{1.0f, 0.0f, 0.5f},
                          Case{0.5f, 0.25f, 0.5f}, Case{-3.0f, 0.5f, 0.0f}}) {
        LoopTrack track(4, 1.0f);
        track.Stamp(std::vector<float>{1.0f}, 0.0f, 0.5f, c.pan);
        EXPECT_FLOAT_EQ(track.Samples()[0], c.left) << c.pan;
        EXPECT_FLOAT_EQ(track.Samples()[1], c.right) << c.pan;
    }
}

TEST(LoopTrackTest, UpsampleInterpolatesAndEndsOnTheLastSample) {
    EXPECT_EQ(LoopTrack::Upsample(std::vector<float>{0, 1, 0}, 1, 2),
              (std::vector<float>{0, 0.5f, 1, 0.5f, 0}));
    EXPECT_EQ(LoopTrack::Upsample(std::vector<float>{0, 3}, 2, 6),
              (std::vector<float>{0, 1, 2, 3}));
    // A ratio that is not a whole number samples the same span.
    const std::vector<float> odd = LoopTrack::Upsample(std::vector<float>{0, 2}, 2, 5);
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_FLOAT_EQ(odd[1], 0.8f);
    EXPECT_FLOAT_EQ(odd[2], 1.6f);
    EXPECT_EQ(LoopTrack::Upsample(std::vector<float>{4, 5}, 3, 3), (std::vector<float>{4, 5}));
    EXPECT_TRUE(LoopTrack::Upsample({}, 1, 2).empty());
    EXPECT_TRUE(LoopTrack::Upsample(std::vector<float>{1}, 0, 2).empty());
}

TEST(LoopTrackTest, NormalizeScalesTheLoudestSampleAndLeavesSilence) {
    LoopTrack track(4, 1.0f);
    track.Stamp(std::vector<float>{0.1f, -0.4f}, 0.0f, 1.0f, -1.0f);
    track.Normalize(0.8f);
    // The peak is 0.4 by absolute value, so everything is scaled by 0.8 / 0.4 = 2.
    EXPECT_FLOAT_EQ(track.Samples()[0], 0.2f);
    EXPECT_FLOAT_EQ(track.Samples()[2], -0.8f);

    LoopTrack silent(4, 1.0f);
    // The peak is 0 here, and dividing by it would fill the track with NaN, which fails the
    // comparison below.
    silent.Normalize(0.8f);
    for (float s : silent.Samples()) EXPECT_EQ(s, 0.0f);
}

TEST(LoopTrackTest, BuildMakesAStereoClipOfTheLoop) {
    LoopTrack track(8, 0.5f);
    // 0.25 s at 8 frames per second is frame 2, and the centred pan puts the value in both
    // channels.
    track.Stamp(std::vector<float>{0.25f}, 0.25f, 1.0f);
    const engine::AudioClipPtr clip = track.Build("loop");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 8);
    EXPECT_EQ(clip->Frames(), 4);
    EXPECT_EQ(clip->Sample(2, 1), 0.25f);
    EXPECT_EQ(clip->Name(), "loop");
}

}  // namespace
}  // namespace hexfall
