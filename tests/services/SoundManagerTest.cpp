/*
 * Runs a SoundManager in a headless scene and checks what is actually mixed, not just the state of
 * its sources. A test plays clips of known level, runs a frame and compares the samples captured
 * by the null device. Constant clips make this exact, because the output is then the sum of the
 * levels heard. Volume changes are ramped, so tests that change a volume or filter look at the
 * second frame after it. The music comes from a bank shared by the whole process, so tests of its
 * composition must allow for it being finished already.
 */
#include "services/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Host.h"
#include "engine/core/Math.h"
#include "framework/util/ExtensionMethods.h"
#include "services/sound/MusicComposer.h"

namespace hexfall {
namespace {

// One second of mono by default at 48000 Hz. A constant level makes each output sample
// predictable, whatever the position in the clip.
engine::AudioClipPtr Constant(float value, int frames = 48000) {
    return engine::MakeAudioClip(std::vector<float>(static_cast<std::size_t>(frames), value), 1,
                                 48000, "constant");
}

// Used where the pitch matters: a low-pass filter would let a constant level through unchanged.
engine::AudioClipPtr Sine(float hz, float amplitude = 0.5f, int frames = 48000) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0f * engine::kPi * hz * i / 48000);
    return engine::MakeAudioClip(std::move(s), 1, 48000, "sine");
}

// The loudness of all captured samples, both channels together. An empty capture counts as
// silence.
double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

/// A headless scene with the null audio device recording what it mixes, and a bare
/// SoundManager (its own four channels and music source).
class SoundManagerTest : public ::testing::Test {
protected:
    // The references are bound one from the other, so this works only in the order in which the
    // members are declared: host, system, device, sound.
    SoundManagerTest()
        : system(host.GetScene().AddSystem<engine::AudioSystem>(
              host.GetScene(), engine::AudioSystemSettings{.voices = 8})),
          device(*system.GetNullDevice()),
          sound(host.GetScene().CreateObject("Sound").AddComponent<SoundManager>()) {
        device.SetCapture(true);
    }

    /// Runs one frame and returns the stereo output it mixed.
    std::vector<float> Frame() {
        // The device keeps adding to its capture, so the old samples are dropped first and the
        // result holds just this frame.
        device.ClearCaptured();
        host.RunFrame();
        return device.Captured();
    }
    /// The output once volume ramps have settled.
    std::vector<float> SettledFrame() {
        // The first frame takes up the ramp and its output is thrown away.
        Frame();
        return Frame();
    }
    // Counts effect channels only. The music source is separate and never part of the number.
    int PlayingChannels() const {
        int playing = 0;
        for (const auto& source : sound.soundSources) playing += source->IsPlaying() ? 1 : 0;
        return playing;
    }

    // Must stay the first member: the three references below point into its scene.
    engine::Host host;
    engine::AudioSystem& system;
    engine::NullAudioDevice& device;
    SoundManager& sound;
};

TEST_F(SoundManagerTest, ABareManagerMakesItsSourcesAndFillsEverySlot) {
    ASSERT_EQ(sound.ChannelCount(), SoundManager::DEFAULT_CHANNELS);
    for (const auto& source : sound.soundSources) EXPECT_NE(source.Get(), nullptr);
    ASSERT_NE(sound.musicSource.Get(), nullptr);
    EXPECT_NE(&sound.musicSource->GetGameObject(), &sound.soundSources[0]->GetGameObject())
        << "a music filter must not reach the effects";

    // The limit keeps a composition that never finishes from hanging the test. If an earlier test
    // in this process had the music composed, the loop ends at once.
    for (int frame = 0; frame < MusicComposer::BARS + 3 && !sound.MusicClip(); ++frame)
        host.RunFrame();  // the music is composed over the first frames
    for (const auto* clip :
         {&sound.MusicClip(), &sound.BubbleDetached(), &sound.UiButton(), &sound.UiButton2(),
          &sound.UiEnd(), &sound.UiLaserCounterUp(), &sound.UiNewLine(), &sound.UiPowerUpActivate(),
          &sound.UiPowerUpReady(), &sound.UIWarning()})
        EXPECT_NE(*clip, nullptr);
    for (const auto* list : {&sound.PickUpBall(), &sound.DestroyBubble(), &sound.HitBubble(),
                             &sound.Shot(), &sound.PowerShot()}) {
        ASSERT_FALSE(list->empty());
        for (const auto& clip : *list) EXPECT_NE(clip, nullptr);
    }
}

