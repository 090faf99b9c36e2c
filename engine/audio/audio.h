// Audio output and the system that advances playing sources.
//
// Sources play into a mixer of voices. Without a device (headless runs, tests, machines
// without sound) the AudioSystem advances every voice by the frame's real time, so playback
// length and isPlaying behave exactly as with sound. A windowed app calls
// Audio::OpenDevice(); from then on the device's callback mixes every playing, unmuted voice
// and moves the play positions itself. A device that fails to open leaves the silent output.
// Each voice plays on a bus (effects or music) whose level scales it.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace eng {

class AudioSource;
struct Voice;
struct AudioClip;

class AudioSystem : public EngineSystem {
 public:
  ~AudioSystem() override;
  void StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip);
  void StopVoice(AudioSource& source);
  size_t playingCount() const { return playing_.size(); }
  // A bus's level, 0 to 1 (the music ducked under a screen, both buses silent with the
  // sound off). The output fades to it, or jumps there when `fade` is false (before the
  // first sample); it is back at 1 for the next engine.
  void SetBusLevel(AudioBus bus, float level, bool fade = true);
  // The level the output applies at this moment, on the way to the one set.
  float BusLevel(AudioBus bus) const;
  // Copies source settings into the mixer and play positions back; advances voices when silent.
  void RenderPhase() override;

 private:
  struct Entry {
    Ref<AudioSource> source;
    std::shared_ptr<Voice> voice;
  };
  std::vector<Entry> playing_;
};

namespace Audio {
// Opens the default output device (SDL). False, with one log line, when none is available;
// the silent output stays in use then.
bool OpenDevice();
// The same on a thread of its own, so the game starts without waiting for the sound
// driver; voices play silently until the device is open.
void OpenDeviceInBackground();
// Logs, on the calling (main) thread, why a background open failed; once.
void ReportDevice();
// Waits for a background open, then closes the device.
void CloseDevice();
bool IsDeviceOpen();
}  // namespace Audio

}  // namespace eng
