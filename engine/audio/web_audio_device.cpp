// The browser build's sound output: an AudioWorklet that plays what the mixer mixes.
//
// The page has no threads, so the mixing stays on the main thread: the worklet (web/
// audio-worklet.js) keeps a few thousand frames queued and asks for more when it runs low,
// and the main thread answers with freshly mixed frames. A browser lets sound start only
// after the player has touched the page (or pressed a key), so the output opens at the first
// touch; until then voices play silently, as without a device. The page's sound stops while
// it is hidden and goes on when it is shown. A page without AudioWorklet (not served from a
// secure origin) falls back to the browser's older ScriptProcessorNode.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"

namespace eng::Audio {
namespace {

constexpr int kChannels = 2;
bool g_started = false;  // waiting for the first touch, or open
bool g_open = false;
int g_rate = 44100;
std::vector<float> g_mixed;

// clang-format off
EM_JS(void, mf_web_audio_start, (), {
  var gestures = ['pointerdown', 'pointerup', 'touchend', 'keydown'];
  var context = null;
  Module.mfAudioFramesMixed = 0;  // what the output has asked for so far (the browser test reads it)
  function mix(frames) {
    Module.mfAudioFramesMixed += frames;
    var at = Module._mf_web_audio_mix(frames) >> 2;
    return HEAPF32.slice(at, at + frames * 2);
  }
  function opened() {
    Module._mf_web_audio_opened(context.sampleRate);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') context.suspend(); else context.resume();
    });
  }
  function start() {
    if (context) return;
    gestures.forEach(function(type) { window.removeEventListener(type, start, true); });
    context = new AudioContext({latencyHint: 'interactive'});
    if (context.audioWorklet) {
      context.audioWorklet.addModule('audio-worklet.js').then(function() {
        var node = new AudioWorkletNode(context, 'marblefall-output', {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = function(e) {
          var chunk = mix(e.data);
          node.port.postMessage(chunk, [chunk.buffer]);
        };
        node.connect(context.destination);
        opened();
      }).catch(function(e) { Module.print('audio: the sound output could not start (' + e + '); playing silently'); });
    } else {
      var node = context.createScriptProcessor(1024, 0, 2);
      node.onaudioprocess = function(e) {
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        var chunk = mix(left.length);
        for (var i = 0; i < left.length; i++) { left[i] = chunk[2 * i]; right[i] = chunk[2 * i + 1]; }
      };
      node.connect(context.destination);
      opened();
    }
  }
  gestures.forEach(function(type) { window.addEventListener(type, start, true); });
});
// clang-format on

}  // namespace

bool OpenDevice() {
  if (!g_started) mf_web_audio_start();
  g_started = true;
  return true;
}

void OpenDeviceInBackground() { OpenDevice(); }

void ReportDevice() {}

void CloseDevice() {
  // The page's output lasts as long as the page; the voices go back to the silent clock.
  std::lock_guard lock(Mixer::Get().mutex);
  Mixer::Get().deviceOpen = false;
  g_open = false;
}

bool IsDeviceOpen() { return g_open; }

}  // namespace eng::Audio

extern "C" {

// The output is running at `rate` frames a second: from now on it moves the voices.
EMSCRIPTEN_KEEPALIVE void mf_web_audio_opened(int rate) {
  eng::Audio::g_rate = rate;
  eng::Audio::g_open = true;
  std::lock_guard lock(eng::Mixer::Get().mutex);
  eng::Mixer::Get().deviceOpen = true;
}

// Mixes the next `frames` frames (interleaved stereo) and returns where they are.
EMSCRIPTEN_KEEPALIVE float* mf_web_audio_mix(int frames) {
  using namespace eng::Audio;
  g_mixed.assign(size_t(frames) * kChannels, 0.0f);
  eng::Mixer& m = eng::Mixer::Get();
  std::lock_guard lock(m.mutex);
  if (g_open && m.deviceOpen) m.MixLocked(g_mixed.data(), frames, kChannels, g_rate);
  return g_mixed.data();
}

}  // extern "C"
#endif
