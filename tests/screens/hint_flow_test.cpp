// The hint panel after a failure, headless on the real game: the hint (after an
// interstitial) shows the hand at the level's marker, a pin press takes both away, and the
// skip (after a rewarded video, or a video closed early, or none at all) starts the next level.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/user_manager.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/event_log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/hint.h"
#include "pieces/pin.h"
#include "screens/ui_hint.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

using eng::sdk::AdBehaviour;

class HintFlow : public InGameTest {
 protected:
  void TearDown() override {
    eng::sdk::AdSdk::Get().SetBehaviour(AdBehaviour::Ready);
    InGameTest::TearDown();
  }
  // Fails level 3 and retries it: the level starts again after one failure.
  void FailLevelThreeAndRetry(AdBehaviour ads = AdBehaviour::Ready) {
    eng::sdk::AdSdk::Get().SetBehaviour(ads);
    AutoplayRequest req;
    req.level = 3;
    req.pulls = {1, 2};  // the gate first: level 3 fails
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    ASSERT_EQ(r.outcome, "Fail");
    Then({"retry"});
    Frames(2);
  }
  void Then(std::vector<std::string> actions) {
    ThenResult t = PlayThen(actions);
    ASSERT_TRUE(t.ok) << t.error;
  }
  static bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }
  // Whether a "Custom" report of `sub` has been logged.
  bool Reported(const std::string& sub) {
    Frames(2);  // the frame's events go to the writer at its end
    for (const auto& e : eng::sdk::EventLog::ReadAll(dataDir))
      if (eng::sdk::EventLog::ToLine(e).find(sub) != std::string::npos) return true;
    return false;
  }
  // Presses the level's first pin where a player would grab it, and lets go.
  void PressFirstPin() {
    Level* lv = GameManager::Inst()->level();
    ASSERT_NE(lv, nullptr);
    auto pins = lv->gameObject().GetComponentsInChildren<Pin>(false);
    ASSERT_FALSE(pins.empty());
    glm::vec3 grab, dir;
    ASSERT_TRUE(PinPullPath(*pins.front(), grab, dir));
    eng::ScriptedPointer pointer;
    pointer.Press(grab).Hold(2).Release();
    pointer.Run(1.0f / 60.0f);
  }
};

TEST_F(HintFlow, ARetryAfterAFailureOffersTheHintWhoseHandPointsAtTheMarkerUntilAPinIsPressed) {
  FailLevelThreeAndRetry();
  UIHint* panel = UIHint::Inst();
  ASSERT_TRUE(Shown(panel)) << "the retried level offers help";
  EXPECT_TRUE(Shown(panel->btnSkip)) << "a video is ready: the skip is offered";
  EXPECT_FALSE(Shown(panel->goSkipNotAvailable));
  EXPECT_EQ(HandPointing::Inst(), nullptr);

  Then({"hint"});  // an interstitial first, closed with its own button
  EXPECT_FALSE(Shown(UIHint::Inst()));
  HandPointing* hand = HandPointing::Inst();
  ASSERT_TRUE(Shown(hand));
  // The hand's tip sits where the main camera sees the level's marker.
  Hint* marker = GameManager::Inst()->level()->gameObject().GetComponentInChildren<Hint>(true);
  ASSERT_NE(marker, nullptr);
  const glm::vec3 v = GameManager::Inst()->mainCam()->WorldToViewportPoint(marker->transform().position());
  auto* rt = hand->gameObject().GetComponent<eng::ui::RectTransform>();
  EXPECT_NEAR(rt->anchorMin.x, v.x, 1e-4f);
  EXPECT_NEAR(rt->anchorMin.y, v.y, 1e-4f);
  EXPECT_GT(v.x, 0.0f);
  EXPECT_LT(v.x, 1.0f);
  // The hand loops its tap.
  eng::GameObject* tip = hand->gameObject().FindChild("Hand");
  const glm::vec2 at = tip->GetComponent<eng::ui::RectTransform>()->anchoredPosition;
  Frames(15);
  EXPECT_NE(tip->GetComponent<eng::ui::RectTransform>()->anchoredPosition, at);

  eng::Ref<HandPointing> handRef = hand;
  PressFirstPin();
  Frames(1);
  EXPECT_FALSE(handRef) << "pressing a pin takes the hand away";
}

TEST_F(HintFlow, PressingAPinClosesTheOffer) {
  FailLevelThreeAndRetry();
  eng::Ref<UIHint> panel = UIHint::Inst();
  ASSERT_TRUE(panel);
  PressFirstPin();
  Frames(1);
  EXPECT_FALSE(panel);
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 1) << "the help goes, the failure count stays";
}

TEST_F(HintFlow, AHintInALevelWithoutAMarkerJustClosesThePanel) {
  FailLevelThreeAndRetry(AdBehaviour::None);  // no interstitial: the hint is free
  Hint* marker = GameManager::Inst()->level()->gameObject().GetComponentInChildren<Hint>(true);
  ASSERT_NE(marker, nullptr);
  eng::Destroy(&marker->gameObject());
  Frames(1);
  Then({"hint"});
  EXPECT_FALSE(Shown(UIHint::Inst()));
  EXPECT_EQ(HandPointing::Inst(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

struct SkipCase {
  const char* name;
  AdBehaviour ads;
  bool skipOffered;  // the video is there when the panel opens
  bool reported;     // the skip report follows an earned video only
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipFlow : public HintFlow, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipFlow, TheSkipStartsTheNextLevel) {
  const SkipCase& c = GetParam();
  FailLevelThreeAndRetry(c.ads);
  UIHint* panel = UIHint::Inst();
  ASSERT_TRUE(Shown(panel));
  EXPECT_EQ(Shown(panel->btnSkip), c.skipOffered);
  EXPECT_EQ(Shown(panel->goSkipNotAvailable), !c.skipOffered);
  if (c.skipOffered) {
    eng::Ref<Level> before = GameManager::Inst()->level();
    Then({"skip"});
    EXPECT_FALSE(before);
    EXPECT_EQ(Reported("skip_level_"), c.reported);
  } else {
    // No video: the hint is free, and the player still moves on by playing.
    Then({"hint"});
    EXPECT_TRUE(Shown(HandPointing::Inst()));
    return;
  }
  Frames(2);
  ASSERT_NE(GameManager::Inst()->level(), nullptr) << "a level to play, whatever the video did";
  EXPECT_EQ(GameManager::Inst()->curLv, 4);
  EXPECT_EQ(UserManager::Inst()->Level(), 4);
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 0);
  EXPECT_FALSE(Shown(UIHint::Inst())) << "the next level after a skip offers no help";
  EXPECT_EQ(eng::Engine::Get().FindObjectsOfType<Level>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Videos, SkipFlow,
                         ::testing::Values(SkipCase{"earned", AdBehaviour::Ready, true, true},
                                           SkipCase{"closed_without_reward", AdBehaviour::NoReward, true, false},
                                           SkipCase{"no_video", AdBehaviour::None, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
