// How the screens reach the ads: the rewarded-video availability query, the two requests
// through IronManager, and whether an ad is on screen (autoplay waits for it to close).
#pragma once
#include <functional>

namespace eng {
class Component;
}

namespace mf::ads {

bool RewardedVideoAvailable();
void ShowRewardedVideo(eng::Component* owner, std::function<void(bool error)> onResult);
void ShowInterstitial(eng::Component* owner, std::function<void()> onClosed);
// An ad covers the screen and takes the pointer.
bool Showing();
// Presses the ad's close button through the pointer once it shows; false while it does not.
bool PressClose();

}  // namespace mf::ads
