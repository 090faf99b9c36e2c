// Haptics: the game's vibration requests. Short impacts of three strengths and three
// notification patterns, passed to the platform's vibration layer only while the player
// has vibration switched on (UserManager::AvailableHaptic).
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/singleton.h"

namespace mf {

class Haptics : public GSingletonMono<Haptics> {
 public:
  Haptics();

  // One-shot of 10 ms at the amplitude of level 0, 1 or 2.
  void Impact(int _strong);
  // Waveform of type 0, 1 or 2 (timings alternate pause and vibration, played once).
  void Notification(int _type);
  // The timings of notification type 0, 1 or 2; empty for any other type.
  static const std::vector<int64_t>& NotificationPattern(int _type);
  // Same as Impact(0).
  void OnDrag();

  // Amplitudes of the impact levels 0, 1, 2 (1..255 scale).
  int nStrong[3];
  // Timings in milliseconds of the last notification; empty before the first one.
  std::vector<int64_t> pattern;
};

}  // namespace mf
