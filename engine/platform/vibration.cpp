#include "engine/platform/vibration.h"

#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/log.h"

namespace eng::Vibration {
namespace {

Hook& CurrentHook() {
  static Hook hook;
  return hook;
}

[[maybe_unused]] std::string AmplitudeText(int amplitude) {
  return amplitude == kDefaultAmplitude ? std::string("default") : std::to_string(amplitude);
}

template <class T>
std::string Joined(const std::vector<T>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

#if defined(__EMSCRIPTEN__)
// The browser's vibrator (navigator.vibrate, see web/index.html) takes a pattern that starts
// with a vibration, so a waveform gets a vibration of 0 ms first; it has no amplitudes and
// no repeat, and each call replaces the running vibration.
EM_JS(void, mf_web_vibrate, (const double* pattern, int count), {
  if (Module.mfVibrate) Module.mfVibrate(Array.from(HEAPF64.subarray(pattern >> 3, (pattern >> 3) + count)));
});

void DeliverToBrowser(const Request& r) {
  std::vector<double> pattern;
  if (r.kind == Request::Kind::OneShot) {
    pattern.push_back(double(r.durationMs));
  } else {
    pattern.push_back(0.0);
    for (int64_t t : r.timings) pattern.push_back(double(t));
  }
  mf_web_vibrate(pattern.data(), int(pattern.size()));
}
#endif

// The desktop has no vibrator: the request becomes one debug-log line. Tests' hooks come first.
void Deliver(const Request& r) {
  if (Hook& hook = CurrentHook()) {
    hook(r);
    return;
  }
#if defined(__EMSCRIPTEN__)
  DeliverToBrowser(r);
#else
  const char* cancel = r.cancelFirst ? ", cancel first" : "";
  if (r.kind == Request::Kind::OneShot) {
    log::Info("vibration: one-shot {0} ms at amplitude {1}{2}", r.durationMs, AmplitudeText(r.amplitude), cancel);
  } else {
    std::string amps = r.amplitudes.empty() ? std::string("default") : Joined(r.amplitudes);
    log::Info("vibration: waveform timings {0} amplitudes {1} repeat {2}{3}", Joined(r.timings), amps, r.repeat,
              cancel);
  }
#endif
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
