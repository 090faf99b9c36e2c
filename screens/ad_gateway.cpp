#include "screens/ad_gateway.h"

#if __has_include("services/iron_manager.h")
#include "engine/sdk/ad_sdk.h"
#include "services/iron_manager.h"
#define MF_HAVE_ADS 1
#endif

namespace mf::ads {

#ifdef MF_HAVE_ADS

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
bool PressClose() {
  eng::sdk::AdSdk* sdk = eng::sdk::AdSdk::Find();
  glm::vec2 a, b;
  if (!sdk || !sdk->CloseButtonScreenRect(a, b)) return false;
  sdk->PressClose();
  return true;
}

#else

// Without the ads service in the build: no video is ever available and no interstitial is
// ready, which the screens handle as a real SDK's empty inventory.
bool RewardedVideoAvailable() { return false; }
void ShowRewardedVideo(eng::Component*, std::function<void(bool)> onResult) {
  if (onResult) onResult(true);
}
void ShowInterstitial(eng::Component*, std::function<void()> onClosed) {
  if (onClosed) onClosed();
}
bool Showing() { return false; }
bool PressClose() { return false; }

#endif

}  // namespace mf::ads
