/*
 * Tests reading and writing WAV audio. Most cases assemble a file in memory from a header and
 * encoded samples, then pass it to LoadWavFromMemory and check either the resulting clip or the
 * error text. A fixture with its own temporary directory covers SaveWav and LoadWav on disk.
 * Results are checked for success before their value is read.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/audio/AudioTestUtil.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A WAV file as bytes, written field by field so the loader is checked against the format itself
// rather than against our own writer.
std::vector<std::uint8_t> Wav(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // The header takes 44 bytes: 12 for the RIFF part, 24 for the format chunk and 8 for the data
    // chunk's tag and size.
    out.reserve(44 + data.size());
    // WAV numbers are stored lowest byte first. Shifting gives that order on any host: 8000 is
    // 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // Bytes per frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 44 - 8 = 36 plus the data.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    // Size of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    u32(16);
    u16(formatTag);
    u16(channels);
    u32(rate);
    u32(rate * block);
    u16(block);
    u16(bits);
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    out.reserve(samples.size() * 2);
    for (std::int16_t s : samples) {
        out.push_back(static_cast<std::uint8_t>(s & 0xFF));
        // The cast to unsigned makes the shift work on the plain bit pattern: -16384 is 0xC000 and
        // is stored as 00 C0.
        out.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(s) >> 8) & 0xFF));
    }
    return out;
}

std::vector<std::uint8_t> Float32(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out(samples.size() * 4);
    std::memcpy(out.data(), samples.data(), out.size());  // the test host is little-endian
    return out;
}

struct FormatCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int channels;
    int rate;
    std::vector<float> expected;  // interleaved
    float tolerance;
};

class WavFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormat, LoadsAsFloatAtTheFileRate) {
    const FormatCase& c = GetParam();
    // A target rate of 0 keeps the file's own rate, which the check below relies on.
    Result<AudioClipPtr> r = LoadWavFromMemory(c.file.data(), c.file.size(), c.name, 0);
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r.Value()->Channels(), c.channels);
    EXPECT_EQ(r.Value()->SampleRate(), c.rate);
    EXPECT_EQ(r.Value()->Name(), c.name);
    // Sizes must match before the loop, which indexes the clip by the expected count.
    ASSERT_EQ(r.Value()->Samples().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR(r.Value()->Samples()[i], c.expected[i], c.tolerance) << "sample " << i;
}

// 8-bit samples are unsigned with 128 as silence, so 255 becomes 127/128, about 0.992, and 192
// becomes 0.5. The tolerance of 1/120 covers the gap between 0.992 and 1. In 16 bits 32767 falls
// short of 1 by only 1/32768, and floats must come back exactly.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavFormat,
    ::testing::Values(FormatCase{"U8Mono",
                                 Wav(1, 1, 11025, 8, {128, 255, 0, 192}),
                                 1,
                                 11025,
                                 {0.0f, 1.0f, -1.0f, 0.5f},
                                 1.0f / 120},
                      FormatCase{"S16Stereo",
                                 Wav(1, 2, 44100, 16, Pcm16({16384, -16384, 32767, -32768})),
                                 2,
                                 44100,
                                 {0.5f, -0.5f, 1.0f, -1.0f},
                                 1e-4f},
                      FormatCase{"F32Mono",
                                 Wav(3, 1, 48000, 32, Float32({0.25f, -0.75f, 0.0f})),
                                 1,
                                 48000,
                                 {0.25f, -0.75f, 0.0f},
                                 0.0f}),
    [](const auto& info) { return info.param.name; });

TEST(WavFileTest, ConvertsToTheMixerRateAndFoldsExtraChannelsToStereo) {
    // 2400 frames of four equal channels, each at 8192/32768 = 0.25. At 24000 Hz that is 0.1 s,
    // hence about 4800 frames after conversion to 48000 Hz.
    std::vector<std::int16_t> quiet(2400 * 4, 8192);
    const std::vector<std::uint8_t> quad = Wav(1, 4, 24000, 16, Pcm16(quiet));
    Result<AudioClipPtr> r = LoadWavFromMemory(quad.data(), quad.size(), "quad", 48000);
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r.Value()->Channels(), 2);
    EXPECT_EQ(r.Value()->SampleRate(), 48000);
    EXPECT_NEAR(r.Value()->Frames(), 4800, 48);
    // The middle frame is used to stay clear of resampling effects at the ends.
    EXPECT_NEAR(r.Value()->Sample(r.Value()->Frames() / 2, 0),
                r.Value()->Sample(r.Value()->Frames() / 2, 1), 1e-6f);
    // Without this, a fold that produced silence would pass the equality check above.
    EXPECT_GT(std::fabs(r.Value()->Sample(r.Value()->Frames() / 2, 0)), 0.1f);
}

class WavFileDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::path(::testing::TempDir()) / ("hexfall-wav-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Also runs after a failed ASSERT in the test body, so no files stay behind.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WavFileDir, SaveAndLoadRoundTrip) {
    std::vector<float> stereo;
    for (int f = 0; f < 1000; ++f) {
        // The channels differ in level and frequency, so swapping or mixing them up would show.
        stereo.push_back(0.8f * std::sin(f * 0.05f));
        stereo.push_back(-0.4f * std::cos(f * 0.11f));
    }
    const AudioClip clip(stereo, 2, 22050, "tone");
    // Rounding to 16 bits is off by at most half a step, 0.5/32768, with a little added for float
    // arithmetic. Float samples must survive unchanged.
    for (auto [encoding, tolerance] : {std::pair{WavEncoding::Pcm16, 0.5f / 32768 + 1e-7f},
                                       std::pair{WavEncoding::Float32, 0.0f}}) {
        // Both passes use the same path, so the second save also has to replace an existing file.
        const std::string path = (dir / "tone.wav").string();
        const Status saved = SaveWav(path, clip, encoding);
        ASSERT_TRUE(saved) << saved.Error();
        Result<AudioClipPtr> r = LoadWav(path, 0);
        ASSERT_TRUE(r) << r.Error();
        EXPECT_EQ(r.Value()->Channels(), 2);
        EXPECT_EQ(r.Value()->SampleRate(), 22050);
        ASSERT_EQ(r.Value()->Frames(), 1000);
        for (std::size_t i = 0; i < stereo.size(); ++i)
            ASSERT_NEAR(r.Value()->Samples()[i], stereo[i], tolerance) << "sample " << i;
    }
}

TEST_F(WavFileDir, SaveReportsAnUnwritablePath) {
    // The directory "missing" is never created, so the file cannot be opened for writing.
    const Status saved = SaveWav((dir / "missing" / "x.wav").string(), AudioClip({0.0f}, 1, 8000));
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.Error().find("missing"), std::string::npos);
}

TEST_F(WavFileDir, MissingFileIsAnErrorNamingIt) {
    const std::string path = (dir / "nope.wav").string();
    Result<AudioClipPtr> r = LoadWav(path);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error().find(path), std::string::npos) << r.Error();
}

// Works on a copy, so the caller's bytes stay whole. keep must not exceed the size, or resize
// would append zeros instead of cutting.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

class WavBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavBadInput, IsRejectedWithAReason) {
    const BadCase& c = GetParam();
    // The case name is passed as the clip's name, which the error must then mention.
    Result<AudioClipPtr> r = LoadWavFromMemory(c.bytes.data(), c.bytes.size(), c.name);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error().find(c.name), std::string::npos) << r.Error();
}

const std::vector<std::uint8_t> kGood = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));

// The generated rows each spoil one thing in an otherwise regular file. Keeping 20 bytes cuts just
// after the format chunk's size, before its first field.
INSTANTIATE_TEST_SUITE_P(
    Files, WavBadInput,
    ::testing::Values(BadCase{"Empty", {}},
                      BadCase{"Garbage", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      BadCase{"CutInTheHeader", Truncated(kGood, 20)},
                      BadCase{"NoChannels", Wav(1, 0, 8000, 16, Pcm16({1, 2}))},
                      BadCase{"NoRate", Wav(1, 1, 0, 16, Pcm16({1, 2}))},
                      BadCase{"UnknownEncoding", Wav(0x55, 1, 8000, 16, Pcm16({1, 2}))},
                      BadCase{"NoFrames", Wav(1, 1, 8000, 16, {})}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
