// The ads wrapper over the test-ad stand-in, driven through real engine frames: what a
// screen's callback hears in each --ads behaviour, the order of the SDK's notifications,
// the four ad funnel events, the weakly held caller, one payment per request, the app's
// pause and resume, the application key, and the overlay taking the pointer from the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_system.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/deploy_settings.h"
#include "engine/sdk/event_log.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"
#include "services/iron_manager.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/store_fixture.h"

namespace mf::test {
namespace {

using eng::sdk::AdBehaviour;
using eng::sdk::AdSdk;

// Every notification the stand-in raises, by name, in order.
struct NotificationLog {
  // Grows until Take empties it. Loaded reads it too, so a Take also makes the fixture forget that
  // an interstitial has loaded.
  std::vector<std::string> names;
  void Listen(AdSdk& sdk) {
    // The handler accepts whatever arguments an event carries and keeps only the name. It captures
    // this log, which must therefore stay alive and in place while the SDK can still raise events.
    auto add = [this](auto& event, const char* name) { event.Add([this, name](auto&&...) { names.push_back(name); }); };
    add(sdk.onInterstitialAdReadyEvent, "interstitial ready");
    add(sdk.onInterstitialAdLoadFailedEvent, "interstitial load failed");
    add(sdk.onInterstitialAdOpenedEvent, "interstitial opened");
    add(sdk.onInterstitialAdShowSucceededEvent, "interstitial show succeeded");
    add(sdk.onInterstitialAdShowFailedEvent, "interstitial show failed");
    add(sdk.onInterstitialAdClickedEvent, "interstitial clicked");
    add(sdk.onInterstitialAdClosedEvent, "interstitial closed");
    add(sdk.onRewardedVideoAvailabilityChangedEvent, "video availability");
    add(sdk.onRewardedVideoAdOpenedEvent, "video opened");
    add(sdk.onRewardedVideoAdStartedEvent, "video started");
    add(sdk.onRewardedVideoAdEndedEvent, "video ended");
    add(sdk.onRewardedVideoAdRewardedEvent, "video rewarded");
    add(sdk.onRewardedVideoAdShowFailedEvent, "video show failed");
    add(sdk.onRewardedVideoAdClosedEvent, "video closed");
    add(sdk.onRewardedVideoAdClickedEvent, "video clicked");
  }
  // The names since the last call that begin with `kind` ("video", "interstitial").
  std::vector<std::string> Take(const std::string& kind = "") {
    // Searching backwards from position 0 is a prefix test, and an empty kind matches every name.
    // The whole list is cleared, not just the matches: with "interstitial ready" and "video
    // opened" stored, Take("video") returns the second and drops both.
    std::vector<std::string> out;
    for (const std::string& n : names)
      if (n.rfind(kind, 0) == 0) out.push_back(n);
    names.clear();
    return out;
  }
};

class AdsTest : public StoreTest {
 protected:
  AdsTest() : StoreTest("ads") {}
  void SetUp() override {
    StoreTest::SetUp();
    // Chosen after the base set-up and before the wrapper starts, because the application key is
    // read from these assets. A test may still replace them before it calls StartAds.
    eng::Resources::SetAssetsDir(DefaultAssets());
  }
  void TearDown() override {
    eng::Application::Reset();
    StoreTest::TearDown();
  }
  // The wrapper up and its SDK initialised (its Start runs in the first frame).
  IronManager* StartAds(AdBehaviour behaviour) {
    // Behaviour and listener are in place before the wrapper exists, so its first load already
    // follows the behaviour and no early notification is missed.
    AdSdk::Get().SetBehaviour(behaviour);
    notifications.Listen(AdSdk::Get());
    IronManager* ads = IronManager::Inst();
    Frames(2);  // its Start initialises the SDK; the first notifications arrive
    return ads;
  }
  AdSdk& Sdk() { return AdSdk::Get(); }
  bool WaitForInterstitialLoad() {
    // True once a load has settled, whether it succeeded or failed, and no overlay is up. It looks
    // for a stored notification, so a load that finished while a video was playing counts, but one
    // already removed by Take does not.
    return RunUntil([&] { return notifications.names.size() > 0 && !Sdk().IsShowing() && Loaded(); }, 3.0f);
  }
  bool Loaded() {
    for (const std::string& n : notifications.names)
      if (n == "interstitial ready" || n == "interstitial load failed") return true;
    return false;
  }
  // Waits out the countdown and presses the close button.
  bool WatchAndClose() {
    // The corners are not used here; the call is a test of whether the close button is up, which
    // it is not during the countdown. The ten seconds are a limit for a countdown that never ends.
    glm::vec2 lo, hi;
    if (!RunUntil([&] { return Sdk().CloseButtonScreenRect(lo, hi); }, 10.0f)) return false;
    Sdk().PressClose();
    // The notifications of the close arrive in later frames, so callbacks have run by the time
    // this returns.
    Frames(2);
    return !Sdk().IsShowing();
  }
  // The ad funnel events that reached the event analytics service, in order.
  std::vector<std::string> FunnelEvents() const {
    std::vector<std::string> out;
    for (auto& e : eng::sdk::EventLog::ReadAll(dataDir))
      if (e.sdk == "analytics" && e.name.rfind("af_", 0) == 0) out.push_back(e.name);
    return out;
  }
  int LogCount(const std::string& part) const {
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (auto& l : logLines) n += l.find(part) != std::string::npos;
    return n;
  }

