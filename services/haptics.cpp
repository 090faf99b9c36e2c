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

void Haptics::Notification(int _type) {
  switch (_type) {
    case 0:
      pattern = {50, 50};
      break;
    case 1:
      pattern = {30, 30};
      break;
    case 2:
      pattern = {50, 10, 30};
      break;
    default:
      break;  // keep the last pattern
  }
  if (!UserManager::Inst()->AvailableHaptic()) return;
  if (pattern.empty()) return;  // no notification has set a pattern yet
  eng::Vibration::Waveform(pattern, {}, -1, false);
}

}  // namespace mf
