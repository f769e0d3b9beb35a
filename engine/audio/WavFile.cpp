/*
 * Turns WAV data into float clips and clips back into WAV bytes. Both loaders only open an SDL
 * stream and hand it to LoadFrom, which decodes, converts the whole buffer at once and copies the
 * result into a clip. Saving does not use SDL: the header and samples are built in memory through
 * the Put helpers, then written in one go. Load errors are logged and returned through Failure,
 * while save errors are only returned.
 */
#include "engine/audio/WavFile.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {

Result<AudioClipPtr> Failure(const std::string& name, const std::string& reason) {
    Log::Warning("cannot load sound \"{0}\": {1}", name, reason);
    return Result<AudioClipPtr>::Failure(fmt::format("\"{}\": {}", name, reason));
}

// Takes ownership of `rw`.
Result<AudioClipPtr> LoadFrom(SDL_RWops* rw, const std::string& name, int sampleRate) {
    // The loaders pass the stream on unchecked, so a file that cannot be opened is reported here.
    if (!rw) return Failure(name, SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the stream even when loading fails, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &raw, &bytes)) return Failure(name, SDL_GetError());
    if (bytes == 0) {
        SDL_FreeWAV(raw);
        return Failure(name, "no audio frames");
    }

    // Only one-channel input stays mono; a six-channel file is mixed down to 2.
    const int channels = format.channels == 1 ? 1 : 2;
    const int rate = sampleRate > 0 ? sampleRate : format.freq;
    // One whole-buffer conversion: SDL's streaming converter drops the tail of short sounds.
    SDL_AudioCVT cvt;
    std::vector<Uint8> buffer;
    std::string error;
    // Negative means the conversion is unsupported, 0 that none is needed, and 1 that
    // SDL_ConvertAudio must run.
    const int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq,
                                        AUDIO_F32SYS, static_cast<Uint8>(channels), rate);
    if (built < 0) {
        error = SDL_GetError();
    } else if (static_cast<std::size_t>(bytes) *
                   static_cast<std::size_t>(std::max(cvt.len_mult, 1)) >
               static_cast<std::size_t>(INT32_MAX)) {
        error = "too long";
    } else {
        // SDL converts in place, so the buffer must hold the largest intermediate size, not just
        // the input: 1000 bytes with len_mult 2 need 2000. The check above keeps that product
        // within the int lengths SDL uses.
        buffer.resize(static_cast<std::size_t>(bytes) *
                      static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(buffer.data(), raw, bytes);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(bytes);
        if (built == 0) {
            cvt.len_cvt = cvt.len;  // already float at the wanted rate and layout
        } else if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
        }
    }
    std::vector<float> samples;
    if (error.empty()) {
        samples.resize(static_cast<std::size_t>(std::max(cvt.len_cvt, 0)) / sizeof(float));
        if (!samples.empty())
            std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    }
    // Both outcomes pass through here, so the decoded bytes are freed once before any return
    // below.
    SDL_FreeWAV(raw);
    if (!error.empty()) return Failure(name, "cannot convert samples: " + error);
    // Less than one full frame counts as empty, such as a single float for a stereo clip.
    if (samples.size() < static_cast<std::size_t>(channels))
        return Failure(name, "no audio frames");
    return Result<AudioClipPtr>::Ok(MakeAudioClip(std::move(samples), channels, rate, name));
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x01020304 becomes 04
// 03 02 01.
void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Copies exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

Result<AudioClipPtr> LoadWav(const std::string& path, int sampleRate) {
    return LoadFrom(SDL_RWFromFile(path.c_str(), "rb"), path, sampleRate);
}

Result<AudioClipPtr> LoadWavFromMemory(const void* data, std::size_t size, const std::string& name,
                                       int sampleRate) {
    if (!data || size == 0) return Failure(name, "empty data");
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) return Failure(name, "too large");
    return LoadFrom(SDL_RWFromConstMem(data, static_cast<int>(size)), name, sampleRate);
}

Status SaveWav(const std::string& path, const AudioClip& clip, WavEncoding encoding) {
    const bool isFloat = encoding == WavEncoding::Float32;
    const std::uint16_t bits = isFloat ? 32 : 16;
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.Channels());
    // Bytes in one frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const std::uint32_t blockAlign = channels * bits / 8u;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.Samples().size()) * (bits / 8u);

    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes minus 8,
    // plus the data.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, isFloat ? 3 : 1);  // IEEE float or integer PCM
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(clip.SampleRate()));
    PutU32(out, static_cast<std::uint32_t>(clip.SampleRate()) * blockAlign);
    PutU16(out, static_cast<std::uint16_t>(blockAlign));
    PutU16(out, bits);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip.Samples()) {
        // NaN and infinities become silence, since clamp cannot bring NaN into range.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        if (isFloat) {
            std::uint32_t word = 0;
            std::memcpy(&word, &v, sizeof word);
            PutU32(out, word);
        } else {
            // Scaled by 32768 like SDL's reader, so a save and load returns the same values.
            const auto pcm =
                static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
            // A sample of 1.0 scales to 32768, which does not fit, and is stored as 32767; -1.0
            // fits exactly as -32768.
            PutU16(out, static_cast<std::uint16_t>(pcm));
        }
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) return Status::Failure(fmt::format("cannot write \"{}\"", path));
    return Status::Ok();
}

}  // namespace engine
