/*
 * Runs coroutines until they finish, are stopped or lose their owner, and fires named method calls
 * at their due times. Start takes over a routine's handle and runs its first step; TickRoutines
 * tests each wait and resumes the routine once it is over. Stopping only sets a flag and Sweep
 * destroys the frame, because game code resumed here can call back into the scheduler while it
 * walks its own table.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace detail {
long long CurrentFrame() { return Engine::Get().time().frameCount; }
double CurrentTime() { return Engine::Get().time().time; }
}  // namespace detail

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& e : entries_)
    if (e->handle && !e->running) e->handle.destroy();
  entries_.clear();
  calls_.clear();
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->cancelled ? 0 : 1;
  return n;
}

// The wait is blanked first so that the coming co_await fills a fresh one. The running flag keeps
// Sweep from destroying the frame while its code executes, and a finished coroutine is flagged for
// the next Sweep.
void Scheduler::Resume(Entry& e) {
  e.running = true;
  e.handle.promise().wait = {};
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) e.cancelled = true;
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, Ref<Component>(owner), h});
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  // Read before Resume and Sweep: a routine that finishes in its first step can be erased by the
  // Sweep below.
  RoutineId id = e->id;
  Resume(*e);
  if (!ticking_) Sweep();
  return id;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->cancelled = true;
  if (!ticking_) Sweep();
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->ownerKey == owner) e->cancelled = true;
  if (!ticking_) Sweep();
}

void Scheduler::Sweep() {
  auto dead = [](const std::unique_ptr<Entry>& e) { return e->cancelled && !e->running; };
  for (auto& e : entries_)
    if (dead(e) && e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

void Scheduler::TickRoutines() {
  const Time& t = Engine::Get().time();
  ++ticking_;
  // Routines started during the loop are appended beyond this fixed count. Start and Stop skip
  // Sweep while ticking_ is above zero, so the indexes keep their meaning.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* e = entries_[i].get();
    if (e->cancelled || e->running) continue;
    Component* owner = e->owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      e->cancelled = true;
      continue;
    }
    const RoutineWait& w = e->handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        due = true;
        break;
      case RoutineWait::Kind::Frame:
        // A NextFrame() awaited in frame 10 stores 10, so it comes due in frame 11.
        due = t.frameCount > w.frame;
        break;
      case RoutineWait::Kind::Seconds:
        due = t.time >= w.until - 1e-9;
        break;
      case RoutineWait::Kind::Until:
        due = !w.pred || w.pred();
        break;
    }
    if (due) Resume(*e);
  }
  --ticking_;
  Sweep();
}

void Scheduler::Invoke(Component* owner, const std::string& method, double due) {
  calls_.push_back(Call{nextOrder_++, owner, Ref<Component>(owner), method, due});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string* method) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && (!method || c.method == *method)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& method) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.ownerKey == owner && c.method == method) return true;
  return false;
}

void Scheduler::TickInvokes(double now) {
  // Fire due calls in due-time order; a call made by a firing call waits for a later tick.
  std::vector<Call> due;
  for (auto& c : calls_)
    if (!c.cancelled && c.due <= now + 1e-9) {
      // Calls are copied out and removed before the first one fires, so a method that calls Invoke
      // can grow calls_ without disturbing the loop below.
      due.push_back(c);
      c.cancelled = true;
    }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
  std::stable_sort(due.begin(), due.end(),
                   [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& c : due) {
    if (Component* owner = c.owner.get()) {
      if (!owner->CallMethod(c.method)) log::Warning("Invoke: {0} has no method '{1}'", owner->typeName(), c.method);
    }
  }
}

}  // namespace eng
