/*
 * Simulates interstitial and rewarded video ads inside the engine, with timers in place of a
 * network and an overlay in place of a real ad screen. Init and LoadInterstitial make ads
 * available, the Show methods put one on screen, Tick advances the countdowns, and a click on the
 * close button leads to Close. Events are not raised on the spot: Post queues them and Deliver
 * raises them in the input phase. The chosen behaviour decides which steps fail, so that a game's
 * error paths can be exercised.
 */
#include "engine/sdk/ad_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/pointer_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_layer.h"

namespace eng::sdk {

namespace {

// Copied by the AdSdk constructor, so a value set later through SetLaunchBehaviour does not by
// itself reach an AdSdk that already exists.
AdBehaviour g_launchBehaviour = AdBehaviour::Ready;

struct BehaviourName {
  AdBehaviour behaviour;
  const char* name;
};
// Used in both directions, by AdBehaviourName and ParseAdBehaviour, so a new behaviour needs a row
// here to be printed and parsed.
constexpr BehaviourName kBehaviours[] = {{AdBehaviour::Ready, "ready"},
                                         {AdBehaviour::None, "none"},
                                         {AdBehaviour::FailLoad, "fail-load"},
                                         {AdBehaviour::FailShow, "fail-show"},
                                         {AdBehaviour::NoReward, "no-reward"}};

// Error codes as mediation SDKs report them.
const AdError kNotInitialised{508, "the SDK is not initialised"};
const AdError kNoFill{509, "no ads to show"};
const AdError kLoadFailed{520, "load failed: no internet connection (test behaviour fail-load)"};
const AdError kShowFailed{1036, "show failed (test behaviour fail-show)"};
const AdError kNothingLoaded{1023, "no ad is loaded"};

// Accepts exactly nine characters, digits or lower-case a to f; an upper-case letter makes the key
// invalid.
bool IsAppKey(const std::string& key) {
  return key.size() == 9 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Inside(const glm::vec2& p, const glm::vec2& lo, const glm::vec2& hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Splits 0xRRGGBB into channels from 0 to 1. For example, 0x6C4BE0 gives 108/255, 75/255 and
// 224/255.
Color Hex(unsigned rgb, float a = 1.0f) {
  return Color(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, a);
}

// Pixels per unit of the 720x1280 portrait the overlay is laid out on.
float UnitOf(int w, int h) { return std::min(float(w) / 720.0f, float(h) / 1280.0f); }

}  // namespace

const char* AdBehaviourName(AdBehaviour b) {
  for (const BehaviourName& n : kBehaviours)
    if (n.behaviour == b) return n.name;
  return "ready";
}

// The match is exact and case-sensitive. On unknown text `out` keeps its old value, so a caller
// can preset a default.
bool ParseAdBehaviour(std::string_view text, AdBehaviour& out) {
  for (const BehaviourName& n : kBehaviours)
    if (text == n.name) {
      out = n.behaviour;
      return true;
    }
  return false;
}

// Both hooks capture `this`, which is why the destructor has to take them out again. The capture
// is active only while an ad is showing.
AdSdk::AdSdk() : behaviour_(g_launchBehaviour) {
  PointerSystem::Capture capture;
  capture.active = [this] { return IsShowing(); };
  capture.feed = [this](const glm::vec2& at, bool pressed) { OnPointerSample(at, pressed); };
  Engine::Get().System<PointerSystem>().SetCapture(std::move(capture));
  RenderSystem::SetTopLayerSource([this](ScreenLayer& layer, int w, int h) { DrawOverlay(layer, w, h); });
}

AdSdk::~AdSdk() {
  // The pointer system is looked up through Current() and tested, because it may be gone by the
  // time this destructor runs.
  if (PointerSystem* p = PointerSystem::Current()) p->SetCapture({});
  RenderSystem::SetTopLayerSource(nullptr);
}

AdSdk& AdSdk::Get() { return Engine::Get().System<AdSdk>(); }
AdSdk* AdSdk::Find() { return Engine::Get().FindSystem<AdSdk>(); }

void AdSdk::SetLaunchBehaviour(AdBehaviour b) { g_launchBehaviour = b; }
AdBehaviour AdSdk::LaunchBehaviour() { return g_launchBehaviour; }

// ---- SDK operations ----

void AdSdk::ValidateIntegration() {
  log::Info("ads: integration validated: test ad stand-in, behaviour \"{0}\"", AdBehaviourName(behaviour_));
}

bool AdSdk::Init(const std::string& appKey) {
  // A rejected key changes no state and posts no event; the return value is the only sign of it.
  if (!IsAppKey(appKey)) return false;
  appKey_ = appKey;
  initialized_ = true;
  // Only the None behaviour withholds rewarded videos; FailLoad affects interstitials alone.
  // Calling Init again while a video is available posts no second event.
  if (behaviour_ != AdBehaviour::None && !rewardedAvailable_) {
    rewardedAvailable_ = true;
    Post([this] { onRewardedVideoAvailabilityChangedEvent.Raise(true); });
  }
  return true;
}

void AdSdk::LoadInterstitial() {
  if (!initialized_) {
    Post([this] { onInterstitialAdLoadFailedEvent.Raise(kNotInitialised); });
    return;
  }
  // A request is silently ignored while an ad is loading or waiting to be shown. After a failure,
  // or once an ad has been used, a new load may start, even while that ad is still on screen.
  if (interstitial_ == Load::Loading || interstitial_ == Load::Ready) return;
  interstitial_ = Load::Loading;
  interstitialLoadLeft_ = kInterstitialLoadSeconds;
}

bool AdSdk::IsInterstitialReady() const { return initialized_ && interstitial_ == Load::Ready && !IsShowing(); }

bool AdSdk::IsRewardedVideoAvailable() const { return initialized_ && rewardedAvailable_ && !IsShowing(); }

void AdSdk::ShowInterstitial() {
  // This also refuses when another ad is on screen, since IsInterstitialReady includes that test.
  if (!IsInterstitialReady()) {
    Post([this] { onInterstitialAdShowFailedEvent.Raise(kNothingLoaded); });
    return;
  }
  interstitial_ = Load::Idle;  // a shown (or failed) ad is used up; the next one must be loaded
  if (behaviour_ == AdBehaviour::FailShow) {
    Post([this] { onInterstitialAdShowFailedEvent.Raise(kShowFailed); });
    return;
  }
  showing_ = Showing::Interstitial;
  shownFor_ = 0.0f;
  ended_ = false;
  // Press state is cleared so that a press recorded during an earlier ad cannot count as a click
  // on this one.
  held_ = pressOnClose_ = pressOnCard_ = false;
  Post([this] { onInterstitialAdOpenedEvent.Raise(); });
  Post([this] { onInterstitialAdShowSucceededEvent.Raise(); });
}

void AdSdk::ShowRewardedVideo(const std::string& placement) {
  if (!IsRewardedVideoAvailable()) {
    Post([this] { onRewardedVideoAdShowFailedEvent.Raise(kNothingLoaded); });
    return;
  }
  // Showing uses up the video whether or not it succeeds, so the loss of availability is announced
  // before the result.
  rewardedAvailable_ = false;
  Post([this] { onRewardedVideoAvailabilityChangedEvent.Raise(false); });
  placement_ = AdPlacement{};
  placement_.placementName = placement;
  if (behaviour_ == AdBehaviour::FailShow) {
    // A failed show never reaches Close, so the reload timer must be started here or no further
    // video would become available by itself.
    rewardedReloadLeft_ = kRewardedReloadSeconds;
    Post([this] { onRewardedVideoAdShowFailedEvent.Raise(kShowFailed); });
    return;
  }
  showing_ = Showing::Rewarded;
  shownFor_ = 0.0f;
  ended_ = false;
  held_ = pressOnClose_ = pressOnCard_ = false;
  Post([this] { onRewardedVideoAdOpenedEvent.Raise(); });
  Post([this] { onRewardedVideoAdStartedEvent.Raise(); });
}

void AdSdk::OnApplicationPause(bool paused) { paused_ = paused; }

// ---- the frame ----

void AdSdk::InputPhase() {
  // Unscaled time keeps the ad timers going when the game sets its time scale to zero. Tick comes
  // before Deliver, so an event it posts goes out in the same frame.
  Tick(Engine::Get().time().unscaledDeltaTime);
  Deliver();
}

void AdSdk::Post(std::function<void()> notification) { queue_.push_back(std::move(notification)); }

void AdSdk::Deliver() {
  // What a handler causes arrives in a later frame, as from a real SDK.
  std::vector<std::function<void()>> now;
  // Swapping empties queue_ before the handlers run. Anything they post lands in the fresh queue
  // and does not alter the vector being walked.
  now.swap(queue_);
  for (auto& n : now) n();
}

void AdSdk::Tick(float dt) {
  // A pause freezes loading, reloading and the ad countdown, but InputPhase still delivers events
  // that are already queued.
  if (paused_ || dt <= 0.0f) return;
  // The time is subtracted inside the condition, and short-circuiting means this happens only in
  // the Loading state.
  if (interstitial_ == Load::Loading && (interstitialLoadLeft_ -= dt) <= 0.0f) {
    if (behaviour_ == AdBehaviour::None) {
      interstitial_ = Load::Failed;
      Post([this] { onInterstitialAdLoadFailedEvent.Raise(kNoFill); });
    } else if (behaviour_ == AdBehaviour::FailLoad) {
      interstitial_ = Load::Failed;
      Post([this] { onInterstitialAdLoadFailedEvent.Raise(kLoadFailed); });
    } else {
      interstitial_ = Load::Ready;
      Post([this] { onInterstitialAdReadyEvent.Raise(); });
    }
  }
  // A negative value means that no reload is pending. The first test keeps an idle timer from
  // counting, and the reset to -1 makes an expiry fire once.
  if (rewardedReloadLeft_ >= 0.0f && (rewardedReloadLeft_ -= dt) < 0.0f) {
    rewardedReloadLeft_ = -1.0f;
    if (behaviour_ != AdBehaviour::None && !rewardedAvailable_) {
      rewardedAvailable_ = true;
      Post([this] { onRewardedVideoAvailabilityChangedEvent.Raise(true); });
    }
  }
  if (showing_ != Showing::Nothing && !ended_) {
    shownFor_ += dt;
    const float length = showing_ == Showing::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    if (shownFor_ >= length) {
      // Setting ended_ stops this block from running again, so the ended event is posted once per
      // video. The ad stays on screen until Close.
      ended_ = true;
      if (showing_ == Showing::Rewarded) Post([this] { onRewardedVideoAdEndedEvent.Raise(); });
    }
  }
}

void AdSdk::Close() {
  if (showing_ == Showing::Interstitial) {
    Post([this] { onInterstitialAdClosedEvent.Raise(); });
  } else if (showing_ == Showing::Rewarded) {
    if (behaviour_ != AdBehaviour::NoReward) {
      // The placement is captured by value because another show may overwrite placement_ before
      // the event is delivered. The reward is queued ahead of the closed event, so handlers see
      // them in that order.
      AdPlacement earned = placement_;
      Post([this, earned] { onRewardedVideoAdRewardedEvent.Raise(earned); });
    }
    Post([this] { onRewardedVideoAdClosedEvent.Raise(); });
    // The next video starts loading only once this one is closed. Interstitials have no such timer
    // and need a new LoadInterstitial call.
    rewardedReloadLeft_ = kRewardedReloadSeconds;
  }
  showing_ = Showing::Nothing;
  ended_ = false;
  held_ = pressOnClose_ = pressOnCard_ = false;
}

// ---- the overlay ----

float AdSdk::SecondsLeft() const {
  if (showing_ == Showing::Nothing || ended_) return 0.0f;
  const float length = showing_ == Showing::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  return std::max(0.0f, length - shownFor_);
}

bool AdSdk::CloseButtonScreenRect(glm::vec2& min, glm::vec2& max) const {
  // Before the countdown ends there is no button, and min and max are left untouched.
  if (showing_ == Showing::Nothing || !ended_) return false;
  const int w = Screen::width(), h = Screen::height();
  // Sizes are in layout units scaled to the screen, with y growing upwards. At 720x1280 the unit
  // is 1 and the button spans (600, 1160) to (684, 1244); at 1080x1920 the unit is 1.5 and its
  // side is 126 pixels.
  const float u = UnitOf(w, h), size = 84.0f * u, margin = 36.0f * u;
  max = glm::vec2(float(w) - margin, float(h) - margin);
  min = max - glm::vec2(size);
  return true;
}

bool AdSdk::CardScreenRect(glm::vec2& min, glm::vec2& max) const {
  const int w = Screen::width(), h = Screen::height();
  const float u = UnitOf(w, h);
  // The card sits 40 units above the middle. At 720x1280 it spans (50, 450) to (670, 910).
  const glm::vec2 centre(0.5f * float(w), 0.5f * float(h) + 40.0f * u), half(310.0f * u, 230.0f * u);
  min = centre - half;
  max = centre + half;
  return true;
}

// Feeds a press and a release at the button's centre through Input instead of calling Close
// directly. It does nothing while the button is hidden.
void AdSdk::PressClose() {
  glm::vec2 lo(0.0f), hi(0.0f);
  if (!CloseButtonScreenRect(lo, hi)) return;
  const glm::vec2 centre = 0.5f * (lo + hi);
  Input::FeedPointer(centre, true);
  Input::FeedPointer(centre, false);
}

void AdSdk::OnPointerSample(const glm::vec2& at, bool pressed) {
  glm::vec2 closeLo(0.0f), closeHi(0.0f), cardLo(0.0f), cardHi(0.0f);
  const bool closeShown = CloseButtonScreenRect(closeLo, closeHi);
  CardScreenRect(cardLo, cardHi);
  // Where a press began is recorded only on the change from up to down; dragging onto a target
  // later does not arm it. A press made before the close button appears therefore cannot close the
  // ad when released.
  if (pressed && !held_) {
    held_ = true;
    pressOnClose_ = closeShown && Inside(at, closeLo, closeHi);
    pressOnCard_ = Inside(at, cardLo, cardHi);
  } else if (!pressed && held_) {
    held_ = false;
    // A click needs press and release inside the same rectangle. The close button is tested first,
    // and a release elsewhere only clears the flags.
    if (pressOnClose_ && closeShown && Inside(at, closeLo, closeHi)) {
      Close();
    } else if (pressOnCard_ && Inside(at, cardLo, cardHi)) {
      if (showing_ == Showing::Interstitial) Post([this] { onInterstitialAdClickedEvent.Raise(); });
      if (showing_ == Showing::Rewarded) {
        AdPlacement clicked = placement_;
        Post([this, clicked] { onRewardedVideoAdClickedEvent.Raise(clicked); });
      }
    }
    pressOnClose_ = pressOnCard_ = false;
  }
}

void AdSdk::DrawOverlay(ScreenLayer& layer, int w, int h) const {
  if (showing_ == Showing::Nothing) return;
  const bool rewarded = showing_ == Showing::Rewarded;
  const float u = UnitOf(w, h);
  const Color accent = rewarded ? Hex(0x6C4BE0) : Hex(0x138A72);
  const Color accentLight = rewarded ? Hex(0xA48BFF) : Hex(0x4FD1B0);
  const Color text = Hex(0xFFFFFF), soft = Hex(0xB9C2D3);

  // The ad covers the whole game, as a real ad's own screen does.
  layer.shapes.push_back({glm::vec2(0.0f), glm::vec2(float(w), float(h)), 0.0f, Hex(0x10141C)});

  // The card: a coloured "video" panel, the kind of ad, the progress of the countdown.
  glm::vec2 lo(0.0f), hi(0.0f);
  CardScreenRect(lo, hi);
  layer.shapes.push_back({lo, hi, 36.0f * u, Hex(0x222A39)});
  // The panel is inset by 24 units and is 250 tall. At 720x1280 it spans (74, 636) to (646, 886).
  const glm::vec2 panelLo(lo.x + 24.0f * u, hi.y - 24.0f * u - 250.0f * u), panelHi(hi.x - 24.0f * u, hi.y - 24.0f * u);
  layer.shapes.push_back({panelLo, panelHi, 24.0f * u, accent});
  layer.texts.push_back({"Test ad", 0.5f * (panelLo + panelHi) + glm::vec2(0.0f, 18.0f * u), 96.0f * u, text});
  layer.texts.push_back({rewarded ? "Rewarded video" : "Interstitial",
                         glm::vec2(0.5f * (panelLo.x + panelHi.x), panelLo.y + 52.0f * u), 36.0f * u,
                         Color(1.0f, 1.0f, 1.0f, 0.85f)});

  const float length = rewarded ? kRewardedSeconds : kInterstitialSeconds;
  const float done = ended_ ? 1.0f : std::clamp(shownFor_ / length, 0.0f, 1.0f);
  const float barY = lo.y + 118.0f * u, barHalf = 8.0f * u;
  const glm::vec2 barLo(lo.x + 48.0f * u, barY - barHalf), barHi(hi.x - 48.0f * u, barY + barHalf);
  layer.shapes.push_back({barLo, barHi, barHalf, Hex(0x3A4458)});
  // The fill is never narrower than the bar's height, so its ends keep their shape. With a unit of
  // 1 the bar is 524 wide: half done fills 262, while 1% would be about 5 and is widened to 16.
  if (done > 0.0f)
    layer.shapes.push_back({barLo, glm::vec2(barLo.x + std::max(2.0f * barHalf, done * (barHi.x - barLo.x)), barHi.y),
                            barHalf, accentLight});

  // Rounding up keeps the number at 1 or more until the ad ends: 2.1 seconds left shows as 3, and
  // 0.2 as 1.
  const int secondsLeft = int(std::ceil(SecondsLeft()));
  // The final text follows the behaviour, so NoReward never claims a reward. The reward event
  // itself waits for Close.
  std::string status;
  if (!ended_)
    status = rewarded ? Format("Reward in {0} s", secondsLeft) : Format("Close in {0} s", secondsLeft);
  else
    status = rewarded && behaviour_ != AdBehaviour::NoReward ? "Reward earned" : "Ad finished";
  layer.texts.push_back({status, glm::vec2(0.5f * (lo.x + hi.x), lo.y + 62.0f * u), 40.0f * u, soft});
  layer.texts.push_back({"A test ad of the ad stand-in; no real ad was requested.",
                         glm::vec2(0.5f * float(w), lo.y - 56.0f * u), 24.0f * u, Hex(0x6F7A8E)});

  // The "Ad" tag at the top left, the countdown or the close button at the top right.
  const float margin = 36.0f * u, button = 84.0f * u;
  const float rowY = float(h) - margin - 0.5f * button;
  layer.shapes.push_back(
      {glm::vec2(margin, rowY - 22.0f * u), glm::vec2(margin + 76.0f * u, rowY + 22.0f * u), 22.0f * u, Hex(0xF5C542)});
  layer.texts.push_back({"Ad", glm::vec2(margin + 38.0f * u, rowY), 30.0f * u, Hex(0x1B1F27)});
  // These corners repeat the 84 and 36 units of CloseButtonScreenRect. Change both together, or
  // the drawn button and the area that reacts to a press will drift apart.
  const glm::vec2 buttonHi(float(w) - margin, float(h) - margin), buttonLo = buttonHi - glm::vec2(button);
  const glm::vec2 buttonMid = 0.5f * (buttonLo + buttonHi);
  if (ended_) {
    layer.shapes.push_back({buttonLo, buttonHi, 0.5f * button, Hex(0xFFFFFF)});
    layer.texts.push_back({"\xC3\x97", buttonMid + glm::vec2(0.0f, 2.0f * u), 72.0f * u, Hex(0x1B1F27)});
  } else {
    layer.shapes.push_back({buttonLo, buttonHi, 0.5f * button, Hex(0x2E3646)});
    layer.texts.push_back({Format("{0}", secondsLeft), buttonMid, 40.0f * u, text});
  }
}

}  // namespace eng::sdk
