#pragma once
// The game's one sound service: a fixed set of effect channels (audio sources, addressed by
// index) and one music source, the game's clips in named slots, and the effect and music
// switches. Playing on a channel cuts whatever that channel was playing, so each channel carries
// one kind of sound at a time. Switching off turns volumes down to 0: sounds keep playing silently
// and come back at once when switched on again.
//
// Slots left empty when the component is created are filled with the synthesized bank, and when
// the scene gives it no sources at all it makes its own (four channels and the music) as child
// objects, so a bare SoundManager is complete. The bank's music is composed a slice a frame from
// the second frame on, so the first frame never waits for it; music asked for before it is ready
// starts the frame it is.

#include <span>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace hexfall {

class SoundBank;

class SoundManager : public engine::Component {
public:
    /// Channels made when the scene provides no sources. The game's sounds use channels 0 to 3;
    /// a turn's bursts and new lines, and the catches at the bottom edge, have one each beside.
    static constexpr int PAYOFF_CHANNEL = 4;
    static constexpr int CATCH_CHANNEL = 5;
    static constexpr int DEFAULT_CHANNELS = 6;

    // Scene data.
    /// Effect channels; a channel number is an index into this list.
    std::vector<engine::Handle<engine::AudioSource>> soundSources;
    engine::Handle<engine::AudioSource> musicSource;

    engine::AudioClipPtr musicClip;
    std::vector<engine::AudioClipPtr> pickUpBall;
    std::vector<engine::AudioClipPtr> destroyBubble;
    std::vector<engine::AudioClipPtr> hitBubble;
    engine::AudioClipPtr bubbleDetached;
    std::vector<engine::AudioClipPtr> shot;
    std::vector<engine::AudioClipPtr> powerShot;
    engine::AudioClipPtr uiButton;
    engine::AudioClipPtr uiButton2;
    engine::AudioClipPtr uiEnd;
    engine::AudioClipPtr uiLaserCounterUp;
    engine::AudioClipPtr uiNewLine;
    engine::AudioClipPtr uiPowerUpActivate;
    engine::AudioClipPtr uiPowerUpReady;
    engine::AudioClipPtr uIWarning;

    const engine::AudioClipPtr& MusicClip() const { return musicClip; }
    const std::vector<engine::AudioClipPtr>& PickUpBall() const { return pickUpBall; }
    const std::vector<engine::AudioClipPtr>& DestroyBubble() const { return destroyBubble; }
    const std::vector<engine::AudioClipPtr>& HitBubble() const { return hitBubble; }
    const engine::AudioClipPtr& BubbleDetached() const { return bubbleDetached; }
    const std::vector<engine::AudioClipPtr>& Shot() const { return shot; }
    const std::vector<engine::AudioClipPtr>& PowerShot() const { return powerShot; }
    const engine::AudioClipPtr& UiButton() const { return uiButton; }
    const engine::AudioClipPtr& UiButton2() const { return uiButton2; }
    const engine::AudioClipPtr& UiEnd() const { return uiEnd; }
    const engine::AudioClipPtr& UiLaserCounterUp() const { return uiLaserCounterUp; }
    const engine::AudioClipPtr& UiNewLine() const { return uiNewLine; }
    const engine::AudioClipPtr& UiPowerUpActivate() const { return uiPowerUpActivate; }
    const engine::AudioClipPtr& UiPowerUpReady() const { return uiPowerUpReady; }
    const engine::AudioClipPtr& UIWarning() const { return uIWarning; }

    void Awake() override;
    /// Music asked for while the bank's music is still being composed.
    bool MusicPending() const { return musicPending; }

    /// Plays `clip` from its start on `channel`, cutting what that channel played. Does nothing
    /// for a null clip or a channel outside [0, ChannelCount()).
    void PlaySound(const engine::AudioClipPtr& clip, int channel = 0, bool loop = false,
                   float pitch = 1.0f);
    /// PlaySound with one clip of `clips` drawn uniformly from the scene's random generator; an
    /// empty list draws nothing and plays nothing.
    void PlayRandomSound(std::span<const engine::AudioClipPtr> clips, int channel = 0,
                         bool loop = false, float pitch = 1.0f);
    /// Stops every effect channel; the music goes on.
    void StopSound();
    /// Plays `clip` on the music source, looping. Without a clip while the bank's music is being
    /// composed, that music plays once it is ready.
    void PlayMusic(const engine::AudioClipPtr& clip);
    /// Every effect channel's volume to 1 or 0.
    void SetSoundActive(bool active);
    /// Levels of the music and of the effect channels (0..1) set by the player; the switches
    /// above still mute everything.
    void SetVolumes(float music, float effects);
    float MusicVolume() const { return musicVolume; }
    float EffectsVolume() const { return effectsVolume; }
    /// The music source's volume to its level or 0.
    void SetMusicActive(bool active);

    /// Adds a filter of kind T (an engine::AudioFilter) to the music and returns it, or null
    /// without a music source. The filter belongs to the music source's object.
    template <class T>
    T* AddMusicFilter();
    /// Removes the music's filter of kind T, if it has one; the music is unfiltered at once.
    template <class T>
    void RemoveMusicFilter();

    int ChannelCount() const { return static_cast<int>(soundSources.size()); }
    /// Fills every empty slot from `bank`; slots the scene set are kept.
    void FillEmptySlots(const SoundBank& bank);

private:
    void CreateSources();
    /// Whether the scene's sound reaches anyone (see AudioSystem::Audible).
    bool Audible() const;
    engine::Routine ComposeMusic();

    void ApplyVolumes();
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool soundActive = true;
    bool musicActive = true;
    bool composingMusic = false;
    bool musicPending = false;
    engine::AudioSource* Channel(int channel) const;
};

template <class T>
T* SoundManager::AddMusicFilter() {
    static_assert(std::is_base_of_v<engine::AudioFilter, T>);
    engine::AudioSource* music = musicSource.GetLive();
    if (!music) return nullptr;
    return &music->GetGameObject().AddComponent<T>();
}

template <class T>
void SoundManager::RemoveMusicFilter() {
    static_assert(std::is_base_of_v<engine::AudioFilter, T>);
    engine::AudioSource* music = musicSource.GetLive();
    if (!music) return;
    // Disabling first takes the filter out of the sound now; the component itself goes at the
    // end of the frame.
    T* filter = music->GetGameObject().GetComponent<T>();
    if (!filter) return;
    filter->SetEnabled(false);
    music->GetScene().Destroy(*filter);
}

}  // namespace hexfall
