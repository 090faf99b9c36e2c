// The end-of-level screens' motion on the real game, headless: each popup comes in over the
// level in about a quarter of a second (its panel grows and fades in, its backdrop fades
// in), and the coins a clear pays fly into the HUD's counter, which counts them in as they
// land while the store has the new total at once.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/data_manager.h"
#include "data/gift_reward_data.h"
#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/game_manager.h"
#include "screens/coin_flight.h"
#include "screens/gift_box.h"
#include "screens/hud_level.h"
#include "screens/screen_motion.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/level_data.h"

namespace mf::test {
namespace {

using eng::sdk::AdBehaviour;
using eng::sdk::AdSdk;

// A null component counts as not shown, so this can be polled before the screen exists.
bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class EndScreenMotion : public InGameTest {
 protected:
  // Stays void because gtest's fatal ASSERT macros need a void function. The outcome is checked
  // here so that a level ending another way is reported as that, not as a missing screen.
  void Play(int level, std::vector<int> pulls, const char* outcome) {
    AutoplayRequest req;
    req.level = level;
    req.pulls = std::move(pulls);
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    ASSERT_EQ(r.outcome, outcome) << AutoplayLine(r);
  }
  // A missing object or group reads as fully opaque, so a popup without a CanvasGroup fails the
  // opening-frame check (below 0.2) instead of passing as faded out.
  static float AlphaOf(eng::GameObject* go) {
    auto* g = go ? go->GetComponent<eng::ui::CanvasGroup>() : nullptr;
    return g ? g->alpha : 1.0f;
  }
  static float ScaleOf(eng::GameObject* go) { return go ? go->transform().localScale().x : 1.0f; }
};

// `screen` is a function rather than a pointer because the engine is reset for each case: the
// instance has to be looked up after the level is played, not when the table is built.
struct EntranceCase {
  const char* name;
  int level;
  std::vector<int> pulls;
  const char* outcome;
  bool fillsTheGiftMeter;
  std::function<eng::Component*()> screen;
};

TEST_F(EndScreenMotion, EveryEndScreenGrowsAndFadesInOverAQuarterOfASecond) {
  const EntranceCase cases[] = {
      {"clear", 1, {1}, "Clear", false, [] { return UILevelClear::Inst(); }},
      {"fail", 3, {1, 2}, "Fail", false, [] { return UILevelFail::Inst(); }},
      {"gift box", 1, {1}, "Clear", true, [] { return GiftBoxFilled::Inst(); }},
  };
  for (const EntranceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Engine and store are both wiped, so progress saved by one case, the gift meter included,
    // cannot decide which screen the next one opens.
    eng::Engine::Reset();
    eng::Store::DeleteAll();
    UserManager::Inst()->OnLoad();
    if (c.fillsTheGiftMeter) {
      const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(0);
      ASSERT_NE(gift, nullptr);
      // One point short of the first gift, so the clear that follows fills the meter. That is why
      // the same level and pull give the clear screen in one case and the gift box in another.
      UserManager::Inst()->SetMyGiftPoint(gift->GetPoint() - 1.0f);
    }
    UserManager::Inst()->OnSave();
    Play(c.level, c.pulls, c.outcome);
    // Polling stops as soon as the screen is active; running extra frames here would let the
    // entrance advance past the values checked below.
    ASSERT_TRUE(RunUntil([&] { return Shown(c.screen()); }, 2.0f));
    eng::GameObject& screen = c.screen()->gameObject();
    eng::GameObject* panel = screen.FindChild("Panel");
    eng::GameObject* backdrop = screen.FindChild("Backdrop");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(backdrop, nullptr);

    // The frame it opens in: small and see-through, the level plain behind it.
    EXPECT_LT(AlphaOf(panel), 0.2f);
    EXPECT_LT(AlphaOf(backdrop), 0.2f);
    EXPECT_LT(ScaleOf(panel), 0.85f);
    Frames(6);  // 0.1 s: on its way
    // At 0.1 s of about 0.25 s the panel must have left its start but not reached its end; the
    // wide bounds leave the exact easing free.
    EXPECT_GT(AlphaOf(panel), 0.3f);
    EXPECT_LT(AlphaOf(panel), 0.99f);
    EXPECT_GT(ScaleOf(panel), 0.85f);
    EXPECT_LT(AlphaOf(backdrop), 0.99f);
    // 6 + 12 = 18 frames, just past the quarter second, so exact end values can be expected.
    Frames(12);  // 0.3 s: in place
    EXPECT_FLOAT_EQ(AlphaOf(panel), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(backdrop), 1.0f);
    EXPECT_NEAR(ScaleOf(panel), 1.0f, 1e-4f);
  }
}

struct PayCase {
  const char* name;
  int level;
  std::vector<int> pulls;
  bool doubled;
};

TEST_F(EndScreenMotion, PaidCoinsFlyIntoTheHudCounterWhichCountsThemInAsTheyLand) {
  const PayCase cases[] = {
      {"level 1", 1, {1}, false},
      {"level 3, doubled", 3, {2, 1}, true},
  };
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine::Reset();
    eng::Store::DeleteAll();
    AdSdk::SetLaunchBehaviour(AdBehaviour::Ready);
    Play(c.level, c.pulls, "Clear");
    ASSERT_TRUE(RunUntil([] { return Shown(UILevelClear::Inst()); }, 2.0f));
    UILevelClear* clear = UILevelClear::Inst();
    if (c.doubled) {
      ThenResult t = PlayThen({"double"});
      ASSERT_TRUE(t.ok) << t.error;
    }
    // Doubling changes the amount the clear screen itself holds, so the same `paid` serves for the
    // screen, the store and the counter.
    const int paid = (c.doubled ? 2 : 1) * ClearCoinOf(c.level);
    ASSERT_EQ(clear->clearCoin(), paid);
    ASSERT_TRUE(RunUntil([&] { return clear->goButtons[2]->activeInHierarchy(); }, 6.0f));
    Frames(20);  // the continue button's own pop-in

    HudLevel* hud = HudLevel::Inst();
    ASSERT_NE(hud, nullptr);
    // The wiped store starts the counter at zero, which lets the later checks compare it with
    // `paid` directly instead of with a difference.
    ASSERT_EQ(hud->shownGold(), 0);
    clear->OnGoNext();  // a doubled clear and level 1 go on without an interstitial

    // The store has the coins at once; the counter waits for them.
    EXPECT_EQ(UserManager::Inst()->Gold(), paid);
    EXPECT_EQ(eng::Store::GetInt("usr_gold", -1), paid);
    Frames(1);
    const CoinFlight* flight = hud->coinFlight();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->coinsInFlight(), CoinFlight::CoinsFor(paid));
    EXPECT_GE(flight->coinsInFlight(), 5) << "a handful of coins";
    EXPECT_EQ(hud->shownGold(), 0);

