#include "services/haptics.h"

#include "data/user_manager.h"
#include "engine/platform/vibration.h"

namespace mf {

namespace {
constexpr int64_t kImpactMs = 10;
}

Haptics::Haptics() : nStrong{30, 50, 70} {}

void Haptics::Impact(int _strong) {
  if (_strong < 0 || _strong > 2) return;  // only the three levels exist
  if (!UserManager::Inst()->AvailableHaptic()) return;
  eng::Vibration::OneShot(kImpactMs, nStrong[_strong], false);
}

void Haptics::OnDrag() { Impact(0); }

const std::vector<int64_t>& Haptics::NotificationPattern(int _type) {
  static const std::vector<int64_t> patterns[] = {{50, 50}, {30, 30}, {50, 10, 30}};
  static const std::vector<int64_t> none;
  return _type >= 0 && _type < 3 ? patterns[_type] : none;
}

void Haptics::Notification(int _type) {
  const std::vector<int64_t>& timings = NotificationPattern(_type);
  if (!timings.empty()) pattern = timings;  // an unknown type keeps the last pattern
  if (!UserManager::Inst()->AvailableHaptic()) return;
  if (pattern.empty()) return;  // no notification has set a pattern yet
  eng::Vibration::Waveform(pattern, {}, -1, false);
}

}  // namespace mf
