// Internal: the voices the output mixes, shared between the main thread and the device's
// callback thread. Every access holds Mixer::mutex.
#pragma once
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace eng {

// A bus's level and the one it is fading to. Changes fade (a full swing takes
// kSeconds), so ducking and muting never click.
struct BusFade {
  static constexpr float kSeconds = 0.4f;
  float level = 1.0f;
  float target = 1.0f;
  // The level `seconds` later.
  float After(double seconds) const;
};

struct Voice {
  std::shared_ptr<const AudioClip> clip;
  double cursor = 0.0;  // position in clip frames
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool done = false;
  AudioBus bus = AudioBus::Effects;

  // Moves the play position by `frames` clip frames; wraps when looping, else ends.
  void Advance(double frames);
};

struct Mixer {
  std::mutex mutex;
  std::vector<std::shared_ptr<Voice>> voices;
  bool deviceOpen = false;
  std::array<BusFade, kAudioBusCount> buses;

  static Mixer& Get();
  void Add(std::shared_ptr<Voice> v);
  void Remove(const std::shared_ptr<Voice>& v);
  // Adds every playing, unmuted voice into `out` (interleaved, `channels` wide) at its
  // bus's level, and advances the voices and the bus fades. Caller holds the mutex.
  void MixLocked(float* out, int frames, int channels, int rate);
  // Moves the bus fades on by `seconds` (the silent output's clock). Caller holds the mutex.
  void AdvanceBusesLocked(double seconds);
};

}  // namespace eng
