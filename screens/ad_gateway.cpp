/*
 * Gives the screens plain functions for ads: requests go through IronManager, while availability,
 * visibility and the close button are asked of AdSdk directly.
 */
#include "screens/ad_gateway.h"

#include "engine/sdk/ad_sdk.h"
#include "services/iron_manager.h"

namespace mf::ads {

bool RewardedVideoAvailable() { return eng::sdk::AdSdk::Get().IsRewardedVideoAvailable(); }

void ShowRewardedVideo(eng::Component* owner, std::function<void(bool)> onResult) {
  IronManager::Inst()->ShowRewardedVideo(owner, std::move(onResult));
}

void ShowInterstitial(eng::Component* owner, std::function<void()> onClosed) {
  IronManager::Inst()->ShowInterstitial(owner, std::move(onClosed));
}

bool Showing() {
  eng::sdk::AdSdk* sdk = eng::sdk::AdSdk::Find();
  return sdk && sdk->IsShowing();
}

// The rectangle itself is discarded; only the call's success matters, as it tells whether a button
// can be pressed.
bool PressClose() {
  eng::sdk::AdSdk* sdk = eng::sdk::AdSdk::Find();
  glm::vec2 a, b;
  if (!sdk || !sdk->CloseButtonScreenRect(a, b)) return false;
  sdk->PressClose();
  return true;
}

}  // namespace mf::ads
