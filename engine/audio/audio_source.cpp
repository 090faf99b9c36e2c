/*
 * Ties a component's lifecycle to a voice in the audio system. The clip is fetched when the object
 * wakes or when play is asked for, and disabling stops the sound. The audio system also writes the
 * playing flag and cursor in its render phase, so a sound that ends by itself clears them without
 * a call to Stop.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/resources/registry.h"

MF_ENUM_NAMES(eng::AudioBus, "Effects", "Music");

namespace eng {

void AudioSource::SetClip(const std::string& path) {
  // Setting the same path again leaves a running sound alone, unless its clip is absent; then the
  // load is asked for again.
  if (path == clipPath && (clip_ || path.empty())) return;
  Stop();
  clipPath = path;
  clip_ = path.empty() ? nullptr : AudioClip::Load(path);
}

void AudioSource::Awake() {
  if (!clip_ && !clipPath.empty()) clip_ = AudioClip::Load(clipPath);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip_ && !clipPath.empty()) clip_ = AudioClip::Load(clipPath);  // logs once when missing
  if (!clip_) return;
  // Must come before StartVoice, which copies the cursor into the new voice.
  cursor = 0.0;
  playing = true;
  Engine::Get().System<AudioSystem>().StartVoice(*this, clip_);
}

void AudioSource::Stop() {
  if (!playing) return;
  playing = false;
  cursor = 0.0;
  // Never creates the system: Stop also runs while the engine tears down.
  if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->StopVoice(*this);
}

bool AudioSource::isPlaying() const { return playing; }

MF_REGISTER_COMPONENT(AudioSource, Field("clip", &AudioSource::clipPath), Field("volume", &AudioSource::volume),
                      Field("mute", &AudioSource::mute), Field("loop", &AudioSource::loop),
                      Field("playOnAwake", &AudioSource::playOnAwake), Field("bus", &AudioSource::bus));

}  // namespace eng
