/*
 * Mixes voices into output buffers and keeps them in step with their sources. Starting a source
 * creates a voice held both by the system's list and by the mixer; the render phase then copies
 * settings from source to voice and the position back. Voices and bus fades have one clock at a
 * time: the mixing call while a device is open, the render phase otherwise. The mixer's mutex
 * guards that shared state, and functions ending in Locked expect it to be held already.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace eng {

// Looping keeps the overshoot: at 95 in a 100-frame clip, moving 10 lands on 5. Without looping
// the cursor stops at the length and the voice is done. An empty clip ends even when looping,
// which keeps fmod away from a zero length.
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
  // Never destroyed: the audio device's thread and an engine that goes at exit (after a
  // scene failed to load, say) may still reach it while other statics are torn down.
  static Mixer* m = new Mixer;
  return *m;
}

void Mixer::Add(std::shared_ptr<Voice> v) {
  std::lock_guard lock(mutex);
  voices.push_back(std::move(v));
}

void Mixer::Remove(const std::shared_ptr<Voice>& v) {
  std::lock_guard lock(mutex);
  voices.erase(std::remove(voices.begin(), voices.end(), v), voices.end());
}

// Moves at a fixed rate and stops exactly at the target. With kSeconds at 0.4, 0.1 seconds is a
// step of 0.25, so a fade from 1 to 0.5 passes 0.75 and takes 0.2 seconds.
float BusFade::After(double seconds) const {
  const float step = float(seconds / kSeconds);
  return level < target ? std::min(target, level + step) : std::max(target, level - step);
}

void Mixer::AdvanceBusesLocked(double seconds) {
  for (BusFade& b : buses) b.level = b.After(seconds);
}

void Mixer::MixLocked(float* out, int frames, int channels, int rate) {
  std::fill(out, out + size_t(frames) * channels, 0.0f);
  if (frames <= 0) return;
  // Each bus glides from its level to where the fade is at the end of this buffer.
  std::array<float, kAudioBusCount> from{}, to{};
  for (size_t b = 0; b < kAudioBusCount; ++b) {
    from[b] = buses[b].level;
    to[b] = buses[b].After(double(frames) / rate);
  }
  for (auto& v : voices) {
    if (v->done || !v->clip || v->clip->frames() == 0) continue;
    const AudioClip& c = *v->clip;
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 each time.
    double step = double(c.sampleRate) / rate;
    const size_t bus = size_t(v->bus);
    // Inaudible voices skip the sampling but still advance below, so they are in the right place
    // when heard again.
    if (!v->mute && (from[bus] > 0.0f || to[bus] > 0.0f)) {
      double pos = v->cursor;
      size_t n = c.frames();
      const float glide = (to[bus] - from[bus]) / float(frames);
      for (int f = 0; f < frames; ++f, pos += step) {
        if (pos >= n) {
          if (!v->loop) break;
          pos = std::fmod(pos, double(n));
        }
        // Linear interpolation between neighbouring frames: clips are stored at a lower
        // rate than the output, and holding each frame would buzz.
        size_t i = size_t(pos);
        // The last frame blends into the first when looping and into itself otherwise, so the read
        // stays inside the clip.
        size_t next = i + 1 < n ? i + 1 : (v->loop ? 0 : i);
        float frac = float(pos - double(i));
        // Using f + 1 makes the last frame land on the end level, where the next buffer's glide
        // begins.
        float gain = v->volume * (from[bus] + glide * float(f + 1));
        for (int ch = 0; ch < channels; ++ch) {
          // A mono clip feeds every output channel from its single one.
          int src = std::min(ch, c.channels - 1);
          float a = c.samples[i * c.channels + src], b = c.samples[next * c.channels + src];
          out[f * channels + ch] += (a + (b - a) * frac) * gain;
        }
      }
    }
    v->Advance(step * frames);
  }
  // Stored only after the voice loop, so all voices on a bus share the same glide.
  for (size_t b = 0; b < kAudioBusCount; ++b) buses[b].level = to[b];
  for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioSystem::~AudioSystem() {
  // Remove takes the mutex itself, so the lock below has to wait until this loop is over.
  for (auto& e : playing_) Mixer::Get().Remove(e.voice);
  // The next engine starts with every bus at full level.
  std::lock_guard lock(Mixer::Get().mutex);
  Mixer::Get().buses.fill(BusFade{});
}

void AudioSystem::SetBusLevel(AudioBus bus, float level, bool fade) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  BusFade& b = m.buses[size_t(bus)];
  b.target = std::clamp(level, 0.0f, 1.0f);
  if (!fade) b.level = b.target;
}

float AudioSystem::BusLevel(AudioBus bus) const {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  return m.buses[size_t(bus)].level;
}

void AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip) {
  // Keeps at most one voice per source; playing again replaces the old one.
  StopVoice(source);
  auto v = std::make_shared<Voice>();
  v->clip = std::move(clip);
  v->cursor = source.cursor;
  v->volume = source.volume;
  v->mute = source.mute;
  v->loop = source.loop;
  v->bus = source.bus;
  playing_.push_back({&source, v});
  Mixer::Get().Add(v);
}

void AudioSystem::StopVoice(AudioSource& source) {
  // Also clears entries whose source no longer exists.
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
  // Finished voices are collected first because Remove locks the mutex again, and erasing from
  // playing_ would break the loop over it.
  std::vector<std::shared_ptr<Voice>> finished;
  {
    std::lock_guard lock(m.mutex);
    if (!m.deviceOpen) m.AdvanceBusesLocked(dt);
    for (auto& e : playing_) {
      Voice& v = *e.voice;
      AudioSource* s = e.source.get();
      if (!s) {
        v.done = true;
      } else {
        v.volume = s->volume;
        v.mute = s->mute;
        v.loop = s->loop;
        v.bus = s->bus;
        // Seconds become clip frames: 0.02 at 22050 Hz is 441.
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