TEST_F(SoundManagerTest, MusicAskedForBeforeItIsComposedStartsWhenReadyNotInTheFirstFrame) {
    // Once composed, the music stays in the process, and the waiting checked here can no longer
    // happen.
    if (sound.MusicClip()) GTEST_SKIP() << "this process composed the music already";
    // The clip is still null at this point, so the manager has to remember the request and start
    // the music itself later.
    sound.PlayMusic(sound.MusicClip());
    EXPECT_TRUE(sound.MusicPending());
    host.RunFrame();
    EXPECT_EQ(sound.MusicClip(), nullptr) << "the first frame does not compose";
    EXPECT_FALSE(sound.musicSource->IsPlaying());
    for (int frame = 0; frame < MusicComposer::BARS + 2 && sound.MusicPending(); ++frame)
        host.RunFrame();
    ASSERT_NE(sound.MusicClip(), nullptr);
    EXPECT_EQ(sound.musicSource->Clip(), sound.MusicClip());
    EXPECT_TRUE(sound.musicSource->IsPlaying());
    EXPECT_TRUE(sound.musicSource->Loop());
}

TEST_F(SoundManagerTest, SlotsAndSourcesGivenByTheSceneAreKept) {
    const engine::AudioClipPtr mine = Constant(0.1f);
    SoundManager* built = nullptr;
    engine::AudioSource* channel = nullptr;
    // The slots are set inside the Build callback, so the manager finds them filled when it sets
    // itself up and does not make sources of its own.
    host.GetScene().Build([&](engine::Scene& scene) {
        channel = &scene.CreateObject("Only channel").AddComponent<engine::AudioSource>();
        built = &scene.CreateObject("Scene sound").AddComponent<SoundManager>();
        built->soundSources = {channel};
        built->uiButton = mine;
        built->shot = {mine};
    });
    EXPECT_EQ(built->ChannelCount(), 1);
    EXPECT_EQ(built->soundSources[0].Get(), channel);
    // A scene that brings its own channels gets no music source added, which is why the music
    // calls below have to cope with a null one.
    EXPECT_EQ(built->musicSource.Get(), nullptr);
    EXPECT_EQ(built->UiButton(), mine);
    ASSERT_EQ(built->Shot().size(), 1u);
    EXPECT_EQ(built->Shot()[0], mine);
    EXPECT_NE(built->UiButton2(), nullptr) << "empty slots still get the synthesized sounds";

    // Without a music source the music calls do nothing.
    built->PlayMusic(mine);
    built->SetMusicActive(false);
    EXPECT_EQ(built->AddMusicFilter<engine::AudioLowPassFilter>(), nullptr);
    built->RemoveMusicFilter<engine::AudioLowPassFilter>();
}

// One call of PlaySound. If heard is false, the call must change nothing, and the channel number
// may not be used as an index.
struct PlayCase {
    const char* name;
    bool withClip;
    int channel;
    bool heard;
};

class SoundManagerPlayTest : public SoundManagerTest,
                             public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SoundManagerPlayTest, PlaysOnlyAClipOnAnExistingChannel) {
    const PlayCase& c = GetParam();
    sound.PlaySound(c.withClip ? Constant(0.25f) : nullptr, c.channel);
    // A single frame is enough: a newly started sound has reached its full level by the last
    // sample, with no ramp to wait for.
    const std::vector<float> out = Frame();
    ASSERT_FALSE(out.empty());
    if (c.heard) {
        EXPECT_EQ(PlayingChannels(), 1);
        EXPECT_TRUE(sound.soundSources[static_cast<std::size_t>(c.channel)]->IsPlaying());
        EXPECT_FLOAT_EQ(out.back(), 0.25f);
    } else {
        EXPECT_EQ(PlayingChannels(), 0);
        EXPECT_EQ(Rms(out), 0.0);
    }
}

