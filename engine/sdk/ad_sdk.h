// Stand-in for the ad mediation SDK: test interstitials and rewarded videos.
//
// A shown ad is the stand-in's own full-screen overlay (as a real SDK shows its own
// activity): "Test ad", a countdown, and a close button once the countdown is over. It is
// drawn on top of everything and takes every pointer sample while it is on screen; the
// game under it sees no press, drag or release.
//
// Notifications are raised in a real SDK's order and always on the main thread, from the
// engine frame (the stand-in's input phase), never from inside the call that caused them:
//   interstitial    opened, show succeeded, ... closed          (or show failed)
//   rewarded video  opened, started, ended, rewarded, closed    (or show failed)
// A tap on the ad itself (not on the close button) raises the "clicked" notification.
//
// Behaviour (--ads, default ready):
//   ready      interstitials load after kInterstitialLoadSeconds; videos are available
//   none       no inventory: no video is ever available, every interstitial load ends in "no fill"
//   fail-load  interstitial loads fail with a network error (videos still play)
//   fail-show  ads report ready, but showing one fails (and uses it up)
//   no-reward  videos play and close without the rewarded notification
//
// Timers run on unscaled time and stop while the app is paused. Nothing is available
// before Init with a well-formed application key. One stand-in per engine (it resets with
// the engine); the behaviour chosen at launch carries over to every engine made later.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"

namespace eng {
struct ScreenLayer;
}

namespace eng::sdk {

enum class AdBehaviour { Ready, None, FailLoad, FailShow, NoReward };

// "ready", "none", "fail-load", "fail-show", "no-reward".
const char* AdBehaviourName(AdBehaviour b);
bool ParseAdBehaviour(std::string_view text, AdBehaviour& out);

struct AdError {
  int code = 0;
  std::string description;
};

struct AdPlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;
};

// A notification the game subscribes handlers to (several may listen).
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_.emplace_back(++nextId_, std::move(h));
    return nextId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  // Handlers may add or remove handlers while it runs; the list is taken first.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy) h(args...);
  }
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 0;
};

class AdSdk : public EngineSystem {
 public:
  static constexpr float kInterstitialLoadSeconds = 1.0f;
  static constexpr float kRewardedReloadSeconds = 1.0f;
  static constexpr float kInterstitialSeconds = 3.0f;  // countdown before the close button
  static constexpr float kRewardedSeconds = 5.0f;

  AdSdk();
  ~AdSdk() override;
  // The running engine's stand-in, made on first use.
  static AdSdk& Get();
  // The running engine's stand-in when one has been made, else nullptr.
  static AdSdk* Find();

  // The behaviour new stand-ins start with (the --ads flag).
  static void SetLaunchBehaviour(AdBehaviour b);
  static AdBehaviour LaunchBehaviour();
  void SetBehaviour(AdBehaviour b) { behaviour_ = b; }
  AdBehaviour behaviour() const { return behaviour_; }

  // ---- SDK operations ----
  // Writes one line about the integration to the debug log.
  void ValidateIntegration();
  // False when the key is not 9 lowercase hexadecimal characters: the SDK stays off and
  // serves nothing. The key is kept in memory only and never logged.
  bool Init(const std::string& appKey);
  bool initialized() const { return initialized_; }
  void LoadInterstitial();
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(const std::string& placement = "DefaultRewardedVideo");
  // The app went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);
  bool paused() const { return paused_; }

  // ---- the overlay ----
  // An ad overlay is on screen and takes all pointer input.
  bool IsShowing() const { return showing_ != Showing::Nothing; }
  bool IsShowingRewardedVideo() const { return showing_ == Showing::Rewarded; }
  // Seconds left before the close button appears (0 once it is shown or when no ad is).
  float SecondsLeft() const;
  // The close button's screen rectangle (pixels, origin bottom left); false while it is
  // not shown (no ad, or the countdown still runs).
  bool CloseButtonScreenRect(glm::vec2& min, glm::vec2& max) const;
  // Presses and releases the close button through the pointer, as a finger would; the ad
  // closes in the next input phase. Nothing when the close button is not shown.
  void PressClose();
  // Draws the overlay into `layer` for a screen of w x h pixels (nothing when no ad shows).
  void DrawOverlay(ScreenLayer& layer, int w, int h) const;

  // ---- notifications ----
  AdEvent<> onInterstitialAdReadyEvent;
  AdEvent<const AdError&> onInterstitialAdLoadFailedEvent;
  AdEvent<> onInterstitialAdOpenedEvent;
  AdEvent<> onInterstitialAdShowSucceededEvent;
  AdEvent<const AdError&> onInterstitialAdShowFailedEvent;
  AdEvent<> onInterstitialAdClickedEvent;
  AdEvent<> onInterstitialAdClosedEvent;
  AdEvent<bool> onRewardedVideoAvailabilityChangedEvent;
  AdEvent<> onRewardedVideoAdOpenedEvent;
  AdEvent<> onRewardedVideoAdStartedEvent;
  AdEvent<> onRewardedVideoAdEndedEvent;
  AdEvent<const AdPlacement&> onRewardedVideoAdRewardedEvent;
  AdEvent<const AdError&> onRewardedVideoAdShowFailedEvent;
  AdEvent<> onRewardedVideoAdClosedEvent;
  AdEvent<const AdPlacement&> onRewardedVideoAdClickedEvent;
  // Banners are never requested; the notifications exist for completeness.
  AdEvent<> onBannerAdLoadedEvent;
  AdEvent<const AdError&> onBannerAdLoadFailedEvent;
  AdEvent<> onBannerAdClickedEvent;
  AdEvent<> onBannerAdScreenPresentedEvent;
  AdEvent<> onBannerAdScreenDismissedEvent;
  AdEvent<> onBannerAdLeftApplicationEvent;

  // Advances the timers and delivers the queued notifications.
  void InputPhase() override;

 private:
  enum class Showing { Nothing, Interstitial, Rewarded };
  enum class Load { Idle, Loading, Ready, Failed };

  void Post(std::function<void()> notification);
  void Deliver();
  void Tick(float dt);
  // A pointer sample while the overlay is up.
  void OnPointerSample(const glm::vec2& at, bool pressed);
  void Close();
  bool CardScreenRect(glm::vec2& min, glm::vec2& max) const;

  AdBehaviour behaviour_;
  bool initialized_ = false;
  std::string appKey_;
  bool paused_ = false;

  Load interstitial_ = Load::Idle;
  float interstitialLoadLeft_ = 0.0f;
  bool rewardedAvailable_ = false;
  float rewardedReloadLeft_ = -1.0f;  // < 0: no reload pending

  Showing showing_ = Showing::Nothing;
  float shownFor_ = 0.0f;  // seconds the current ad has been on screen
  bool ended_ = false;     // the countdown is over; the close button shows
  AdPlacement placement_;
  bool pressOnClose_ = false, pressOnCard_ = false, held_ = false;

  std::vector<std::function<void()>> queue_;
};

}  // namespace eng::sdk
