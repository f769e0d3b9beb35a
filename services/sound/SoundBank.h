#pragma once
// Every sound of the game, synthesized in memory (see SoundSynth). Building the bank is
// deterministic: the same bank, sample for sample, on every run.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace hexfall {

class SoundBank {
public:
    /// Synthesizes every clip now.
    static SoundBank Build();
    /// The bank of this process, built on first use (main thread only) and kept for the run.
    static const SoundBank& Shared();

    /// Every clip of the bank, lists flattened, in declaration order.
    std::vector<engine::AudioClipPtr> All() const;

    engine::AudioClipPtr music;
    std::vector<engine::AudioClipPtr> shot;
    std::vector<engine::AudioClipPtr> powerShot;
    std::vector<engine::AudioClipPtr> hitBubble;
    engine::AudioClipPtr bubbleDetached;
    std::vector<engine::AudioClipPtr> pickUpBall;
    std::vector<engine::AudioClipPtr> destroyBubble;
    engine::AudioClipPtr uiButton;
    engine::AudioClipPtr uiButton2;
    engine::AudioClipPtr uiEnd;
    engine::AudioClipPtr uiLaserCounterUp;
    engine::AudioClipPtr uiNewLine;
    engine::AudioClipPtr uiPowerUpActivate;
    engine::AudioClipPtr uiPowerUpReady;
    engine::AudioClipPtr uiWarning;
};

}  // namespace hexfall
