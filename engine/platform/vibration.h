// Vibration: one-shot and waveform requests to the device's vibrator.
//
// On a phone these go to the vibration service, in the browser to navigator.vibrate (no
// amplitudes there); on desktop each request is written to the debug log as one line. Amplitudes use the 1..255 scale; kDefaultAmplitude asks for the
// device's own. Waveform timings alternate pause and vibration, starting with a pause, and
// `repeat` is the index to loop from (-1 plays once). Tests install a hook to capture the
// requests instead.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng::Vibration {

constexpr int kDefaultAmplitude = -1;

struct Request {
  enum class Kind { OneShot, Waveform };
  Kind kind = Kind::OneShot;
  int64_t durationMs = 0;             // one-shot
  int amplitude = kDefaultAmplitude;  // one-shot
  std::vector<int64_t> timings;       // waveform
  std::vector<int> amplitudes;        // waveform; empty = default amplitude throughout
  int repeat = -1;                    // waveform
  bool cancelFirst = false;           // stop a running vibration before this one
};

void OneShot(int64_t durationMs, int amplitude, bool cancelFirst = false);
void Waveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat,
              bool cancelFirst = false);

// Replaces the device with `hook` (empty restores it); returns the previous hook.
using Hook = std::function<void(const Request&)>;
Hook SetHook(Hook hook);

}  // namespace eng::Vibration
