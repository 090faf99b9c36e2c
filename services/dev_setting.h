// DevSetting: three developer switches set in the scene (reward ads shown, reward ads in
// test mode, ads shown at all). Nothing reads them yet; they sit where the ad code will look.
//
// Whether the testers' cheat panel shows is a separate developer setting: on when the game
// runs with --cheats, or when "Settings/deploy.json" holds "showCheats": true.
#pragma once
#include "engine/core/component.h"

namespace mf {

class DevSetting : public eng::Component {
 public:
  bool showRewardAds = false;
  bool rewardAdsTestMode = false;
  bool isShowAds = false;
};

namespace DevSettings {

// --cheats: shows the panel whatever the deployment file says.
void SetCheatsForced(bool on);
// The --cheats flag, else the deployment file's "showCheats" (false when absent; a value
// that is not true or false is reported once, naming the file and the field).
bool CheatsShown();

}  // namespace DevSettings

}  // namespace mf
