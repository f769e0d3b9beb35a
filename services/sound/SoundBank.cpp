#include "services/sound/SoundBank.h"

#include "services/sound/SoundSynth.h"

namespace hexfall {

SoundBank SoundBank::Build() {
    SoundBank bank;
    bank.music = SoundSynth::Music();
    for (int i = 0; i < SoundSynth::SHOT_VARIANTS; ++i) bank.shot.push_back(SoundSynth::Shot(i));
    for (int i = 0; i < SoundSynth::POWER_SHOT_VARIANTS; ++i)
        bank.powerShot.push_back(SoundSynth::PowerShot(i));
    for (int i = 0; i < SoundSynth::HIT_VARIANTS; ++i)
        bank.hitBubble.push_back(SoundSynth::HitBubble(i));
    bank.bubbleDetached = SoundSynth::BubbleDetached();
    for (int i = 0; i < SoundSynth::PICK_UP_VARIANTS; ++i)
        bank.pickUpBall.push_back(SoundSynth::PickUpBall(i));
    for (int i = 0; i < SoundSynth::DESTROY_VARIANTS; ++i)
        bank.destroyBubble.push_back(SoundSynth::DestroyBubble(i));
    bank.uiButton = SoundSynth::UiButton();
    bank.uiButton2 = SoundSynth::UiButton2();
    bank.uiEnd = SoundSynth::UiEnd();
    bank.uiLaserCounterUp = SoundSynth::UiLaserCounterUp();
    bank.uiNewLine = SoundSynth::UiNewLine();
    bank.uiPowerUpActivate = SoundSynth::UiPowerUpActivate();
    bank.uiPowerUpReady = SoundSynth::UiPowerUpReady();
    bank.uiWarning = SoundSynth::UiWarning();
    return bank;
}

const SoundBank& SoundBank::Shared() {
    static const SoundBank bank = Build();
    return bank;
}

std::vector<engine::AudioClipPtr> SoundBank::All() const {
    std::vector<engine::AudioClipPtr> all{music};
    for (const auto* list : {&shot, &powerShot, &hitBubble})
        all.insert(all.end(), list->begin(), list->end());
    all.push_back(bubbleDetached);
    for (const auto* list : {&pickUpBall, &destroyBubble})
        all.insert(all.end(), list->begin(), list->end());
    all.insert(all.end(), {uiButton, uiButton2, uiEnd, uiLaserCounterUp, uiNewLine,
                           uiPowerUpActivate, uiPowerUpReady, uiWarning});
    return all;
}

}  // namespace hexfall