    eng::AudioSource* tick = hud->gameObject().FindChild("Sounds/Coin")->GetComponent<eng::AudioSource>();
    // The starting 0 is in the set, so the five distinct values required below mean at least four
    // visible steps; coins landing in the same frame add only one.
    std::set<int> counted{hud->shownGold()};
    int last = hud->shownGold();
    bool ticked = false;
    // The condition also does the per-frame checks. `last` is updated only after both comparisons,
    // since they need the previous frame's value to spot a step back or a landing.
    const bool landed = RunUntil(
        [&] {
          const int shown = hud->shownGold();
          EXPECT_GE(shown, last) << "the counter only counts up";
          if (flight->flying()) {
            EXPECT_LT(shown, paid) << "the total comes with the last coin";
          }
          if (shown != last) ticked = ticked || tick->isPlaying();
          last = shown;
          counted.insert(shown);
          return !flight->flying();
        },
        3.0f);
    ASSERT_TRUE(landed) << "every coin lands within a few seconds";
    Frames(1);
    EXPECT_EQ(hud->shownGold(), paid);
    EXPECT_EQ(hud->gameObject().FindChild("Coin Counter/Text (Gold)")->GetComponent<eng::ui::Text>()->text,
              std::to_string(paid));
    EXPECT_GE(counted.size(), 5u) << "counted up in steps, one per landing coin";
    EXPECT_TRUE(ticked) << "a coin lands with a tick";
    // The same total as right after OnGoNext, so the landing coins changed only what the HUD
    // shows.
    EXPECT_EQ(UserManager::Inst()->Gold(), paid) << "the animation pays nothing more";
  }
}

}  // namespace
}  // namespace mf::test
