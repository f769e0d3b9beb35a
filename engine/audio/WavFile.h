#pragma once
// Reading and writing WAV sound files. Loading goes through SDL (every PCM, float and ADPCM
// flavour it knows) and converts to float samples at the rate the mixer runs, so playback does not
// resample twice; writing emits plain 16-bit or 32-bit float PCM for our sound generator.

#include <cstddef>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Result.h"

namespace engine {

/// Loads a WAV file and converts it to float at `sampleRate` (0 keeps the file's rate). Mono stays
/// mono; two or more channels become stereo. Failures are logged with the path.
Result<AudioClipPtr> LoadWav(const std::string& path, int sampleRate = 48000);
/// The same from bytes in memory; `name` is used in messages and becomes the clip's name.
Result<AudioClipPtr> LoadWavFromMemory(const void* data, std::size_t size, const std::string& name,
                                       int sampleRate = 48000);

enum class WavEncoding { Pcm16, Float32 };

/// Writes `clip` as a WAV file; fails, naming the path, when it cannot be written.
Status SaveWav(const std::string& path, const AudioClip& clip,
               WavEncoding encoding = WavEncoding::Pcm16);

}  // namespace engine
