// The real sound output: one SDL audio device whose callback mixes the voices.
#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace eng::Audio {
namespace {

SDL_AudioDeviceID g_device = 0;
int g_rate = 44100;
int g_channels = 2;

void Callback(void*, Uint8* stream, int len) {
  Mixer& m = Mixer::Get();
  int frames = len / int(sizeof(float) * g_channels);
  std::lock_guard lock(m.mutex);
  m.MixLocked(reinterpret_cast<float*>(stream), frames, g_channels, g_rate);
}

}  // namespace

bool OpenDevice() {
  if (g_device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning("audio: no sound output ({0}); playing silently", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!g_device) {
    log::Warning("audio: could not open the sound device ({0}); playing silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_rate = have.freq;
  g_channels = want.channels;
  {
    std::lock_guard lock(Mixer::Get().mutex);
    Mixer::Get().deviceOpen = true;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseDevice() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);  // waits for a running callback to return
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(Mixer::Get().mutex);
  Mixer::Get().deviceOpen = false;
}

bool IsDeviceOpen() { return g_device != 0; }

}  // namespace eng::Audio
