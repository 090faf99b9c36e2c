#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace eng {

void Voice::Advance(double frames) {
  if (done || !clip) return;
  double length = double(clip->frames());
  cursor += frames;
  if (cursor < length) return;
  if (loop && length > 0)
    cursor = std::fmod(cursor, length);
  else {
    cursor = length;
    done = true;
  }
}

Mixer& Mixer::Get() {
  static Mixer m;
  return m;
}

void Mixer::Add(std::shared_ptr<Voice> v) {
  std::lock_guard lock(mutex);
  voices.push_back(std::move(v));
}

void Mixer::Remove(const std::shared_ptr<Voice>& v) {
  std::lock_guard lock(mutex);
  voices.erase(std::remove(voices.begin(), voices.end(), v), voices.end());
}

void Mixer::MixLocked(float* out, int frames, int channels, int rate) {
  std::fill(out, out + size_t(frames) * channels, 0.0f);
  for (auto& v : voices) {
    if (v->done || !v->clip || v->clip->frames() == 0) continue;
    const AudioClip& c = *v->clip;
    double step = double(c.sampleRate) / rate;
    if (!v->mute) {
      double pos = v->cursor;
      size_t n = c.frames();
      for (int f = 0; f < frames; ++f, pos += step) {
        if (pos >= n) {
          if (!v->loop) break;
          pos = std::fmod(pos, double(n));
        }
        size_t i = size_t(pos);
        for (int ch = 0; ch < channels; ++ch) {
          int src = std::min(ch, c.channels - 1);
          out[f * channels + ch] += c.samples[i * c.channels + src] * v->volume;
        }
      }
    }
    v->Advance(step * frames);
  }
  for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioSystem::~AudioSystem() {
  for (auto& e : playing_) Mixer::Get().Remove(e.voice);
}

void AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip) {
  StopVoice(source);
  auto v = std::make_shared<Voice>();
  v->clip = std::move(clip);
  v->cursor = source.cursor;
  v->volume = source.volume;
  v->mute = source.mute;
  v->loop = source.loop;
  playing_.push_back({&source, v});
  Mixer::Get().Add(v);
}

void AudioSystem::StopVoice(AudioSource& source) {
  for (auto it = playing_.begin(); it != playing_.end();)
    if (it->source.get() == &source || !it->source) {
      Mixer::Get().Remove(it->voice);
      it = playing_.erase(it);
    } else {
      ++it;
    }
}

void AudioSystem::RenderPhase() {
  Audio::ReportDevice();
  Mixer& m = Mixer::Get();
  float dt = Engine::Get().time().unscaledDeltaTime;
  std::vector<std::shared_ptr<Voice>> finished;
  {
    std::lock_guard lock(m.mutex);
    for (auto& e : playing_) {
      Voice& v = *e.voice;
      AudioSource* s = e.source.get();
      if (!s) {
        v.done = true;
      } else {
        v.volume = s->volume;
        v.mute = s->mute;
        v.loop = s->loop;
        if (!m.deviceOpen && v.clip) v.Advance(double(dt) * v.clip->sampleRate);
        s->playing = !v.done;
        s->cursor = v.done ? 0.0 : v.cursor;
      }
      if (v.done) finished.push_back(e.voice);
    }
  }
  for (auto& v : finished) {
    m.Remove(v);
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [&](const Entry& e) { return e.voice == v; }),
                   playing_.end());
  }
}

}  // namespace eng
