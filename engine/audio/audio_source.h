// AudioSource: plays one clip (a .wav resource) on demand. Muted sources play silently.
// Headless runs and machines without an audio device use a silent output, so the logic
// (isPlaying, play position) behaves the same everywhere. A missing clip logs one line and
// Play() then does nothing. Template fields: "clip", "volume", "mute", "loop", "playOnAwake",
// "bus" ("Effects", the default, or "Music": each bus has a level of its own).
#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace eng {

struct AudioClip;

// The mixer's groups of voices, each with a level of its own: the game's music can duck
// under a screen while its effects play on.
enum class AudioBus { Effects, Music };
inline constexpr size_t kAudioBusCount = 2;

class AudioSource : public Component {
 public:
  std::string clipPath;  // template field "clip": resource path of a .wav
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;
  AudioBus bus = AudioBus::Effects;

  void Play();
  void Stop();
  bool isPlaying() const;
  void SetClip(const std::string& path);
  const AudioClip* clip() const { return clip_.get(); }

  void Awake() override;
  void OnEnable() override;  // plays when playOnAwake is set, each time the object comes up
  void OnDisable() override;

  // Playback position in samples (the audio system advances it).
  double cursor = 0.0;
  bool playing = false;

 private:
  std::shared_ptr<const AudioClip> clip_;
};

}  // namespace eng