  NotificationLog notifications;
};

// ---- notification order ----

TEST_F(AdsTest, ARewardedVideoRaisesOpenedStartedEndedRewardedClosedFromLaterFrames) {
  IronManager* ads = StartAds(AdBehaviour::Ready);
  // Drops what the start raised, so the lists below begin with the show.
  notifications.Take();
  std::vector<bool> heard;
  // A null owner means there is no caller whose life must be watched. The callback's flag is true
  // when there is no reward and false when it is granted.
  ads->ShowRewardedVideo(nullptr, [&](bool error) { heard.push_back(error); });
  EXPECT_TRUE(notifications.names.empty()) << "nothing is raised inside the call that shows the ad";
  EXPECT_TRUE(Sdk().IsShowing());
  Frames(1);
  // Availability changes first, because showing the video uses it up.
  EXPECT_EQ(notifications.Take("video"),
            (std::vector<std::string>{"video availability", "video opened", "video started"}));
  Frames(60);
  EXPECT_TRUE(notifications.Take("video").empty()) << "the video is still playing";
  glm::vec2 lo, hi;
  EXPECT_FALSE(Sdk().CloseButtonScreenRect(lo, hi)) << "no close button before the countdown ends";
  ASSERT_TRUE(RunUntil([&] { return Sdk().CloseButtonScreenRect(lo, hi); }, AdSdk::kRewardedSeconds + 0.5f));
  // The end of the video is notified a frame after the button comes up.
  Frames(1);
  EXPECT_EQ(notifications.Take("video"), (std::vector<std::string>{"video ended"}));
  EXPECT_TRUE(heard.empty()) << "the reward comes with the close";
  Sdk().PressClose();
  Frames(1);
  // The reward is raised before the close, and the callback runs once for the pair: the close that
  // follows must not report an error on top.
  EXPECT_EQ(notifications.Take("video"), (std::vector<std::string>{"video rewarded", "video closed"}));
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(Sdk().IsShowing());
  EXPECT_FALSE(Sdk().IsRewardedVideoAvailable()) << "the next video is still loading";
  EXPECT_TRUE(RunUntil([&] { return Sdk().IsRewardedVideoAvailable(); }, AdSdk::kRewardedReloadSeconds + 0.5f));
}

TEST_F(AdsTest, AnInterstitialRaisesOpenedShowSucceededClosedAndTheNextOneLoads) {
  IronManager* ads = StartAds(AdBehaviour::Ready);
  EXPECT_FALSE(Sdk().IsInterstitialReady()) << "interstitials take a moment to load";
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(); }, AdSdk::kInterstitialLoadSeconds + 0.5f));
  // Lets the ready notification arrive before the list is emptied, so that it cannot turn up in
  // the next check.
  Frames(1);
  notifications.Take();
  int calls = 0;
  ads->ShowInterstitial(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(notifications.Take(), (std::vector<std::string>{"interstitial opened", "interstitial show succeeded"}));
  ASSERT_TRUE(WatchAndClose());
  EXPECT_EQ(notifications.Take(), (std::vector<std::string>{"interstitial closed"}));
  // The caller continues when the interstitial closes, not when it opens.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(); }, AdSdk::kInterstitialLoadSeconds + 0.5f))
      << "a closed interstitial loads the next";
  EXPECT_EQ(FunnelEvents(), (std::vector<std::string>{"af_inters_api_called", "af_inters_displayed"}));
}

