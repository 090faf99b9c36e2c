/*
 * Shows rewarded videos and interstitials through AdSdk and tells the requesting component how the
 * request ended. A show call stores the callback, then either answers at once because no ad is
 * ready or starts the ad and leaves the answer to the SDK's events. OnEnable subscribes to those
 * events and OnDisable unsubscribes. Each ad kind has one callback slot, which is emptied as it is
 * used, so a request is answered at most once. A rewarded callback receives an error flag, where
 * false means the reward is granted.
 */
#include "services/iron_manager.h"

#include "engine/core/log.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/deploy_settings.h"
#include "services/analytics.h"

namespace mf {

namespace {
using eng::sdk::AdSdk;
}

void IronManager::Start() {
  AdSdk& sdk = AdSdk::Get();
  sdk.ValidateIntegration();
  // A missing key is not treated as an error: Init is skipped without a message. Only a key that
  // is present but refused gets logged.
  if (auto key = eng::sdk::DeploySettings::Get("adsAppKey")) {
    if (!sdk.Init(*key))
      eng::log::Error("{0}: field \"adsAppKey\" is not 9 lowercase hexadecimal characters; no ads will show",
                      eng::sdk::DeploySettings::kFile);
  }
  // Requests the first interstitial ahead of time; later loads are requested when an interstitial
  // closes.
  LoadInterstitial();
}

void IronManager::LoadInterstitial() { AdSdk::Get().LoadInterstitial(); }

void IronManager::ShowRewardedVideo(eng::Component* owner, funcReward onCallback) {
  // Stored before the availability check, because Pay(true) below and the later SDK events both
  // fetch the callback from this slot.
  m_callbackReward.Set(owner, std::move(onCallback));
  AdSdk& sdk = AdSdk::Get();
  if (!sdk.IsRewardedVideoAvailable()) {
    // The caller hears the error before ShowRewardedVideo returns, so it must have its own state
    // ready before making the request.
    Pay(true);
    return;
  }
  // Reported only once a video is known to be available. Whether it really started is a separate
  // step, reported by RewardedVideoAdStartedEvent.
  FirebaseManager::Inst()->OnSendEventAds("af_rewarded_api_called");
  sdk.ShowRewardedVideo();
}

void IronManager::ShowInterstitial(eng::Component* owner, interAdsCallback callback) {
  _interAdsCallback.Set(owner, std::move(callback));
  AdSdk& sdk = AdSdk::Get();
  if (!sdk.IsInterstitialReady()) {
    // With no interstitial ready the callback runs at once, inside this call, so the caller
    // carries on just as it would after a closed ad.
    if (auto fn = _interAdsCallback.Take()) fn();
    return;
  }
  FirebaseManager::Inst()->OnSendEventAds("af_inters_api_called");
  sdk.ShowInterstitial();
}

void IronManager::Pay(bool error) {
  // The first event to get here decides the outcome, since later ones find the slot empty. Taking
  // the callback out before running it also means that a new request made from inside the callback
  // keeps its own entry.
  if (auto fn = m_callbackReward.Take()) fn(error);
}

void IronManager::OnApplicationPause(bool isPaused) { AdSdk::Get().OnApplicationPause(isPaused); }

// ---- subscription ----

void IronManager::OnEnable() {
  AdSdk& sdk = AdSdk::Get();
  // Adds a handler and keeps the matching removal for OnDisable. The generic parameters let one
  // helper serve events with different arguments.
  auto on = [this](auto& event, auto handler) {
    int id = event.Add(handler);
    // The id is copied, but the event is held by reference and belongs to the SDK object, so this
    // removal may run only while that object exists.
    unsubscribe_.push_back([&event, id] { event.Remove(id); });
  };
  using eng::sdk::AdError;
  using eng::sdk::AdPlacement;
  // The handlers capture this manager by pointer, so they must be removed before it is destroyed.
  on(sdk.onInterstitialAdReadyEvent, [this] { InterstitialAdReadyEvent(); });
  on(sdk.onInterstitialAdLoadFailedEvent, [this](const AdError& e) { InterstitialAdLoadFailedEvent(e); });
  on(sdk.onInterstitialAdShowSucceededEvent, [this] { InterstitialAdShowSucceededEvent(); });
  on(sdk.onInterstitialAdShowFailedEvent, [this](const AdError& e) { InterstitialAdShowFailedEvent(e); });
  on(sdk.onInterstitialAdClickedEvent, [this] { InterstitialAdClickedEvent(); });
  on(sdk.onInterstitialAdOpenedEvent, [this] { InterstitialAdOpenedEvent(); });
  on(sdk.onInterstitialAdClosedEvent, [this] { InterstitialAdClosedEvent(); });
  on(sdk.onRewardedVideoAvailabilityChangedEvent, [this](bool can) { RewardedVideoAvailabilityChangedEvent(can); });
  on(sdk.onRewardedVideoAdOpenedEvent, [this] { RewardedVideoAdOpenedEvent(); });
  on(sdk.onRewardedVideoAdStartedEvent, [this] { RewardedVideoAdStartedEvent(); });
  on(sdk.onRewardedVideoAdEndedEvent, [this] { RewardedVideoAdEndedEvent(); });
  on(sdk.onRewardedVideoAdRewardedEvent, [this](const AdPlacement& p) { RewardedVideoAdRewardedEvent(p); });
  on(sdk.onRewardedVideoAdShowFailedEvent, [this](const AdError& e) { RewardedVideoAdShowFailedEvent(e); });
  on(sdk.onRewardedVideoAdClosedEvent, [this] { RewardedVideoAdClosedEvent(); });
  on(sdk.onRewardedVideoAdClickedEvent, [this](const AdPlacement& p) { RewardedVideoAdClickedEvent(p); });
  on(sdk.onBannerAdLoadedEvent, [this] { BannerAdLoadedEvent(); });
  on(sdk.onBannerAdLoadFailedEvent, [this](const AdError& e) { BannerAdLoadFailedEvent(e); });
  on(sdk.onBannerAdClickedEvent, [this] { BannerAdClickedEvent(); });
  on(sdk.onBannerAdScreenPresentedEvent, [this] { BannerAdScreenPresentedEvent(); });
  on(sdk.onBannerAdScreenDismissedEvent, [this] { BannerAdScreenDismissedEvent(); });
  on(sdk.onBannerAdLeftApplicationEvent, [this] { BannerAdLeftApplicationEvent(); });
}

void IronManager::OnDisable() {
  // Only while the stand-in still exists: at engine reset it may be gone already.
  if (AdSdk::Find())
    for (auto& off : unsubscribe_) off();
  // Emptied whether or not the removals ran, so the next OnEnable starts a fresh list and no stale
  // removal runs later.
  unsubscribe_.clear();
}

// ---- notifications ----

void IronManager::InterstitialAdReadyEvent() {}
// No retry: the next load comes after the next closed interstitial.
void IronManager::InterstitialAdLoadFailedEvent(const eng::sdk::AdError&) {}
// Reported from the SDK's event rather than from the show request, so an interstitial that failed
// to show is not counted as displayed.
void IronManager::InterstitialAdShowSucceededEvent() { FirebaseManager::Inst()->OnSendEventAds("af_inters_displayed"); }
// The screen stays as it is; its button can be pressed again.
void IronManager::InterstitialAdShowFailedEvent(const eng::sdk::AdError&) {}
void IronManager::InterstitialAdClickedEvent() {}
void IronManager::InterstitialAdOpenedEvent() {}

void IronManager::InterstitialAdClosedEvent() {
  // The waiting caller continues first; only then is the next interstitial requested, so that it
  // can load before it is needed.
  if (auto fn = _interAdsCallback.Take()) fn();
  LoadInterstitial();
}

void IronManager::RewardedVideoAvailabilityChangedEvent(bool) {}
void IronManager::RewardedVideoAdOpenedEvent() {}
void IronManager::RewardedVideoAdStartedEvent() { FirebaseManager::Inst()->OnSendEventAds("af_rewarded_ad_displayed"); }
void IronManager::RewardedVideoAdEndedEvent() {}
// The placement is ignored: the callback learns only that the reward was earned, and what to grant
// is left to the caller.
void IronManager::RewardedVideoAdRewardedEvent(const eng::sdk::AdPlacement&) { Pay(false); }
// A video that could not be shown still grants its reward.
void IronManager::RewardedVideoAdShowFailedEvent(const eng::sdk::AdError&) { Pay(false); }
// Closed before the reward came: the caller hears the error, as when no video was there, so
// a screen that already acted on the request (the skip removed its level) can move on.
// A reward notified before the close has already paid, and Take() leaves nothing to call.
void IronManager::RewardedVideoAdClosedEvent() { Pay(true); }
void IronManager::RewardedVideoAdClickedEvent(const eng::sdk::AdPlacement&) {}
void IronManager::BannerAdLoadedEvent() {}
void IronManager::BannerAdLoadFailedEvent(const eng::sdk::AdError&) {}
void IronManager::BannerAdClickedEvent() {}
void IronManager::BannerAdScreenPresentedEvent() {}
void IronManager::BannerAdScreenDismissedEvent() {}
void IronManager::BannerAdLeftApplicationEvent() {}

}  // namespace mf
