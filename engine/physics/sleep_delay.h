// How long a body must rest before it sleeps. Bullet keeps this in one global for every
// world; the engine's world sets its own while it steps and puts the old value back, so a
// Bullet world of someone else's in the same process (a benchmark's) keeps Bullet's.
#pragma once
#include <btBulletDynamicsCommon.h>

namespace eng {

class ScopedSleepDelay {
 public:
  explicit ScopedSleepDelay(float seconds) : old_(gDeactivationTime) { gDeactivationTime = seconds; }
  ~ScopedSleepDelay() { gDeactivationTime = old_; }
  ScopedSleepDelay(const ScopedSleepDelay&) = delete;
  ScopedSleepDelay& operator=(const ScopedSleepDelay&) = delete;

 private:
  float old_;
};

}  // namespace eng
