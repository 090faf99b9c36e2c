// The engine's table of running routines and pending delayed calls (internal to the engine).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace eng {

class Component;
using RoutineId = unsigned long long;

class Scheduler {
 public:
  ~Scheduler();
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait is over; started-this-phase routines wait for the next.
  void TickRoutines();

  void Invoke(Component* owner, const std::string& method, double due);
  void CancelInvoke(const Component* owner, const std::string* method);
  bool IsInvoking(const Component* owner, const std::string& method) const;
  void TickInvokes(double now);

  void Clear();
  size_t runningCount() const;

 private:
  struct Entry {
    RoutineId id;
    const Component* ownerKey;
    Ref<Component> owner;
    Routine::Handle handle;
    bool running = false;
    bool cancelled = false;
  };
  struct Call {
    unsigned long long order;
    const Component* ownerKey;
    Ref<Component> owner;
    std::string method;
    double due;
    bool cancelled = false;
  };
  void Resume(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Call> calls_;
  RoutineId nextId_ = 1;
  unsigned long long nextOrder_ = 1;
  int ticking_ = 0;
};

}  // namespace eng
