#include "engine/audio/AudioFilter.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioFilter::SetCutoffFrequency(float hz) {
    if (!std::isfinite(hz)) return;
    cutoffHz = hz;
    NotifySources();
}

void AudioFilter::SetResonanceQ(float q) {
    if (!std::isfinite(q)) return;
    resonance = q;
    NotifySources();
}

void AudioFilter::OnEnable() {
    applied = true;
    NotifySources();
}

void AudioFilter::OnDisable() {
    applied = false;
    NotifySources();
}

void AudioFilter::NotifySources() {
    if (!IsAwake()) return;  // not attached to a live object yet; the source reads us when it wakes
    for (AudioSource* source : GetGameObject().GetComponents<AudioSource>())
        source->RefreshFilters();
}

}  // namespace engine
