// The turn's payoff heard: one pop for a frame of bursts, a thud for a new line, a chime per
// catch that climbs through a run and starts low again after a pause, all beside the channels
// the hits and the launcher use.

#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "gameplay/PayoffSounds.h"
#include "services/sound/SoundManager.h"
#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

class PayoffSoundsTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("Sound");
            sound = &o.AddComponent<SoundManager>();
            payoff = &o.AddComponent<PayoffSounds>();
            payoff->SetGameManager(gm);
            payoff->SetBubbleGrid(grid);
            payoff->SetSoundManager(sound);
        });
        host.RunFrame();
    }
    engine::AudioSource& Channel(int channel) { return *sound->soundSources[channel].Get(); }
    static bool OneOf(const engine::AudioClipPtr& clip,
                      const std::vector<engine::AudioClipPtr>& clips) {
        for (const auto& c : clips)
            if (c == clip) return true;
        return false;
    }
    /// Raises `count` catches within one frame, then runs it.
    void Catch(int count) {
        for (int i = 0; i < count; ++i) gm->OnBubbleCollected.Raise(nullptr);
        host.RunFrame();
    }

    SoundManager* sound = nullptr;
    PayoffSounds* payoff = nullptr;
};

TEST_F(PayoffSoundsTest, BurstsPopAndANewLineThudsBesideTheHitsChannel) {
    const engine::AudioClipPtr hit = sound->HitBubble().front();
    sound->PlaySound(hit, 0);
    for (int i = 0; i < 40; ++i) gm->OnBubbleDestroyed.Raise(nullptr);
    grid->OnLineInserted.Raise();
    host.RunFrame();
    // The bursts and the line of one frame: the pop wins, and the hit plays on.
    EXPECT_TRUE(OneOf(Channel(SoundManager::PAYOFF_CHANNEL).Clip(), sound->DestroyBubble()));
    EXPECT_EQ(Channel(0).Clip(), hit);

    grid->OnLineInserted.Raise();
    host.RunFrame();
    EXPECT_EQ(Channel(SoundManager::PAYOFF_CHANNEL).Clip(), sound->UiNewLine());
    EXPECT_EQ(Channel(0).Clip(), hit);
}

TEST_F(PayoffSoundsTest, CatchesClimbASemitoneEachThroughARunAndStartLowAfterAPause) {
    const auto semitones = [&] {
        return 12.0f * std::log2(Channel(SoundManager::CATCH_CHANNEL).Pitch());
    };
    Catch(1);
    EXPECT_TRUE(OneOf(Channel(SoundManager::CATCH_CHANNEL).Clip(), sound->PickUpBall()));
    EXPECT_NEAR(semitones(), 0.0f, 1e-3f);
    Catch(1);
    EXPECT_NEAR(semitones(), 1.0f, 1e-3f);
    // Three in one frame: one chime, at the last of them.
    Catch(3);
    EXPECT_NEAR(semitones(), 4.0f, 1e-3f);
    EXPECT_EQ(payoff->CatchRun(), 5);
    // A long run climbs an octave at the most.
    Catch(20);
    EXPECT_NEAR(semitones(), static_cast<float>(payoff->catchStepsMax), 1e-3f);

    RunSeconds(payoff->catchRunTime + 0.1f);
    Catch(1);
    EXPECT_NEAR(semitones(), 0.0f, 1e-3f);
    EXPECT_EQ(payoff->CatchRun(), 1);
}

}  // namespace
}  // namespace hexfall::testing
