// Internal: the voices the output mixes, shared between the main thread and the device's
// callback thread. Every access holds Mixer::mutex.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

struct Voice {
  std::shared_ptr<const AudioClip> clip;
  double cursor = 0.0;  // position in clip frames
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool done = false;

  // Moves the play position by `frames` clip frames; wraps when looping, else ends.
  void Advance(double frames);
};

struct Mixer {
  std::mutex mutex;
  std::vector<std::shared_ptr<Voice>> voices;
  bool deviceOpen = false;

  static Mixer& Get();
  void Add(std::shared_ptr<Voice> v);
  void Remove(const std::shared_ptr<Voice>& v);
  // Adds every playing, unmuted voice into `out` (interleaved, `channels` wide) and
  // advances the voices. Caller holds the mutex.
  void MixLocked(float* out, int frames, int channels, int rate);
};

}  // namespace eng
