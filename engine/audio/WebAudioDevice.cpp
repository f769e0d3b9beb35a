/*
 * Feeds the mixer's output to an AudioWorklet through a request loop driven by the page. Opening
 * the device builds the audio context and loads the worklet asynchronously; from then on the
 * page's fill function calls back into C++ for mixed samples and posts them to the worklet's
 * queue. The worklet answers with its running count of played frames, and the difference from the
 * count sent decides how much more is mixed. The C++ and JavaScript halves share one mixer
 * pointer, one sample buffer and one object on Module, so they serve a single device.
 */
#include "engine/audio/WebAudioDevice.h"

#include <emscripten.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace {

engine::Mixer* mixing = nullptr;
std::vector<float> chunk;

}  // namespace

// Mixes `frames` stereo frames for the page; the samples stay valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE float* hexfall_audio_mix(int frames) {
    // Zero-filling first means the page gets silence, not stale samples, when no mixer is set.
    chunk.assign(static_cast<std::size_t>(frames) * engine::Mixer::kOutputChannels, 0.0f);
    if (mixing) mixing->Mix(chunk.data(), frames);
    return chunk.data();
}

// The worklet keeps a queue of interleaved chunks and plays them out; it reports the frames it
// played every 1024, and plays silence when the queue runs dry.
EM_JS(int, hexfall_audio_open, (int sampleRate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 1;
    const context = new Context({ sampleRate: sampleRate, latencyHint: 'interactive' });
    if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
        context.close();
        return 2;
    }
    const worklet = `
      registerProcessor('hexfall-output', class extends AudioWorkletProcessor {
        constructor() {
          super();
          this.queue = []; this.at = 0; this.played = 0; this.reported = 0; this.dry = 0;
          this.port.onmessage = (e) => this.queue.push(e.data);
        }
        process(inputs, outputs) {
          const [left, right] = outputs[0];
          for (let i = 0; i < left.length; ++i) {
            // Samples are interleaved, so the read position moves by two per frame; a 512-frame
            // chunk is dropped once it reaches 1024.
            const head = this.queue[0];
            if (!head) { left[i] = right[i] = 0; ++this.dry; continue; }
            left[i] = head[this.at]; right[i] = head[this.at + 1];
            this.at += 2;
            if (this.at >= head.length) { this.queue.shift(); this.at = 0; }
            ++this.played;
          }
          // Once silence has been played, a block that ends with an empty queue also reports, so a
          // refill does not wait for another 1024 played frames.
          if (this.played - this.reported >= 1024 || (this.dry && !this.queue.length)) {
            this.reported = this.played;
            this.port.postMessage({ played: this.played, dry: this.dry });
          }
          // Returning true keeps the processor alive while it has nothing to play.
          return true;
        }
      });`;
    const audio = { context, node: null, sent: 0, played: 0, dry: 0, ahead: Math.round(sampleRate * 0.06) };
    Module.hexfallAudio = audio;
    audio.fill = () => {
        if (!audio.node || context.state !== 'running') return;
        while (audio.sent - audio.played < audio.ahead) {
            const frames = 512;
            // The mixer returns a byte address; shifting by two turns it into an index into the
            // float heap. The slice below must copy, because posting transfers the buffer away and
            // the heap itself cannot be given up.
            const at = Module._hexfall_audio_mix(frames) >> 2;
            const samples = HEAPF32.slice(at, at + frames * 2);
            audio.node.port.postMessage(samples, [samples.buffer]);
            audio.sent += frames;
        }
    };
    const url = URL.createObjectURL(new Blob([worklet], { type: 'text/javascript' }));
    context.audioWorklet.addModule(url).then(() => {
        URL.revokeObjectURL(url);
        if (Module.hexfallAudio !== audio) return;
        audio.node = new AudioWorkletNode(context, 'hexfall-output',
            { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        audio.node.port.onmessage = (e) => {
            audio.played = e.data.played;
            audio.dry = e.data.dry;
            audio.fill();
        };
        audio.node.connect(context.destination);
        audio.fill();
    }, (error) => console.warn('no sound: ' + error));
    return 0;
});

EM_JS(void, hexfall_audio_pump, (), {
    if (Module.hexfallAudio) Module.hexfallAudio.fill();
});

EM_JS(void, hexfall_audio_close, (), {
    const audio = Module.hexfallAudio;
    if (!audio) return;
    delete Module.hexfallAudio;
    if (audio.node) audio.node.disconnect();
    audio.context.close();
});

namespace engine {

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(Mixer& mixer, std::string* error) {
    const int result = hexfall_audio_open(mixer.SampleRate());
    if (result != 0) {
        if (error)
            *error = result == 1 ? "this browser has no Web Audio"
                                 : "the page needs a secure (https) address for its sound";
        return nullptr;
    }
    // Setting this after the open call is early enough: the worklet module finishes loading in a
    // later task, so no fill can run before Open returns.
    mixing = &mixer;
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice(mixer));
}

WebAudioDevice::WebAudioDevice(Mixer& mixer) : mixer(mixer) {}

WebAudioDevice::~WebAudioDevice() {
    hexfall_audio_close();
    // The page side is closed first so that no later fill asks for samples. The pointer is cleared
    // only if it still names this device's mixer.
    if (mixing == &mixer) mixing = nullptr;
}

void WebAudioDevice::Advance(double) {
    hexfall_audio_pump();
}

}  // namespace engine