// ---- what the caller hears in each behaviour ----

struct ModeCase {
  // Used as the test's suffix, so it must be unique and hold only letters, digits and underscores.
  const char* name;
  AdBehaviour behaviour;
  std::optional<bool> reward;  // the video's callback: error flag, or never called
  // Checked before a single frame has run, which separates an answer given inside the call from
  // one brought by a notification.
  bool rewardAtOnce;           // called before ShowRewardedVideo returned
  std::vector<std::string> rewardFunnel;
  bool interstitialShows;  // an overlay comes up (else the callback runs at once)
  std::vector<std::string> interFunnel;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class AdsModeTest : public AdsTest, public ::testing::WithParamInterface<ModeCase> {};

// Asks for a video and then an interstitial in the same run. The event log is not emptied between
// them, so the last check expects the video's steps followed by the interstitial's.
TEST_P(AdsModeTest, TheCallerHearsWhatTheBehaviourGives) {
  const ModeCase& c = GetParam();
  IronManager* ads = StartAds(c.behaviour);

  std::vector<bool> heard;
  ads->ShowRewardedVideo(nullptr, [&](bool error) { heard.push_back(error); });
  EXPECT_EQ(heard.size(), c.rewardAtOnce ? 1u : 0u);
  // No overlay comes up when there is no video or when the show fails, and then there is nothing
  // to close.
  if (Sdk().IsShowing()) {
    EXPECT_TRUE(WatchAndClose());
  }
  Frames(2);
  if (c.reward)
    EXPECT_EQ(heard, std::vector<bool>{*c.reward});
  else
    EXPECT_TRUE(heard.empty()) << "a video closed without its reward pays nothing";
  EXPECT_EQ(FunnelEvents(), c.rewardFunnel);

  // The interstitial's outcome depends on whether its load has succeeded or failed, so the load
  // must have settled before the request.
  ASSERT_TRUE(WaitForInterstitialLoad());
  int calls = 0;
  ads->ShowInterstitial(nullptr, [&] { ++calls; });
  Frames(1);
  EXPECT_EQ(Sdk().IsShowing(), c.interstitialShows);
  if (c.interstitialShows) {
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(WatchAndClose());
  }
  // The failed show uses up the interstitial without a callback, so calls is 0 after the first
  // press. The second press finds none ready and calls back at once, which makes 1. It logs no
  // further step, so the row lists "af_inters_api_called" once.
  if (c.behaviour == AdBehaviour::FailShow) {
    EXPECT_EQ(calls, 0) << "a failed show leaves the screen as it was";
    ads->ShowInterstitial(nullptr, [&] { ++calls; });  // the player presses again
  }
  EXPECT_EQ(calls, 1);
  std::vector<std::string> funnel = c.rewardFunnel;
  funnel.insert(funnel.end(), c.interFunnel.begin(), c.interFunnel.end());
  EXPECT_EQ(FunnelEvents(), funnel);
}

// The steps of an ad that is really displayed. The fail_load row has them for its video as well,
// since that behaviour fails interstitial loads and leaves videos alone; fail_show stops after the
// first step.
const std::vector<std::string> kVideoShown{"af_rewarded_api_called", "af_rewarded_ad_displayed"};
const std::vector<std::string> kInterShown{"af_inters_api_called", "af_inters_displayed"};

INSTANTIATE_TEST_SUITE_P(
    Behaviours, AdsModeTest,
    ::testing::Values(ModeCase{"ready", AdBehaviour::Ready, false, false, kVideoShown, true, kInterShown},
                      // No video: told at once, and no "af_rewarded_api_called".
                      ModeCase{"none", AdBehaviour::None, true, true, {}, false, {}},
                      ModeCase{"fail_load", AdBehaviour::FailLoad, false, false, kVideoShown, false, {}},
                      // A video that fails to show still grants its reward.
                      ModeCase{"fail_show",
                               AdBehaviour::FailShow,
                               false,
                               false,
                               {"af_rewarded_api_called"},
                               false,
                               {"af_inters_api_called"}},
                      // Closed without the reward: told so, as when no video was there.
                      ModeCase{"no_reward", AdBehaviour::NoReward, true, false, kVideoShown, true, kInterShown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AfterAFailedInterstitialLoadEveryRequestCallsBackAtOnce) {
  IronManager* ads = StartAds(AdBehaviour::FailLoad);
  ASSERT_TRUE(WaitForInterstitialLoad());
  EXPECT_EQ(notifications.names.back(), "interstitial load failed");
  // Three presses, each with its own counter, show that one answer does not use up the next: a
  // wrapper that went on waiting for a load would leave a later press unanswered.
  for (int press = 0; press < 3; ++press) {
    int calls = 0;
    ads->ShowInterstitial(nullptr, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "press " << press;
    Frames(90);  // no retry is made meanwhile
    EXPECT_FALSE(Sdk().IsInterstitialReady());
  }
  // A request that finds no interstitial ready is not counted as a step of the funnel.
  EXPECT_TRUE(FunnelEvents().empty());
  // Once the SDK has an interstitial again, requests show it.
  Sdk().SetBehaviour(AdBehaviour::Ready);
  // Asked for directly, because the wrapper makes no new attempt after a failed load.
  Sdk().LoadInterstitial();
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(); }, 2.0f));
  int calls = 0;
  ads->ShowInterstitial(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Sdk().IsShowing());
}

// ---- the caller is held weakly; one request pays once ----

TEST_F(AdsTest, ANotificationAfterTheCallerIsDestroyedCallsNothing) {
  IronManager* ads = StartAds(AdBehaviour::Ready);
  ASSERT_TRUE(WaitForInterstitialLoad());
  eng::GameObject* screen = eng::GameObject::Create("Screen");
  eng::Component* owner = screen->AddComponent<eng::Component>();
  int rewards = 0, continues = 0;
  // The callback is tied to this component. The ad outlives it, so the wrapper has to find the
  // owner gone when the reward arrives and skip the call.
  ads->ShowRewardedVideo(owner, [&](bool) { ++rewards; });
  eng::Destroy(screen);  // the screen closes while its video plays
  EXPECT_TRUE(WatchAndClose());
  EXPECT_EQ(rewards, 0);

  eng::GameObject* screen2 = eng::GameObject::Create("Screen 2");
  eng::Component* owner2 = screen2->AddComponent<eng::Component>();
  // The first interstitial or its successor must be ready, otherwise the callback would run at
  // once and the destroyed owner would not be tested.
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(); }, 2.0f));
  ads->ShowInterstitial(owner2, [&] { ++continues; });
  eng::Destroy(screen2);
  EXPECT_TRUE(WatchAndClose());
  EXPECT_EQ(continues, 0);

  // A caller that lives on hears its outcome.
  eng::Component* alive = eng::GameObject::Create("Screen 3")->AddComponent<eng::Component>();
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsRewardedVideoAvailable(); }, 2.0f));
  // The weights let one counter tell the outcomes apart: 1 is a single reward, 2 would be a double
  // one and 100 an error.
  ads->ShowRewardedVideo(alive, [&](bool error) { rewards += error ? 100 : 1; });
  EXPECT_TRUE(WatchAndClose());
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, ARepeatedRewardNotificationPaysOnce) {
  IronManager* ads = StartAds(AdBehaviour::Ready);
  int paid = 0, continued = 0;
  ads->ShowRewardedVideo(nullptr, [&](bool error) { paid += error ? 0 : 1; });
  EXPECT_TRUE(WatchAndClose());
  EXPECT_EQ(paid, 1);
  // The SDK repeats itself (as real ones do on a flaky connection).
  eng::sdk::AdPlacement placement;
  // Raised by hand, so the wrapper's handler runs inside the call and the count can be checked
  // without a frame.
  Sdk().onRewardedVideoAdRewardedEvent.Raise(placement);
  // A failed show normally grants the reward too, so it is a second way to pay twice and is tried
  // after the request has been settled.
  Sdk().onRewardedVideoAdShowFailedEvent.Raise(eng::sdk::AdError{1, "late"});
  EXPECT_EQ(paid, 1);
  // A new request pays again, once.
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsRewardedVideoAvailable(); }, 2.0f));
  ads->ShowRewardedVideo(nullptr, [&](bool error) { paid += error ? 0 : 1; });
  EXPECT_TRUE(WatchAndClose());
  Sdk().onRewardedVideoAdRewardedEvent.Raise(placement);
  EXPECT_EQ(paid, 2);

  ASSERT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(); }, 2.0f));
  ads->ShowInterstitial(nullptr, [&] { ++continued; });
  EXPECT_TRUE(WatchAndClose());
  // The close is what lets the caller continue, so a repeated close must find no stored callback.
  Sdk().onInterstitialAdClosedEvent.Raise();
  EXPECT_EQ(continued, 1);
  // A notification with no request stored is ignored.
  Sdk().onRewardedVideoAdRewardedEvent.Raise(placement);
  EXPECT_EQ(paid, 2);
}

