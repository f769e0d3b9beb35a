#include "services/sound/SoundManager.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "framework/util/ExtensionMethods.h"
#include "services/sound/SoundBank.h"

namespace hexfall {

namespace {

void FillClip(engine::AudioClipPtr& slot, const engine::AudioClipPtr& clip) {
    if (!slot) slot = clip;
}

void FillList(std::vector<engine::AudioClipPtr>& slot,
              const std::vector<engine::AudioClipPtr>& clips) {
    if (slot.empty()) slot = clips;
}

}  // namespace

void SoundManager::Awake() {
    if (soundSources.empty() && !musicSource) CreateSources();
    FillEmptySlots(SoundBank::Shared());
}

void SoundManager::CreateSources() {
    engine::Scene& scene = GetScene();
    engine::Transform* parent = &GetTransform();
    for (int i = 0; i < DEFAULT_CHANNELS; ++i) {
        engine::GameObject& channel = scene.CreateObject(fmt::format("Channel {0}", i), parent);
        soundSources.emplace_back(&channel.AddComponent<engine::AudioSource>());
    }
    // The music has an object of its own: filters act on every source of their object.
    engine::GameObject& music = scene.CreateObject("Music", parent);
    musicSource = &music.AddComponent<engine::AudioSource>();
}

void SoundManager::FillEmptySlots(const SoundBank& bank) {
    FillClip(musicClip, bank.music);
    FillList(pickUpBall, bank.pickUpBall);
    FillList(destroyBubble, bank.destroyBubble);
    FillList(hitBubble, bank.hitBubble);
    FillClip(bubbleDetached, bank.bubbleDetached);
    FillList(shot, bank.shot);
    FillList(powerShot, bank.powerShot);
    FillClip(uiButton, bank.uiButton);
    FillClip(uiButton2, bank.uiButton2);
    FillClip(uiEnd, bank.uiEnd);
    FillClip(uiLaserCounterUp, bank.uiLaserCounterUp);
    FillClip(uiNewLine, bank.uiNewLine);
    FillClip(uiPowerUpActivate, bank.uiPowerUpActivate);
    FillClip(uiPowerUpReady, bank.uiPowerUpReady);
    FillClip(uIWarning, bank.uiWarning);
}

engine::AudioSource* SoundManager::Channel(int channel) const {
    if (channel < 0 || channel >= ChannelCount()) return nullptr;
    return soundSources[static_cast<std::size_t>(channel)].GetLive();
}

void SoundManager::PlaySound(const engine::AudioClipPtr& clip, int channel, bool loop,
                             float pitch) {
    if (!clip) return;
    engine::AudioSource* source = Channel(channel);
    if (!source) return;
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->Play();
}

void SoundManager::PlayRandomSound(std::span<const engine::AudioClipPtr> clips, int channel,
                                   bool loop, float pitch) {
    PlaySound(Vellum::ExtensionMethods::RandomItem(clips, Rng()), channel, loop, pitch);
}

void SoundManager::StopSound() {
    for (const auto& handle : soundSources) {
        if (engine::AudioSource* source = handle.GetLive()) source->Stop();
    }
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip) {
    engine::AudioSource* music = musicSource.GetLive();
    if (!music) return;
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
}

void SoundManager::SetSoundActive(bool active) {
    for (const auto& handle : soundSources) {
        if (engine::AudioSource* source = handle.GetLive()) source->SetVolume(active ? 1.0f : 0.0f);
    }
}

void SoundManager::SetMusicActive(bool active) {
    if (engine::AudioSource* music = musicSource.GetLive()) music->SetVolume(active ? 1.0f : 0.0f);
}

}  // namespace hexfall
