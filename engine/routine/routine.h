// Routines: resumable game routines written as C++20 coroutines.
//
//   eng::Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await eng::Seconds(0.5f); }
//   }
//   component->StartRoutine(Blink(light));
//
// A routine belongs to the component that started it. Its first step runs inside
// StartRoutine; after that it resumes in the frame's routine phase once its wait is over:
// NextFrame() (the next frame), Seconds(s) (s seconds of scaled game time), Until(pred).
// Deactivating or destroying the owner's object stops it; so does StopRoutine(id).
#pragma once
#include <coroutine>
#include <exception>
#include <functional>

namespace eng {

struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Until } kind = Kind::None;
  long long frame = 0;  // resume when frameCount > frame
  double until = 0.0;   // resume when scaled time >= until
  std::function<bool()> pred;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

namespace detail {
long long CurrentFrame();
double CurrentTime();
template <class Setup>
struct WaitAwaiter {
  Setup setup;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { setup(h.promise().wait); }
  void await_resume() const noexcept {}
};
template <class Setup>
WaitAwaiter<Setup> MakeWait(Setup s) {
  return WaitAwaiter<Setup>{std::move(s)};
}
}  // namespace detail

// Waits until the next frame's routine phase.
inline auto NextFrame() {
  return detail::MakeWait([](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Frame;
    w.frame = detail::CurrentFrame();
  });
}
// Waits `seconds` of scaled game time.
inline auto Seconds(float seconds) {
  return detail::MakeWait([seconds](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Seconds;
    w.until = detail::CurrentTime() + seconds;
  });
}
// Waits until `pred` holds, tested once per frame (at least one frame).
inline auto Until(std::function<bool()> pred) {
  return detail::MakeWait([p = std::move(pred)](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Until;
    w.pred = p;
  });
}

}  // namespace eng