TEST_F(AdsTest, EachRequestReplacesTheStoredCallbackOfItsKind) {
  IronManager* ads = StartAds(AdBehaviour::Ready);
  std::vector<std::string> heard;
  ads->ShowRewardedVideo(nullptr, [&](bool) { heard.push_back("first"); });
  // The first video is now open, and its request is still waiting for an outcome.
  Frames(1);
  // A second request while the first video plays: no video is available, so it is told at
  // once, and the first video's reward goes to the latest caller.
  ads->ShowRewardedVideo(nullptr, [&](bool error) { heard.push_back(error ? "second, none" : "second"); });
  EXPECT_EQ(heard, std::vector<std::string>{"second, none"});
  // The first callback was replaced and the second has already been told "none", so the reward of
  // the playing video finds nobody to call and the list keeps its one entry.
  EXPECT_TRUE(WatchAndClose());
  EXPECT_EQ(heard, std::vector<std::string>{"second, none"}) << "that request has had its outcome";
}

// ---- pause and resume ----

TEST_F(AdsTest, PauseAndResumeReachTheSdkAndHoldTheCountdown) {
  StartAds(AdBehaviour::Ready);
  IronManager::Inst()->ShowRewardedVideo(nullptr, [](bool) {});
  Frames(30);
  eng::Application::SetPaused(true);
  EXPECT_TRUE(Sdk().paused());
  const float left = Sdk().SecondsLeft();
  // Six hundred frames are ten seconds of engine time at sixty a second, so even a slow leak in
  // the paused countdown would show.
  Frames(600);
  EXPECT_FLOAT_EQ(Sdk().SecondsLeft(), left) << "a paused app's video does not play on";
  eng::Application::SetPaused(false);
  EXPECT_FALSE(Sdk().paused());
  Frames(30);
  // Thirty frames take half a second off. The tolerance of 0.02 leaves room for about one frame,
  // which is 1/60 or 0.017 seconds.
  EXPECT_NEAR(Sdk().SecondsLeft(), left - 0.5f, 0.02f);
}

