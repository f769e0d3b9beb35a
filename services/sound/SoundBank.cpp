/*
 * A constant table maps each sound to a recipe and a variant count, and the effects are made by
 * running through it. Music has no recipe there: Build composes it in one go, while the shared
 * bank receives it from a composer that advances one step per call. An empty music list is the
 * sign that composing is still unfinished.
 */
#include "services/sound/SoundBank.h"

#include "services/sound/MusicComposer.h"
#include "services/sound/SoundSynth.h"

namespace hexfall {

namespace {

using Recipe = engine::AudioClipPtr (*)(int variant);

// A null make marks a sound that the table loop leaves out; variants is how many times make is
// called, with 0 up to variants - 1.
struct Entry {
    SoundClip sound;
    int variants;
    Recipe make;
};

// Wraps a recipe without arguments in a function of the Recipe type, ignoring the variant number,
// so that both kinds fit in one table.
template <engine::AudioClipPtr (*Make)()>
engine::AudioClipPtr Single(int) {
    return Make();
}

// The music's recipe is the composer, run by the bank itself.
constexpr std::array<Entry, SOUND_CLIP_COUNT> TABLE{{
    {SoundClip::MUSIC, 1, nullptr},
    {SoundClip::SHOT, SoundSynth::SHOT_VARIANTS, &SoundSynth::Shot},
    {SoundClip::POWER_SHOT, SoundSynth::POWER_SHOT_VARIANTS, &SoundSynth::PowerShot},
    {SoundClip::HIT_BUBBLE, SoundSynth::HIT_VARIANTS, &SoundSynth::HitBubble},
    {SoundClip::BUBBLE_DETACHED, 1, &Single<&SoundSynth::BubbleDetached>},
    {SoundClip::PICK_UP_BALL, SoundSynth::PICK_UP_VARIANTS, &SoundSynth::PickUpBall},
    {SoundClip::DESTROY_BUBBLE, SoundSynth::DESTROY_VARIANTS, &SoundSynth::DestroyBubble},
    {SoundClip::UI_BUTTON, 1, &Single<&SoundSynth::UiButton>},
    {SoundClip::UI_BUTTON2, 1, &Single<&SoundSynth::UiButton2>},
    {SoundClip::UI_END, 1, &Single<&SoundSynth::UiEnd>},
    {SoundClip::UI_LASER_COUNTER_UP, 1, &Single<&SoundSynth::UiLaserCounterUp>},
    {SoundClip::UI_NEW_LINE, 1, &Single<&SoundSynth::UiNewLine>},
    {SoundClip::UI_POWER_UP_ACTIVATE, 1, &Single<&SoundSynth::UiPowerUpActivate>},
    {SoundClip::UI_POWER_UP_READY, 1, &Single<&SoundSynth::UiPowerUpReady>},
    {SoundClip::UI_WARNING, 1, &Single<&SoundSynth::UiWarning>},
}};

// Evaluated at compile time. Since row i must hold sound i, a swapped, repeated or missing row
// fails; a row left out at the end is zero-filled, reads as MUSIC and is caught too.
constexpr bool TableInEnumOrder() {
    for (std::size_t i = 0; i < TABLE.size(); ++i)
        if (static_cast<std::size_t>(TABLE[i].sound) != i) return false;
    return true;
}
static_assert(TableInEnumOrder(), "one row per sound, in the order of SoundClip");

// The composer sits beside the bank because its progress has to survive from one
// ComposeSharedMusic call to the next.
struct SharedBank {
    SoundBank bank;
    MusicComposer composer;
};

}  // namespace

SoundBank SoundBank::BuildEffects() {
    SoundBank bank;
    for (const Entry& entry : TABLE) {
        if (!entry.make) continue;
        auto& list = bank.clips[static_cast<std::size_t>(entry.sound)];
        for (int i = 0; i < entry.variants; ++i) list.push_back(entry.make(i));
    }
    return bank;
}

SoundBank SoundBank::Build() {
    SoundBank bank = BuildEffects();
    // Fills the list that BuildEffects left empty, and returns only when the whole loop is
    // composed.
    bank.clips[static_cast<std::size_t>(SoundClip::MUSIC)] = {MusicComposer::ComposeAll()};
    return bank;
}

namespace {
SharedBank& SharedState() {
    // A function-local static, so the effects are synthesized at the first call, whether that
    // comes from Shared or ComposeSharedMusic.
    static SharedBank shared{SoundBank::BuildEffects(), {}};
    return shared;
}
}  // namespace

const SoundBank& SoundBank::Shared() {
    return SharedState().bank;
}

bool SoundBank::ComposeSharedMusic() {
    SharedBank& shared = SharedState();
    auto& music = shared.bank.clips[static_cast<std::size_t>(SoundClip::MUSIC)];
    // Once stored, the clip is never replaced, and further calls cost only this test.
    if (!music.empty()) return true;
    // With eight bars, the first eight calls each write one and return false; the ninth finishes
    // the clip and stores it.
    if (!shared.composer.Step()) return false;
    music = {shared.composer.Clip()};
    return true;
}

engine::AudioClipPtr SoundBank::Clip(SoundClip sound) const {
    const auto& list = Clips(sound);
    return list.empty() ? nullptr : list.front();
}

std::vector<engine::AudioClipPtr> SoundBank::All() const {
    std::vector<engine::AudioClipPtr> all;
    // Follows the order of SoundClip, so music comes first when present and simply adds nothing
    // before it is composed.
    for (const auto& list : clips) all.insert(all.end(), list.begin(), list.end());
    return all;
}

}  // namespace hexfall
