/*
 * Registers the scene's developer switches under the field names used to fill them, and decides
 * separately whether the cheat panel shows.
 */
#include "services/dev_setting.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "engine/resources/resources.h"

namespace mf {

MF_REGISTER_COMPONENT(DevSetting, eng::Field("showRewardAds", &DevSetting::showRewardAds),
                      eng::Field("rewardAdsTestMode", &DevSetting::rewardAdsTestMode),
                      eng::Field("isShowAds", &DevSetting::isShowAds));

namespace DevSettings {

namespace {
bool g_forced = false;
}  // namespace

void SetCheatsForced(bool on) { g_forced = on; }

bool CheatsShown() {
  // Tested before the file is touched, so a missing or malformed deployment file cannot overrule
  // the flag.
  if (g_forced) return true;
  auto json = eng::Resources::LoadJson("Settings/deploy", ".json");
  if (!json) return false;
  auto it = json->find("showCheats");
  if (it == json->end()) return false;
  // The type is checked first because get<bool>() throws on a JSON value that is not a boolean,
  // such as 1 or "true".
  if (!it->is_boolean()) {
    eng::log::Error("Settings/deploy.json: field \"showCheats\" must be true or false");
    return false;
  }
  return it->get<bool>();
}

}  // namespace DevSettings

}  // namespace mf
