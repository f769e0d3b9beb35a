#pragma once
// The page's sound (the browser build): an AudioWorklet plays what the mixer writes. The mixer
// runs on the page's thread, like everything in the game there; the worklet, on the browser's
// audio thread, plays chunks handed to it and says how far it got, and the page keeps it about
// 60 ms ahead, topping up at every frame and whenever the worklet reports. Nothing plays until
// the player first touches the page (browsers keep sound off until then), and a suspended or
// interrupted context (a call, another app's sound) is resumed by the page.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
public:
    /// Starts the page's audio context at the mixer's rate. Returns null, with the reason in
    /// `error`, when the page can have no worklet (an insecure address, an old browser).
    /// `mixer` must outlive the device; one device at a time.
    static std::unique_ptr<WebAudioDevice> Open(Mixer& mixer, std::string* error = nullptr);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    std::string_view Name() const override { return "web"; }
    /// Tops the worklet's queue up.
    void Advance(double seconds) override;

private:
    explicit WebAudioDevice(Mixer& mixer);
    Mixer& mixer;
};

}  // namespace engine
