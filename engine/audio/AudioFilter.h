#pragma once
// A filter component on the same object as an audio source: while it is enabled on an active
// object, every audio source of that object plays through it. Settings changes reach the sound
// at once. `AudioLowPassFilter` and `AudioHighPassFilter` are the kinds.

#include "engine/audio/Biquad.h"
#include "engine/core/Component.h"

namespace engine {

class AudioFilter : public Component {
public:
    /// Hz; clamped to what the output rate can represent when applied.
    float CutoffFrequency() const { return cutoffHz; }
    void SetCutoffFrequency(float hz);
    /// Q of the filter: 0.707 is flat, larger values ring at the cutoff.
    float ResonanceQ() const { return resonance; }
    void SetResonanceQ(float q);

    FilterType Type() const { return type; }
    /// True between OnEnable and OnDisable: the sources of the object use it.
    bool Applied() const { return applied; }
    FilterSettings Settings() const { return {applied, cutoffHz, resonance}; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit AudioFilter(FilterType type) : type(type) {}

private:
    void NotifySources();

    FilterType type;
    float cutoffHz = 5000.0f;
    float resonance = 1.0f;
    bool applied = false;
};

class AudioLowPassFilter : public AudioFilter {
public:
    AudioLowPassFilter() : AudioFilter(FilterType::LowPass) {}
};

class AudioHighPassFilter : public AudioFilter {
public:
    AudioHighPassFilter() : AudioFilter(FilterType::HighPass) {}
};

}  // namespace engine
