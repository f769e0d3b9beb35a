#pragma once
// Every sound of the game, synthesized in memory (see SoundSynth), in one table of clips: each
// entry names a sound, how many variants it has and the recipe that makes them. Building the
// bank is deterministic: the same bank, sample for sample, on every run.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hexfall {

/// The game's sounds; the ones with variants hold several clips.
enum class SoundClip {
    MUSIC,
    SHOT,
    POWER_SHOT,
    HIT_BUBBLE,
    BUBBLE_DETACHED,
    PICK_UP_BALL,
    DESTROY_BUBBLE,
    UI_BUTTON,
    UI_BUTTON2,
    UI_END,
    UI_LASER_COUNTER_UP,
    UI_NEW_LINE,
    UI_POWER_UP_ACTIVATE,
    UI_POWER_UP_READY,
    UI_WARNING,
};
inline constexpr std::size_t SOUND_CLIP_COUNT = static_cast<std::size_t>(SoundClip::UI_WARNING) + 1;

class SoundBank {
public:
    /// Synthesizes every clip now, the music included.
    static SoundBank Build();
    /// Every clip but the music.
    static SoundBank BuildEffects();
    /// The bank of this process (main thread only): its effects are made on first use; the
    /// music, the one long recipe, only as ComposeSharedMusic is called, so that no frame has to
    /// wait for all of it.
    static const SoundBank& Shared();
    /// Writes one more slice of the shared bank's music; true once the music is in the bank.
    static bool ComposeSharedMusic();

    /// The clips of one sound, variants in order; empty for music not composed yet.
    const std::vector<engine::AudioClipPtr>& Clips(SoundClip sound) const {
        return clips[static_cast<std::size_t>(sound)];
    }
    /// The first clip of one sound, or null.
    engine::AudioClipPtr Clip(SoundClip sound) const;
    /// Every clip of the bank, in table order.
    std::vector<engine::AudioClipPtr> All() const;

private:
    std::array<std::vector<engine::AudioClipPtr>, SOUND_CLIP_COUNT> clips;
};

}  // namespace hexfall
