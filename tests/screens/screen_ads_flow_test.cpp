// The clear screen's ad flows on the real game, headless, for each behaviour of the test
// ads (--ads): buttons pressed through the interface's pointer path, ads closed with their
// own close button. Whatever the ads do, the player reaches the next level, and what is paid
// follows the ads' outcomes (a video that fails to show still grants its reward).
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/user_manager.h"
#include "engine/sdk/ad_sdk.h"
#include "game/game_manager.h"
#include "screens/ad_gateway.h"
#include "screens/ui_level_clear.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/level_data.h"

namespace mf::test {
namespace {

using eng::sdk::AdBehaviour;
using eng::sdk::AdSdk;

class ScreenAdsFlow : public InGameTest {
 protected:
  void TearDown() override {
    AdSdk::SetLaunchBehaviour(AdBehaviour::Ready);
    InGameTest::TearDown();
  }
  // Clears level 3 with the ads behaving as asked, and waits for the screen.
  UILevelClear* ClearLevelThree(AdBehaviour ads) {
    AdSdk::SetLaunchBehaviour(ads);
    AutoplayRequest req;
    req.level = 3;
    req.pulls = {2, 1};  // the ramp first, then the gate: level 3 clears
    AutoplayResult r = PlayLevel(req);
    EXPECT_EQ(r.outcome, "Clear") << AutoplayLine(r);
    EXPECT_TRUE(
        RunUntil([] { return UILevelClear::Inst() && UILevelClear::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
    return UILevelClear::Inst();
  }
  // Runs the actions and records whether an ad came on screen meanwhile.
  void Then(std::vector<std::string> actions) {
    ThenResult t = PlayThen(actions);
    ASSERT_TRUE(t.ok) << t.error;
  }
  static bool Offered(UILevelClear* s) { return s->goButtons[0]->activeSelf(); }
  static bool Placeholder(UILevelClear* s) { return s->goButtons[1]->activeSelf(); }
  int interstitialsShown() const { return interstitials_; }
  void CountInterstitials() {
    AdSdk::Get().onInterstitialAdShowSucceededEvent.Add([this] { ++interstitials_; });
    AdSdk::Get().onRewardedVideoAdStartedEvent.Add([this] { ++videos_; });
  }
  int interstitials_ = 0, videos_ = 0;
};

TEST_F(ScreenAdsFlow, DoublingWithAVideoPaysTwiceTheCoinsAndSkipsTheInterstitial) {
  UILevelClear* clear = ClearLevelThree(AdBehaviour::Ready);
  ASSERT_NE(clear, nullptr);
  CountInterstitials();
  EXPECT_TRUE(Offered(clear));
  EXPECT_FALSE(Placeholder(clear));
  const int coins = ClearCoinOf(3);
  ASSERT_GT(coins, 0);
  EXPECT_EQ(clear->clearCoin(), coins);
  Then({"double"});
  EXPECT_EQ(videos_, 1);
  EXPECT_TRUE(clear->isGetReward());
  EXPECT_EQ(clear->clearCoin(), 2 * coins);
  EXPECT_FALSE(Offered(clear)) << "the offer goes once taken";
  Frames(60);  // the count runs up to the doubled amount
  EXPECT_EQ(clear->gameObject().FindChild("Panel/GetCoin/Text")->GetComponent<eng::ui::Text>()->text, "+" + std::to_string(2 * coins));
  Then({"next"});
  EXPECT_EQ(interstitials_, 0) << "a doubled clear goes on without an interstitial";
  EXPECT_EQ(UserManager::Inst()->Gold(), 2 * coins);
  EXPECT_EQ(UserManager::Inst()->Level(), 4);
}

TEST_F(ScreenAdsFlow, ContinueWithoutDoublingShowsAnInterstitialFirst) {
  UILevelClear* clear = ClearLevelThree(AdBehaviour::Ready);
  ASSERT_NE(clear, nullptr);
  CountInterstitials();
  Then({"next"});
  EXPECT_EQ(interstitials_, 1);
  EXPECT_EQ(UserManager::Inst()->Gold(), ClearCoinOf(3));
  EXPECT_EQ(UserManager::Inst()->Level(), 4);
}

struct AdCase {
  const char* name;
  AdBehaviour ads;
  bool offered;       // the double-coin offer is shown (else its stand-in)
  bool tryDouble;     // the player presses the offer
  int coinsTimes;     // the clear's coins are paid this many times when the next level starts
  int interstitials;  // shown on the way
};

class ScreenAdsBehaviour : public ScreenAdsFlow, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ScreenAdsBehaviour, EveryFlowReachesTheNextLevel) {
  const AdCase& c = GetParam();
  UILevelClear* clear = ClearLevelThree(c.ads);
  ASSERT_NE(clear, nullptr);
  CountInterstitials();
  EXPECT_EQ(Offered(clear), c.offered);
  EXPECT_EQ(Placeholder(clear), !c.offered);
  if (c.tryDouble) Then({"double"});
  Then({"next"});
  EXPECT_EQ(UserManager::Inst()->Level(), 4);
  EXPECT_EQ(UserManager::Inst()->Gold(), c.coinsTimes * ClearCoinOf(3));
  EXPECT_EQ(interstitials_, c.interstitials);
  EXPECT_FALSE(ads::Showing());
}

INSTANTIATE_TEST_SUITE_P(Ads, ScreenAdsBehaviour,
                         ::testing::Values(
                             // No inventory: no offer, and no interstitial to wait for.
                             AdCase{"none", AdBehaviour::None, false, false, 1, 0},
                             // Interstitials never load: continue goes on at once.
                             AdCase{"fail_load", AdBehaviour::FailLoad, true, false, 1, 0},
                             AdCase{"fail_load_doubled", AdBehaviour::FailLoad, true, true, 2, 0},
                             // Ads report ready but fail to show: the video's reward is granted all the same; the
                             // interstitial's failed show leaves the button, and the next press goes on.
                             AdCase{"fail_show_doubled", AdBehaviour::FailShow, true, true, 2, 0},
                             AdCase{"fail_show", AdBehaviour::FailShow, true, false, 1, 0},
                             // Videos close without the reward: nothing doubled, and continue shows an interstitial.
                             AdCase{"no_reward", AdBehaviour::NoReward, true, true, 1, 1}),
                         [](const ::testing::TestParamInfo<AdCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mf::test
