// The real sound output: one SDL audio device whose callback mixes the voices.
//
// Opening it can take a tenth of a second (a sound server that is not there, a driver that
// probes its cards), so a windowed run opens it on a thread of its own while the game starts;
// voices play silently until it is open. What went wrong is logged on the main thread.
// The browser build has its own output (web_audio_device.cpp).
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace eng::Audio {
namespace {

std::atomic<SDL_AudioDeviceID> g_device = 0;
int g_rate = 44100;
int g_channels = 2;
std::thread g_opener;
std::mutex g_messageMutex;
std::string g_message;  // a warning from the opening thread, not yet logged

void Callback(void*, Uint8* stream, int len) {
  Mixer& m = Mixer::Get();
  int frames = len / int(sizeof(float) * g_channels);
  std::lock_guard lock(m.mutex);
  m.MixLocked(reinterpret_cast<float*>(stream), frames, g_channels, g_rate);
}

// A machine with no sound card and no sound server (a build server, a container) is normal:
// it plays silently without probing ALSA, which would print errors of its own for each probe.
bool NoSoundOutputHere() {
#ifdef __linux__
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;  // chosen by the user
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return false;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(run);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return false;
  }
  return true;
#else
  return false;
#endif
}

// Opens the device; a failure is described in `message`.
bool Open(std::string& message) {
  if (g_device) return true;
  if (NoSoundOutputHere()) return false;  // silent, and nothing to warn about
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    message = Format("audio: no sound output ({0}); playing silently", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device) {
    message = Format("audio: could not open the sound device ({0}); playing silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_rate = have.freq;
  g_channels = want.channels;
  {
    std::lock_guard lock(Mixer::Get().mutex);
    Mixer::Get().deviceOpen = true;
  }
  SDL_PauseAudioDevice(device, 0);
  g_device = device;
  return true;
}

}  // namespace

bool OpenDevice() {
  std::string message;
  bool ok = Open(message);
  if (!message.empty()) log::Warning("{0}", message);
  return ok;
}

void OpenDeviceInBackground() {
  if (g_device || g_opener.joinable()) return;
  g_opener = std::thread([] {
    std::string message;
    Open(message);
    std::lock_guard lock(g_messageMutex);
    g_message = std::move(message);
  });
}

void ReportDevice() {
  std::string message;
  {
    std::lock_guard lock(g_messageMutex);
    message.swap(g_message);
  }
  if (!message.empty()) log::Warning("{0}", message);
}

void CloseDevice() {
  if (g_opener.joinable()) g_opener.join();
  ReportDevice();
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);  // waits for a running callback to return
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(Mixer::Get().mutex);
  Mixer::Get().deviceOpen = false;
}

bool IsDeviceOpen() { return g_device != 0; }

}  // namespace eng::Audio
#endif