// The cases sit on both sides of the valid range: DEFAULT_CHANNELS - 1 is the last channel and
// DEFAULT_CHANNELS is already outside. No clip on a valid channel must be ignored as well.
INSTANTIATE_TEST_SUITE_P(
    Guards, SoundManagerPlayTest,
    ::testing::Values(PlayCase{"first", true, 0, true},
                      PlayCase{"last", true, SoundManager::DEFAULT_CHANNELS - 1, true},
                      PlayCase{"pastTheLast", true, SoundManager::DEFAULT_CHANNELS, false},
                      PlayCase{"negative", true, -1, false}, PlayCase{"noClip", false, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SoundManagerTest, ASecondPlayOnAChannelInTheSameFrameCutsTheFirst) {
    const engine::AudioClipPtr first = Constant(0.2f);
    const engine::AudioClipPtr second = Constant(0.5f);
    sound.PlaySound(first, 1);
    sound.PlaySound(second, 1);
    // Each sample must be 0.5 from the start: 0.7 would mean that both clips were mixed, 0.2 that
    // the first one won.
    for (float x : Frame()) ASSERT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(sound.soundSources[1]->Clip(), second);

    // On two channels both are heard.
    sound.PlaySound(first, 0);
    sound.PlaySound(second, 1);
    for (float x : Frame()) ASSERT_FLOAT_EQ(x, 0.7f);
}

TEST_F(SoundManagerTest, PlaySoundAppliesLoopAndPitch) {
    // 200 frames at 48000 Hz last about 4 ms, and half of that at pitch 2. Without looping the
    // sound would be over within the first frame.
    sound.PlaySound(Constant(0.3f, 200), 2, true, 2.0f);
    EXPECT_TRUE(sound.soundSources[2]->Loop());
    EXPECT_FLOAT_EQ(sound.soundSources[2]->Pitch(), 2.0f);
    Frame();
    Frame();
    EXPECT_TRUE(sound.soundSources[2]->IsPlaying()) << "a looping clip of 200 frames goes on";

    // Played with the defaults on the same channel, to show that loop and pitch are set on each
    // play and not left over from the last one.
    sound.PlaySound(Constant(0.3f, 200), 2);
    EXPECT_FALSE(sound.soundSources[2]->Loop());
    EXPECT_FLOAT_EQ(sound.soundSources[2]->Pitch(), 1.0f);
    Frame();
    EXPECT_FALSE(sound.soundSources[2]->IsPlaying());
}

TEST_F(SoundManagerTest, StopSoundStopsTheEffectsButNotTheMusic) {
    for (int channel = 0; channel < 4; ++channel) sound.PlaySound(Constant(0.1f), channel);
    // At 100 frames this clip is over in about 2 ms, so it can only still be playing below because
    // music loops.
    sound.PlayMusic(Constant(0.05f, 100));
    Frame();
    sound.StopSound();
    EXPECT_EQ(PlayingChannels(), 0);
    EXPECT_TRUE(sound.musicSource->IsPlaying());
    const std::vector<float> out = SettledFrame();
    // Just the music's 0.05 is left. The four effects would add 4 * 0.1 on top.
    EXPECT_FLOAT_EQ(out.back(), 0.05f);
}

TEST_F(SoundManagerTest, MusicLoops) {
    const engine::AudioClipPtr music = Constant(0.05f, 100);
    sound.PlayMusic(music);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(sound.musicSource->IsPlaying());
    EXPECT_TRUE(sound.musicSource->Loop());
    EXPECT_EQ(sound.musicSource->Clip(), music);
}

// Level is the expected output after switching, the sum of the kinds still on.
struct SwitchCase {
    const char* name;
    bool soundOn;
    bool musicOn;
    float level;  // effect 0.2 + music 0.1 where switched on
};

class SoundManagerSwitchTest : public SoundManagerTest,
                               public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundManagerSwitchTest, SwitchesSilenceOnlyTheirOwnKind) {
    const SwitchCase& c = GetParam();
    // Looped, so that the effect cannot run out during the frames and pass for a muted one.
    sound.PlaySound(Constant(0.2f), 0, true);
    sound.PlayMusic(Constant(0.1f));
    Frame();
    sound.SetSoundActive(c.soundOn);
    sound.SetMusicActive(c.musicOn);
    // The frame with the ramp is skipped, since its samples lie between the old level and the new
    // one.
    for (float x : SettledFrame()) ASSERT_NEAR(x, c.level, 1e-6f);
    EXPECT_TRUE(sound.soundSources[0]->IsPlaying()) << "muted sound keeps playing";
    EXPECT_TRUE(sound.musicSource->IsPlaying());

    // Switching back on brings the sound back at once.
    sound.SetSoundActive(true);
    sound.SetMusicActive(true);
    // Nothing is played again in between: both clips ran on while muted, so restoring the volumes
    // is enough to reach 0.2 + 0.1.
    for (float x : SettledFrame()) ASSERT_NEAR(x, 0.3f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SoundManagerSwitchTest,
                         ::testing::Values(SwitchCase{"bothOn", true, true, 0.3f},
                                           SwitchCase{"effectsOff", false, true, 0.1f},
                                           SwitchCase{"musicOff", true, false, 0.2f},
                                           SwitchCase{"bothOff", false, false, 0.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SoundManagerTest, SwitchedOffEffectsStaySilentForLaterPlays) {
    // Switched off before the play, so a new play must not set the channel's volume back to full.
    sound.SetSoundActive(false);
    sound.PlaySound(Constant(0.4f), 3);
    for (float x : SettledFrame()) ASSERT_EQ(x, 0.0f);
}

TEST_F(SoundManagerTest, PlayRandomSoundOfAnEmptyListPlaysAndDrawsNothing) {
    // A copy, so the scene's generator stays untouched. If the call drew nothing, both give the
    // same next number. Reading that number advances the scene's generator, which is why it comes
    // last.
    engine::Random before = host.GetScene().EffectsRng();
    sound.PlayRandomSound({}, 0);
    EXPECT_EQ(PlayingChannels(), 0);
    EXPECT_EQ(Rms(Frame()), 0.0);
    EXPECT_EQ(before.NextRaw(), host.GetScene().EffectsRng().NextRaw()) << "no number was drawn";
}

TEST_F(SoundManagerTest, PlayRandomSoundPlaysTheEffectsGeneratorsPick) {
    const std::vector<engine::AudioClipPtr> clips{Constant(0.1f), Constant(0.2f), Constant(0.3f)};
    std::vector<int> seen(clips.size(), 0);
    const engine::Random gameplayBefore = host.Rng();
    // If the three clips are equally likely, the chance that one of them is missing after 60 draws
    // is about 3 * (2/3)^60, less than one in a billion.
    for (int i = 0; i < 60; ++i) {
        // Has to be copied before the call in each round: the copy then draws the same number as
        // the manager and predicts its pick.
        engine::Random copy = host.GetScene().EffectsRng();
        const engine::AudioClipPtr expected = Vellum::ExtensionMethods::RandomItem(clips, copy);
        sound.PlayRandomSound(clips, 2, false, 1.5f);
        ASSERT_EQ(sound.soundSources[2]->Clip(), expected);
        EXPECT_FLOAT_EQ(sound.soundSources[2]->Pitch(), 1.5f);
        for (std::size_t k = 0; k < clips.size(); ++k) seen[k] += clips[k] == expected ? 1 : 0;
    }
    for (int count : seen) EXPECT_GT(count, 0) << "every clip of the list comes up";
    // A sound is no part of the game: the gameplay generator draws on where it was.
    EXPECT_EQ(host.Rng().SaveState(), gameplayBefore.SaveState());

    // The channel guard holds for random plays too.
    sound.StopSound();
    sound.PlayRandomSound(clips, SoundManager::DEFAULT_CHANNELS);
    EXPECT_EQ(PlayingChannels(), 0);
}

TEST_F(SoundManagerTest, AMusicFilterShapesOnlyTheMusicUntilRemoved) {
    // The tone lies twenty times above the cutoff used below, so the filter takes nearly all of it
    // away.
    sound.PlayMusic(Sine(6000.0f, 0.3f));
    // The unfiltered loudness, against which the later results are measured.
    const double open = Rms(SettledFrame());

    auto* filter = sound.AddMusicFilter<engine::AudioLowPassFilter>();
    ASSERT_NE(filter, nullptr);
    // The filter acts on its whole GameObject, so it must sit on the one that holds the music
    // source and no effect channel.
    EXPECT_EQ(&filter->GetGameObject(), &sound.musicSource->GetGameObject());
    filter->SetCutoffFrequency(300.0f);
    const double filtered = Rms(SettledFrame());
    EXPECT_LT(filtered, open * 0.1);

    // Effects do not pass through the music's filter.
    sound.PlaySound(Sine(6000.0f, 0.3f), 0, true);
    // The effect has the same pitch and amplitude as the music. As the music is almost gone, the
    // loudness can only come back to this level if the effect passes unfiltered.
    EXPECT_GT(Rms(SettledFrame()), open * 0.9);
    sound.StopSound();

    sound.RemoveMusicFilter<engine::AudioHighPassFilter>();  // none of that kind: no change
    EXPECT_LT(Rms(SettledFrame()), open * 0.1);
    sound.RemoveMusicFilter<engine::AudioLowPassFilter>();
    // The mixer's setting is switched off by the removal itself, without waiting for the component
    // to be released.
    EXPECT_FALSE(system.GetMixer().Settings(sound.musicSource->Voice()).lowPass.enabled);
    EXPECT_NEAR(Rms(SettledFrame()), open, open * 0.05) << "unfiltered again at once";
    Frame();  // the removed component is released at the end of a frame
    EXPECT_EQ(sound.musicSource->GetGameObject().GetComponent<engine::AudioFilter>(), nullptr);
}

}  // namespace
}  // namespace hexfall
