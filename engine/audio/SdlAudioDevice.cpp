#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/Mixer.h"

#include <cstdio>

namespace engine {

struct SdlAudioDevice::Impl final : Mixer::Lock {
    Mixer* mixer = nullptr;
    SDL_AudioDeviceID id = 0;
    std::string driver;

    void Acquire() override { SDL_LockAudioDevice(id); }
    void Release() override { SDL_UnlockAudioDevice(id); }

    // Runs on SDL's audio thread with the device lock held.
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kOutputChannels);
        self->mixer->Mix(reinterpret_cast<float*>(stream), frames);
    }
};

namespace {

// The sound libraries under SDL print their own complaints straight to stderr while SDL tries
// each backend; on a machine without a sound card that is a screenful before our one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved < 0) return;
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
    auto fail = [error](const char* what) -> std::unique_ptr<SdlAudioDevice> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio init failed");

    auto impl = std::make_unique<Impl>();
    impl->mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = 512;  // about 11 ms at 48 kHz: short enough for shots to feel immediate
    want.callback = &Impl::Callback;
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // No name: SDL's documented way to get the system's default output.
    impl->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (impl->id == 0) {
        auto result = fail("no audio output device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    impl->driver = driver ? driver : "";
    mixer.SetLock(impl.get());
    SDL_PauseAudioDevice(impl->id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(impl->id);  // waits for a running callback to finish
    impl->mixer->SetLock(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const std::string& SdlAudioDevice::DriverName() const {
    return impl->driver;
}

}  // namespace engine
