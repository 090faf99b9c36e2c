// IronManager: the game's gateway to the ad SDK. It initialises the SDK, keeps one
// interstitial loaded, shows an interstitial or a rewarded video when a screen asks, and
// reports the outcome to that screen through its callback. It forwards the app's pause and
// resume to the SDK and reports the four ad steps of the analytics funnel.
//
// Each request replaces the stored callback of its kind, so a result goes to the latest
// caller. The caller's component is held weakly: a notification that arrives after it was
// destroyed calls nothing (a screen that closed never hears of its ad). A request has one
// outcome: a repeated reward or close notification pays or continues only once.
//
// Rewarded video: none available -> callback(true) before ShowRewardedVideo returns;
// earned -> callback(false); failed to show -> callback(false), the reward is granted all
// the same; closed without the reward -> callback(true).
// Interstitial: none ready -> callback() before ShowInterstitial returns; shown and closed
// -> callback(), then the next one loads; failed to show -> nothing (the screen's button
// can be pressed again). Loads happen at start-up and after each closed interstitial only.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace eng::sdk {
struct AdError;
struct AdPlacement;
}  // namespace eng::sdk

namespace mf {

class IronManager : public GSingletonMono<IronManager> {
 public:
  using funcReward = std::function<void(bool _error)>;
  using interAdsCallback = std::function<void()>;

  void ShowRewardedVideo(eng::Component* owner, funcReward onCallback);
  void ShowInterstitial(eng::Component* owner, interAdsCallback callback);
  void LoadInterstitial();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationPause(bool isPaused) override;

  // The SDK's notifications.
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const eng::sdk::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const eng::sdk::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const eng::sdk::AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const eng::sdk::AdError& error);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdClickedEvent(const eng::sdk::AdPlacement& placement);
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const eng::sdk::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();

 private:
  // The stored callback of one request kind and the component that asked.
  template <class F>
  struct Request {
    F callback;
    eng::Ref<eng::Component> owner;
    bool hasOwner = false;
    void Set(eng::Component* who, F fn) {
      callback = std::move(fn);
      owner = who;
      hasOwner = who != nullptr;
    }
    // The callback when it may still be called, taken out so that it runs once.
    F Take() {
      F fn = std::move(callback);
      callback = nullptr;
      if (hasOwner && !owner) return nullptr;
      return fn;
    }
  };

  void Pay(bool error);

  Request<funcReward> m_callbackReward;
  Request<interAdsCallback> _interAdsCallback;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace mf
