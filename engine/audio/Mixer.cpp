/*
 * Mixes a fixed set of voices into stereo output. Control methods change a voice under the
 * optional lock, while Mix works through the output in blocks and has Render resample, filter,
 * scale and add each playing voice. A voice's read position, filter state and current gains
 * persist between blocks, which is what makes the joins inaudible. A playing voice must hold a
 * clip, because Render and Skip use it unchecked.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

float Clamp(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

VoiceSettings Sanitized(VoiceSettings s) {
    s.pitch = Clamp(s.pitch, Mixer::kMinPitch, Mixer::kMaxPitch, 1.0f);
    // A non-finite volume becomes silence, not full loudness.
    s.volume = Clamp(s.volume, 0.0f, 1.0f, 0.0f);
    s.pan = Clamp(s.pan, -1.0f, 1.0f, 0.0f);
    return s;
}

void DesignFilter(Biquad& filter, FilterType type, const FilterSettings& now,
                  const FilterSettings& before, int sampleRate) {
    // A disabled filter keeps its old coefficients and state; Render does not run it.
    if (!now.enabled) return;
    // A filter switched on starts from rest rather than from whatever it held when switched off.
    if (!before.enabled) filter.Reset();
    filter.Design(type, now.cutoffHz, now.resonance, sampleRate);
}

}  // namespace

// Holds the lock for the length of a scope, so early returns release it too. With no lock
// installed it does nothing.
class Mixer::Guard {
public:
    explicit Guard(Lock* lock) : lock(lock) {
        if (lock) lock->Acquire();
    }
    ~Guard() {
        if (lock) lock->Release();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Lock* lock;
};

Mixer::Mixer(int sampleRate_, int voiceCount)
    : sampleRate(std::max(sampleRate_, 1)),
      voices(static_cast<std::size_t>(std::max(voiceCount, 0))) {
    assert(sampleRate_ > 0 && voiceCount >= 0);
}

// The assert stops debug builds; where asserts are compiled out, callers get false and ignore the
// request.
bool Mixer::Valid(int voice) const {
    const bool ok = voice >= 0 && voice < VoiceCount();
    assert(ok && "voice index out of range");
    return ok;
}

void Mixer::Play(int voice, AudioClipPtr clip) {
    if (!Valid(voice)) return;
    AudioClipPtr previous;  // released after the lock, outside the audio thread's way
    {
        Guard guard(lock);
        Voice& v = voices[static_cast<std::size_t>(voice)];
        previous = std::move(v.clip);
        v.clip = std::move(clip);
        v.position = 0.0;
        v.playing = v.clip != nullptr;
        // The new sound starts directly at its own gains instead of ramping from those of the
        // previous one.
        v.gainsValid = false;
        v.lowPass.Reset();
        v.highPass.Reset();
    }
}

// Clears the clip and position but leaves the voice's settings for the next Play.
void Mixer::Stop(int voice) {
    if (!Valid(voice)) return;
    AudioClipPtr previous;
    {
        Guard guard(lock);
        Voice& v = voices[static_cast<std::size_t>(voice)];
        previous = std::move(v.clip);
        v.playing = false;
        v.position = 0.0;
    }
}

// Takes the lock once per voice, so a block may be mixed while some voices are still playing.
void Mixer::StopAll() {
    for (int i = 0; i < VoiceCount(); ++i) Stop(i);
}

bool Mixer::IsPlaying(int voice) const {
    if (!Valid(voice)) return false;
    Guard guard(lock);
    return voices[static_cast<std::size_t>(voice)].playing;
}

AudioClipPtr Mixer::Clip(int voice) const {
    if (!Valid(voice)) return nullptr;
    Guard guard(lock);
    return voices[static_cast<std::size_t>(voice)].clip;
}

double Mixer::Time(int voice) const {
    if (!Valid(voice)) return 0.0;
    Guard guard(lock);
    const Voice& v = voices[static_cast<std::size_t>(voice)];
    // Position counts clip frames, so the clip's own rate converts it: frame 24000 of a 48000 Hz
    // clip is 0.5 s at any pitch.
    return v.clip ? v.position / v.clip->SampleRate() : 0.0;
}

void Mixer::SetSettings(int voice, const VoiceSettings& settings) {
    if (!Valid(voice)) return;
    const VoiceSettings clean = Sanitized(settings);
    Guard guard(lock);
    Voice& v = voices[static_cast<std::size_t>(voice)];
    // Both designs compare against the old settings to see whether a filter was just switched on,
    // so v.settings must be replaced after them.
    DesignFilter(v.lowPass, FilterType::LowPass, clean.lowPass, v.settings.lowPass, sampleRate);
    DesignFilter(v.highPass, FilterType::HighPass, clean.highPass, v.settings.highPass, sampleRate);
    v.settings = clean;
}

VoiceSettings Mixer::Settings(int voice) const {
    if (!Valid(voice)) return {};
    Guard guard(lock);
    return voices[static_cast<std::size_t>(voice)].settings;
}

float Mixer::MasterVolume() const {
    Guard guard(lock);
    return masterVolume;
}

void Mixer::SetMasterVolume(float volume) {
    Guard guard(lock);
    masterVolume = Clamp(volume, 0.0f, 1.0f, 0.0f);
}

void Mixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
    for (int done = 0; done < frames;) {
        // Render's scratch rows hold kBlockFrames, so 600 frames are mixed as 256, 256 and 88.
        const int count = std::min(kBlockFrames, frames - done);
        for (Voice& v : voices) {
            if (v.playing)
                Render(v, out + static_cast<std::ptrdiff_t>(done) * kOutputChannels, count);
        }
        done += count;
    }
    // Clamping waits until all voices are summed, so loud voices of opposite sign can still cancel
    // out.
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Skip(int frames) {
    if (frames <= 0) return;
    for (Voice& v : voices) {
        if (!v.playing) continue;
        const double length = v.clip->Frames();
        // Clip frames read per output frame: a 24000 Hz clip at pitch 2 into 48000 Hz output gives
        // 1.
        const double step =
            static_cast<double>(v.settings.pitch) * v.clip->SampleRate() / sampleRate;
        v.position += step * frames;
        // Gains and filters restart from rest when sound is mixed again.
        v.gainsValid = false;
        v.lowPass.Reset();
        v.highPass.Reset();
        if (v.position < length) continue;
        if (v.settings.loop && length > 0)
            v.position = std::fmod(v.position, length);
        else
            v.playing = false;
    }
}

// Adds one voice to out, which already holds the voices before it. It takes at most kBlockFrames
// frames and a clip of one or two channels, the size of scratch.
void Mixer::Render(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const int channels = clip.Channels();
    const int length = clip.Frames();
    const float* data = clip.Samples().data();
    const VoiceSettings& s = v.settings;
    const double step = static_cast<double>(s.pitch) * clip.SampleRate() / sampleRate;

    // Resample into planar scratch: one row per clip channel.
    double pos = v.position;
    int produced = 0;
    while (produced < frames) {
        if (pos >= length) {
            // An empty clip ends even when looping, since fmod by zero would give NaN.
            if (!s.loop || length == 0) {
                v.playing = false;
                break;
            }
            // fmod rather than one subtraction, because a high pitch can step over a very short
            // clip several times.
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const int i = static_cast<int>(pos);
        // Position 10.25 blends three quarters of frame 10 with one quarter of frame 11.
        const float frac = static_cast<float>(pos - i);
        int next = i + 1;
        // Past the last frame a one-shot fades to silence; a loop reads on from its start.
        const bool hasNext = next < length || s.loop;
        // Wrapping also keeps the index in range for a one-shot, although its next value is taken
        // as 0.
        if (next >= length) next = 0;
        for (int c = 0; c < channels; ++c) {
            const float a = data[i * channels + c];
            const float b = hasNext ? data[next * channels + c] : 0.0f;
            scratch[static_cast<std::size_t>(c)][static_cast<std::size_t>(produced)] =
                a + (b - a) * frac;
        }
        ++produced;
        pos += step;
        // A one-shot reports its end with its last frame, not one block later.
        if (!s.loop && pos >= length) {
            v.playing = false;
            break;
        }
    }
    v.position = pos;
    if (produced == 0) return;

    for (int c = 0; c < channels; ++c) {
        float* row = scratch[static_cast<std::size_t>(c)].data();
        // Filtering follows resampling, so the cutoff refers to the output rate the filters were
        // designed for.
        if (s.lowPass.enabled) v.lowPass.Process(row, produced, c);
        if (s.highPass.enabled) v.highPass.Process(row, produced, c);
    }

    // Mute is just a target gain of 0, so it goes through the same ramp as a volume change.
    const float gain = s.mute ? 0.0f : s.volume * masterVolume;
    // Pan 0.5 halves the left side and leaves the right at full gain.
    const float targetLeft = gain * (s.pan > 0.0f ? 1.0f - s.pan : 1.0f);
    const float targetRight = gain * (s.pan < 0.0f ? 1.0f + s.pan : 1.0f);
    if (!v.gainsValid) {
        v.gainLeft = targetLeft;
        v.gainRight = targetRight;
        v.gainsValid = true;
    }
    const float* left = scratch[0].data();
    const float* right = channels == 2 ? scratch[1].data() : left;
    const int ramp = std::min(produced, kRampFrames);
    // Each frame moves 1/128 of the gap. If a block is shorter than the ramp, the next one starts
    // a new ramp from the gain reached.
    const float dl = (targetLeft - v.gainLeft) / kRampFrames;
    const float dr = (targetRight - v.gainRight) / kRampFrames;
    float gl = v.gainLeft;
    float gr = v.gainRight;
    int f = 0;
    for (; f < ramp && (gl != targetLeft || gr != targetRight); ++f) {
        // Stopping at the target guards against rounding past it and lets the loop end on
        // equality.
        gl = dl > 0.0f ? std::min(gl + dl, targetLeft) : std::max(gl + dl, targetLeft);
        gr = dr > 0.0f ? std::min(gr + dr, targetRight) : std::max(gr + dr, targetRight);
        out[2 * f] += left[f] * gl;
        out[2 * f + 1] += right[f] * gr;
    }
    for (; f < produced; ++f) {
        out[2 * f] += left[f] * gl;
        out[2 * f + 1] += right[f] * gr;
    }
    // Stores the gains actually reached, not the targets, so an unfinished ramp continues without
    // a jump.
    v.gainLeft = gl;
    v.gainRight = gr;
}

}  // namespace engine
