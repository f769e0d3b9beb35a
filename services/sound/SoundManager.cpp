/*
 * Fills the sound slots, creates audio sources when the scene has set none, and routes play
 * requests to them. Awake must run first, since playing on a channel needs a source to exist.
 * Effects pass through PlaySound to a numbered channel, while music has its own source and may
 * wait for a coroutine that composes it across frames. The switches and levels are kept as fields,
 * and ApplyVolumes turns them into source volumes.
 */
#include "services/sound/SoundManager.h"

#include <algorithm>

#include <fmt/format.h>

#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/util/ExtensionMethods.h"
#include "services/sound/SoundBank.h"

namespace hexfall {

namespace {

/// Where each sound of the bank goes: a slot of one clip or a list of variants.
struct Slot {
    SoundClip sound;
    // Each row sets one of these two member pointers and leaves the other null; FillEmptySlots
    // tests both to tell a single clip from a list of variants.
    engine::AudioClipPtr SoundManager::*clip = nullptr;
    std::vector<engine::AudioClipPtr> SoundManager::*list = nullptr;
};

constexpr Slot SLOTS[] = {
    {SoundClip::MUSIC, &SoundManager::musicClip},
    {SoundClip::PICK_UP_BALL, nullptr, &SoundManager::pickUpBall},
    {SoundClip::DESTROY_BUBBLE, nullptr, &SoundManager::destroyBubble},
    {SoundClip::HIT_BUBBLE, nullptr, &SoundManager::hitBubble},
    {SoundClip::BUBBLE_DETACHED, &SoundManager::bubbleDetached},
    {SoundClip::SHOT, nullptr, &SoundManager::shot},
    {SoundClip::POWER_SHOT, nullptr, &SoundManager::powerShot},
    {SoundClip::UI_BUTTON, &SoundManager::uiButton},
    {SoundClip::UI_BUTTON2, &SoundManager::uiButton2},
    {SoundClip::UI_END, &SoundManager::uiEnd},
    {SoundClip::UI_LASER_COUNTER_UP, &SoundManager::uiLaserCounterUp},
    {SoundClip::UI_NEW_LINE, &SoundManager::uiNewLine},
    {SoundClip::UI_POWER_UP_ACTIVATE, &SoundManager::uiPowerUpActivate},
    {SoundClip::UI_POWER_UP_READY, &SoundManager::uiPowerUpReady},
    {SoundClip::UI_WARNING, &SoundManager::uIWarning},
};
// The count is derived from UI_WARNING, so a sound added to the enum before it stops the build
// until a row is added here.
static_assert(std::size(SLOTS) == SOUND_CLIP_COUNT, "every sound of the bank has its slot");

}  // namespace

void SoundManager::Awake() {
    // Any source the scene set suppresses creation altogether: a scene with only a music source
    // gets no effect channels.
    if (soundSources.empty() && !musicSource) CreateSources();
    FillEmptySlots(SoundBank::Shared());
    // Still null only if neither the scene nor the shared bank had music; a bank whose music is
    // already composed has just filled the slot, and no routine is needed.
    if (!musicClip) {
        composingMusic = true;
        StartRoutine(ComposeMusic());
    }
}

engine::Routine SoundManager::ComposeMusic() {
    co_await engine::EndOfFrame{};  // the first frame is shown first
    // Music nobody can hear (a headless run) is not composed, one slice a frame, until it can be.
    do {
        // Waiting comes before each slice, so two slices never share a frame. Audible is tested
        // first, and while it is false the short circuit skips composing.
        co_await engine::NextFrame{};
    } while (!Audible() || !SoundBank::ComposeSharedMusic());
    composingMusic = false;
    // A clip put in the slot during composition is kept.
    if (!musicClip) musicClip = SoundBank::Shared().Clip(SoundClip::MUSIC);
    if (musicPending) {
        musicPending = false;
        PlayMusic(musicClip);
    }
}

bool SoundManager::Audible() const {
    // Without an audio system this is false, which keeps ComposeMusic waiting.
    engine::AudioSystem* audio = GetScene().GetSystem<engine::AudioSystem>();
    return audio && audio->Audible();
}

void SoundManager::CreateSources() {
    engine::Scene& scene = GetScene();
    engine::Transform* parent = &GetTransform();
    for (int i = 0; i < DEFAULT_CHANNELS; ++i) {
        engine::GameObject& channel = scene.CreateObject(fmt::format("Channel {0}", i), parent);
        // Creation order gives the channel number: Channel 0 lands at index 0, Channel 5 at index
        // 5.
        soundSources.emplace_back(&channel.AddComponent<engine::AudioSource>());
    }
    // The music has an object of its own: filters act on every source of their object.
    engine::GameObject& music = scene.CreateObject("Music", parent);
    musicSource = &music.AddComponent<engine::AudioSource>();
}

void SoundManager::FillEmptySlots(const SoundBank& bank) {
    for (const Slot& slot : SLOTS) {
        if (slot.clip && !(this->*slot.clip)) this->*slot.clip = bank.Clip(slot.sound);
        if (slot.list && (this->*slot.list).empty()) this->*slot.list = bank.Clips(slot.sound);
    }
}

engine::AudioSource* SoundManager::Channel(int channel) const {
    // The range is checked before the cast, because -1 as size_t would become a huge index. With
    // six channels, 0 to 5 pass.
    if (channel < 0 || channel >= ChannelCount()) return nullptr;
    return soundSources[static_cast<std::size_t>(channel)].GetLive();
}

void SoundManager::PlaySound(const engine::AudioClipPtr& clip, int channel, bool loop,
                             float pitch) {
    if (!clip) return;
    engine::AudioSource* source = Channel(channel);
    if (!source) return;
    source->SetClip(clip);
    // Loop and pitch are set on every play, so a looping or pitched sound leaves nothing behind
    // for the next one on this channel.
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->Play();
}

void SoundManager::PlayRandomSound(std::span<const engine::AudioClipPtr> clips, int channel,
                                   bool loop, float pitch) {
    PlaySound(Vellum::ExtensionMethods::RandomItem(clips, EffectsRng()), channel, loop, pitch);
}

void SoundManager::StopSound() {
    for (const auto& handle : soundSources) {
        if (engine::AudioSource* source = handle.GetLive()) source->Stop();
    }
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip) {
    // Reassigned on every call, so asking for a real clip cancels an earlier request that was
    // still waiting.
    musicPending = !clip && composingMusic;
    if (musicPending) return;
    engine::AudioSource* music = musicSource.GetLive();
    if (!music) return;
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
}

void SoundManager::SetSoundActive(bool active) {
    soundActive = active;
    ApplyVolumes();
}

void SoundManager::SetMusicActive(bool active) {
    musicActive = active;
    ApplyVolumes();
}

void SoundManager::SetVolumes(float music, float effects) {
    // Levels are stored even while switched off: SetVolumes(1.5, 0.4) keeps 1.0 and 0.4, and muted
    // effects return at 0.4.
    musicVolume = std::clamp(music, 0.0f, 1.0f);
    effectsVolume = std::clamp(effects, 0.0f, 1.0f);
    ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
    for (const auto& handle : soundSources) {
        if (engine::AudioSource* source = handle.GetLive())
            source->SetVolume(soundActive ? effectsVolume : 0.0f);
    }
    if (engine::AudioSource* music = musicSource.GetLive())
        music->SetVolume(musicActive ? musicVolume : 0.0f);
}

}  // namespace hexfall