// ---- the application key ----

TEST_F(AdsTest, TheApplicationKeyComesFromTheDeploymentSettingsAndIsNeverLogged) {
  StartAds(AdBehaviour::Ready);
  EXPECT_TRUE(Sdk().initialized());
  EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
  EXPECT_EQ(LogCount("ads: integration validated"), 1);
  auto key = eng::sdk::DeploySettings::Get("adsAppKey");
  // The key is dereferenced in the scan below, so a missing setting must stop the test here.
  ASSERT_TRUE(key);
  for (const std::string& line : logLines) EXPECT_EQ(line.find(*key), std::string::npos) << line;
}

TEST_F(AdsTest, AMalformedApplicationKeyIsOneErrorLineAndNoAds) {
  // Replaces the assets chosen in SetUp. It must come before StartAds, which runs the frame that
  // reads the key.
  eng::Resources::SetAssetsDir(Fixtures("ads"));
  IronManager* ads = StartAds(AdBehaviour::Ready);
  EXPECT_FALSE(Sdk().initialized());
  EXPECT_EQ(LogCount("Settings/deploy.json: field \"adsAppKey\""), 1);
  // The error names the file and the field but must not repeat the rejected value.
  for (const std::string& line : logLines) EXPECT_EQ(line.find("NOT-A-KEY"), std::string::npos) << line;
  std::vector<bool> heard;
  ads->ShowRewardedVideo(nullptr, [&](bool error) { heard.push_back(error); });
  // Without an initialised SDK the caller still gets an answer at once, the same as when no video
  // is available, so a screen is not left waiting.
  EXPECT_EQ(heard, std::vector<bool>{true});
  int calls = 0;
  // Gives a load time to arrive; the request is still answered at once afterwards.
  Frames(120);
  ads->ShowInterstitial(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(AdsFlagTest, TheAdsFlagTakesTheFiveBehaviours) {
  for (const char* mode : {"ready", "none", "fail-load", "fail-show", "no-reward"}) {
    std::string flag = "--ads", value = mode;
    // The parser takes mutable argument pointers, so flag and value are strings whose buffers can
    // be passed and which live through the checks.
    char* argv[] = {const_cast<char*>("marblefall"), flag.data(), value.data()};
    Options o;
    std::string error;
    EXPECT_TRUE(ParseOptions(3, argv, o, error)) << error;
    EXPECT_EQ(o.ads, mode);
    AdBehaviour b;
    ASSERT_TRUE(eng::sdk::ParseAdBehaviour(mode, b));
    // Turning the word into a behaviour and back must give the same word, which keeps the parser
    // and the names in step.
    EXPECT_STREQ(eng::sdk::AdBehaviourName(b), mode);
  }
  std::string flag = "--ads", value = "sometimes";
  char* argv[] = {const_cast<char*>("marblefall"), flag.data(), value.data()};
  Options o;
  std::string error;
  EXPECT_FALSE(ParseOptions(3, argv, o, error));
  // The message has to name both the flag and the rejected word.
  EXPECT_NE(error.find("--ads"), std::string::npos);
  EXPECT_NE(error.find("sometimes"), std::string::npos);
}

// ---- the overlay takes the pointer ----

class AdOverlayInputTest : public InGameTest {
 protected:
  void TearDown() override {
    eng::Application::Reset();
    InGameTest::TearDown();
  }
};

TEST_F(AdOverlayInputTest, APinCannotBeDraggedWhileAnAdShows) {
  StoreLevel(1);
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(2);
  Level* lv = GameManager::Inst()->level();
  ASSERT_NE(lv, nullptr);
  Pin* pin = lv->gameObject().GetComponentsInChildren<Pin>().front();
  const float startY = pin->transform().localPosition().y;
  // A point one unit below the pin's origin in its own space, converted to world space so that the
  // pointer lands on the pin wherever the level places it.
  const glm::vec3 grip = pin->transform().TransformPoint({0.0f, -1.0f, 0.0f});
  // The parent's up axis is the one localPosition().y is measured along, so a pull in this
  // direction shows directly in the value compared below.
  const glm::vec3 pull = pin->transform().parent()->up();
  auto drag = [&] {
    eng::ScriptedPointer p;
    // Moves two units in twelve steps and holds briefly before letting go, so the game sees a drag
    // and not a jump.
    p.Press(grip).Move(grip + pull * 2.0f, 12).Hold(2).Release();
    p.Run();
  };

  AdSdk& sdk = AdSdk::Get();
  IronManager::Inst()->ShowRewardedVideo(nullptr, [](bool) {});
  // The drag proves nothing unless the overlay is up, so this is asserted first.
  ASSERT_TRUE(sdk.IsShowing());
  drag();
  EXPECT_FLOAT_EQ(pin->transform().localPosition().y, startY) << "the ad took the drag";
  EXPECT_FALSE(pin->isPull);
  EXPECT_EQ(eng::PointerSystem::Current()->pressedObject(), nullptr);
  EXPECT_TRUE(sdk.IsShowing()) << "a drag over the ad does not close it";

  // Closed through the pointer, as a finger would: press and release on the close button.
  glm::vec2 lo, hi;
  ASSERT_TRUE(RunUntil([&] { return sdk.CloseButtonScreenRect(lo, hi); }, 10.0f));
  eng::ScriptedPointer close;
  // Aims at the middle of the button: corners (100, 40) and (140, 80) give (120, 60).
  close.PressScreen(0.5f * (lo + hi)).Release();
  close.Run();
  Frames(1);
  EXPECT_FALSE(sdk.IsShowing());
  EXPECT_FLOAT_EQ(pin->transform().localPosition().y, startY);

  // The same gesture as before, now with the ad gone. Its success shows that the first drag failed
  // because of the overlay and not because it missed the pin.
  drag();
  EXPECT_GT(pin->transform().localPosition().y, startY + 1.0f) << "with the ad gone the pin moves";
  EXPECT_TRUE(pin->isPull);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AdOverlayInputTest, APinHeldWhenAnAdOpensIsLetGo) {
  StoreLevel(1);
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(2);
  Pin* pin = GameManager::Inst()->level()->gameObject().GetComponentsInChildren<Pin>().front();
  const glm::vec3 grip = pin->transform().TransformPoint({0.0f, -1.0f, 0.0f});
  eng::ScriptedPointer p;
  // There is no release, so the pointer is still down when the ad opens.
  p.Press(grip).Hold(3);
  p.Run();
  // Makes sure the pin really is held; otherwise the null check after the ad opens would pass
  // without testing anything.
  ASSERT_EQ(eng::PointerSystem::Current()->pressedObject(), &pin->gameObject());
  IronManager::Inst()->ShowRewardedVideo(nullptr, [](bool) {});
  // The press is dropped in the frame after the ad opens, not inside the call that shows it.
  Frames(1);
  EXPECT_EQ(eng::PointerSystem::Current()->pressedObject(), nullptr);
  // The game must also read the button as up, although the scripted pointer has not let go of it.
  EXPECT_FALSE(eng::Input::GetMouseButton(0));
}

}  // namespace
}  // namespace mf::test
