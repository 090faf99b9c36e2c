#include "engine/platform/vibration.h"

#include <string>

#include "engine/core/log.h"

namespace eng::Vibration {
namespace {

Hook& CurrentHook() {
  static Hook hook;
  return hook;
}

std::string AmplitudeText(int amplitude) {
  return amplitude == kDefaultAmplitude ? std::string("default") : std::to_string(amplitude);
}

template <class T>
std::string Joined(const std::vector<T>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

// The desktop has no vibrator: the request becomes one debug-log line.
void Deliver(const Request& r) {
  if (Hook& hook = CurrentHook()) {
    hook(r);
    return;
  }
  const char* cancel = r.cancelFirst ? ", cancel first" : "";
  if (r.kind == Request::Kind::OneShot) {
    log::Info("vibration: one-shot {0} ms at amplitude {1}{2}", r.durationMs, AmplitudeText(r.amplitude), cancel);
  } else {
    std::string amps = r.amplitudes.empty() ? std::string("default") : Joined(r.amplitudes);
    log::Info("vibration: waveform timings {0} amplitudes {1} repeat {2}{3}", Joined(r.timings), amps, r.repeat,
              cancel);
  }
}

}  // namespace

void OneShot(int64_t durationMs, int amplitude, bool cancelFirst) {
  Request r;
  r.kind = Request::Kind::OneShot;
  r.durationMs = durationMs;
  r.amplitude = amplitude;
  r.cancelFirst = cancelFirst;
  Deliver(r);
}

void Waveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat, bool cancelFirst) {
  Request r;
  r.kind = Request::Kind::Waveform;
  r.timings = timings;
  r.amplitudes = amplitudes;
  r.repeat = repeat;
  r.cancelFirst = cancelFirst;
  Deliver(r);
}

Hook SetHook(Hook hook) {
  Hook previous = std::move(CurrentHook());
  CurrentHook() = std::move(hook);
  return previous;
}

}  // namespace eng::Vibration
