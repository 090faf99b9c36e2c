// The player's loop on the real game, headless: levels played by scripted pin drags, then
// the HUD and end-of-level screens' buttons pressed through the interface's pointer path
// (autoplay's --then), with the real templates, physics and store.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/data_manager.h"
#include "data/gift_reward_data.h"
#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/selectable.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/end_of_level_screen.h"
#include "screens/hud_level.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "screens/ui_manager.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/level_data.h"

namespace mf::test {
namespace {

// Each test plays a level to a known outcome with Play, waits for the end-of-level screen, presses
// buttons through Then, and compares the screens, GameManager, UserManager and the store with what
// the player should have. Stored progress is prepared before the level is played, as a load, a
// change and a save. Levels are held in eng::Ref, which turns false once the object is destroyed,
// so a test can tell a removed level from a rebuilt one. The end screens open about a second after
// the outcome, so tests either wait for them or act inside that gap on purpose.
class ScreenFlow : public InGameTest {
 protected:
  // Reports a run that could not start but still returns, so callers check the outcome themselves
  // before relying on it.
  AutoplayResult Play(int level, std::vector<int> pulls) {
    AutoplayRequest req;
    req.level = level;
    req.pulls = std::move(pulls);
    AutoplayResult r = PlayLevel(req);
    EXPECT_TRUE(r.ran) << r.error;
    return r;
  }
  // A failed action ends this helper alone; the test continues with its own checks.
  void Then(std::vector<std::string> actions) {
    ThenResult t = PlayThen(actions);
    ASSERT_TRUE(t.ok) << t.error;
  }
  // Null counts as not shown, so this can be asked before a screen has been made. An inactive
  // parent hides the component too.
  static bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static std::string TextAt(eng::GameObject* root, const std::string& path) {
    eng::GameObject* go = root ? root->FindChild(path) : nullptr;
    auto* t = go ? go->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  static eng::ui::Slider* MeterOf(eng::GameObject& screen) {
    eng::GameObject* box = screen.FindChild("Panel/GiftBox");
    return box ? box->GetComponentInChildren<eng::ui::Slider>(true) : nullptr;
  }
};

TEST_F(ScreenFlow, ClearingLevelOnePaysItsCoinsSavesAndLevelTwoStartsWithTheHudShowingTwo) {
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  HudLevel* hud = HudLevel::Inst();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->singleLv->text, "1");
  // Taken while the level still exists, to see it destroyed once the clear screen opens.
  eng::Ref<Level> first = GameManager::Inst()->level();
  const int coins = ClearCoinOf(1);
  ASSERT_GT(coins, 0);
  EXPECT_EQ(first->clearCoin, coins) << "a clear pays the bottles' targets";

  // At 60 frames a second this is about 1.17 seconds, just past the delay of one second.
  Frames(70);  // one second after the decision the clear screen opens; it takes the level away
  UILevelClear* clear = UILevelClear::Inst();
  ASSERT_TRUE(Shown(clear));
  EXPECT_FALSE(first) << "the cleared level is removed when the screen opens";
  EXPECT_EQ(clear->clearCoin(), coins);
  EXPECT_FALSE(clear->goButtons[0]->activeSelf()) << "no doubling below level 3";
  EXPECT_FALSE(clear->goButtons[1]->activeSelf());
  EXPECT_FALSE(clear->goButtons[2]->activeSelf()) << "continue comes after a delay";
  EXPECT_EQ(TextAt(&clear->gameObject(), "Panel/Banner/Text (Title)"), "LEVEL 1");

  Then({"next"});
  UserManager* user = UserManager::Inst();
  // The coins were only shown so far; they are checked in the account after continue is pressed.
  EXPECT_EQ(user->Gold(), coins);
  EXPECT_EQ(user->Level(), 2);
  // The default of -1 cannot match an expected value, so a key that was never written fails the
  // check.
  EXPECT_EQ(eng::Store::GetInt("usr_gold", -1), coins);  // saved
  EXPECT_EQ(eng::Store::GetInt("usr_level", -1), 2);
  // A clear is worth one gift point.
  EXPECT_FLOAT_EQ(eng::Store::GetFloat("usr_GiftPoint", -1.0f), 1.0f);
  EXPECT_FALSE(Shown(UILevelClear::Inst()));
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(GameManager::Inst()->curLv, 2);
  EXPECT_EQ(hud->singleLv->text, "2");
  // The HUD's counter counts the coins in as they fly there.
  EXPECT_TRUE(RunUntil(
      [&] { return TextAt(&hud->gameObject(), "Coin Counter/Text (Gold)") == std::to_string(coins); }, 3.0f));
}

TEST_F(ScreenFlow, TheClearScreenAnimatesTheGiftMeterAndCountsTheCoins) {
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  ASSERT_TRUE(
      RunUntil([] { return UILevelClear::Inst() && UILevelClear::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
  UILevelClear* clear = UILevelClear::Inst();
  eng::ui::Slider* meter = MeterOf(clear->gameObject());
  ASSERT_NE(meter, nullptr);
  // The first gift costs 2 points: this clear takes the meter from 0 % to 50 % in half a second.
  EXPECT_FLOAT_EQ(clear->previousPoint(), 0.0f);
  // One point of the two needed: 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(clear->curPoint(), 0.5f);
  // Ten frames are a sixth of a second, a third of the way through the half-second animation, so
  // the meter has to be strictly between its ends.
  Frames(10);
  EXPECT_GT(meter->value(), 0.0f);
  EXPECT_LT(meter->value(), 0.5f);
  const std::string paid = "+" + std::to_string(ClearCoinOf(1));
  const std::string counting = TextAt(&clear->gameObject(), "Panel/GetCoin");
  EXPECT_NE(counting, paid) << "the coins count up";
  // Now 60 frames in all, one second, so the meter has finished. The coins are given 30 more
  // before their final text is checked.
  Frames(50);
  EXPECT_FLOAT_EQ(meter->value(), 0.5f);
  EXPECT_EQ(TextAt(&clear->gameObject(), "Panel/GiftBox/Slider/Text"), "50%");
  Frames(30);
  EXPECT_EQ(TextAt(&clear->gameObject(), "Panel/GetCoin"), paid);
}

TEST_F(ScreenFlow, AFailedLevelShowsTheMeterAndNoCoinsAndRetryBuildsItAgain) {
  UserManager::Inst()->OnLoad();
  // One point against a cost of two puts the meter at 0.5, or 50%. It has to be stored before the
  // level is played, since the fail screen shows it.
  UserManager::Inst()->SetMyGiftPoint(1.0f);  // half of the first gift
  UserManager::Inst()->OnSave();
  // The reverse of the order that clears level 3: the gate is pulled before the ramp.
  AutoplayResult r = Play(3, {1, 2});
  ASSERT_EQ(r.outcome, "Fail");
  // Held so the test can see the level survive the fail screen and then go when retry is pressed.
  eng::Ref<Level> failed = GameManager::Inst()->level();
  ASSERT_TRUE(
      RunUntil([] { return UILevelFail::Inst() && UILevelFail::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
  UILevelFail* fail = UILevelFail::Inst();
  EXPECT_TRUE(failed) << "the failed level stays behind the screen";
  ASSERT_NE(MeterOf(fail->gameObject()), nullptr);
  EXPECT_FLOAT_EQ(MeterOf(fail->gameObject())->value(), 0.5f);
  EXPECT_EQ(TextAt(&fail->gameObject(), "Panel/GiftBox/Slider/Text"), "50%");
  EXPECT_EQ(TextAt(&fail->gameObject(), "Panel/GetCoin"), "+0");
  EXPECT_EQ(TextAt(&fail->gameObject(), "Panel/Banner/Text (Title)"), "LEVEL 3");
  // The blur belongs to the time the screen is up; it must be off again after the retry.
  EXPECT_TRUE(GameManager::Inst()->blurCam()->enabled());

  Then({"retry"});
  EXPECT_FALSE(Shown(UILevelFail::Inst()));
  EXPECT_FALSE(failed);
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(GameManager::Inst()->curLv, 3);
  // Retrying neither advances the stored level nor pays anything.
  EXPECT_EQ(UserManager::Inst()->Level(), 3);
  EXPECT_EQ(UserManager::Inst()->Gold(), 0);
  EXPECT_EQ(GameManager::Inst()->state(), GameManager::eState::None);
  EXPECT_FALSE(GameManager::Inst()->blurCam()->enabled());
  EXPECT_FLOAT_EQ(UserManager::Inst()->MyGiftPoint(), 1.0f);  // a fail adds no point
}

TEST_F(ScreenFlow, TheHudRestartBuildsTheLevelAgainAndCountsAFailure) {
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 3.0f;  // no pulls: the level is still being played
  PlayLevel(req);
  eng::Ref<Level> before = GameManager::Inst()->level();
  ASSERT_TRUE(before);
  // The baseline for the count below: a restart in the middle of play raises it from 0 to 1.
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 0);
  Then({"restart"});
  EXPECT_FALSE(before);
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(GameManager::Inst()->curLv, 2);
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 1);
  EXPECT_EQ(UserManager::Inst()->Level(), 2);
  // One level plays: nothing of the old one is left.
  EXPECT_EQ(eng::Engine::Get().FindObjectsOfType<Level>().size(), 1u);
}

TEST_F(ScreenFlow, TheHudRestartClosesEveryEndOfLevelScreen) {
  AutoplayResult r = Play(3, {1, 2});
  ASSERT_EQ(r.outcome, "Fail");
  ASSERT_TRUE(
      RunUntil([] { return UILevelFail::Inst() && UILevelFail::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
  // A gift box screen (made from its template, not pooled) stands there as well.
  eng::GameObject* giftBox = eng::GameObject::Create("Gift Box", UiManager::Inst()->tmPopup());
  giftBox->AddComponent<EndOfLevelScreen>();
  // The raw pointer would dangle once the restart destroys the object; the Ref turns false
  // instead.
  eng::Ref<eng::GameObject> giftRef = giftBox;
  // The popup's backdrop covers the HUD, so this restart comes from code (as the cheat panel's does).
  EXPECT_FALSE(eng::ui::System().Pressable(
      HudLevel::Inst()->gameObject().FindChild("Button (reset)")->GetComponent<eng::ui::Button>()));
  // Calls the handler directly, past the covered button. The pooled fail screen must end up hidden
  // and the unpooled one destroyed.
  HudLevel::Inst()->OnReset();
  Frames(1);
  EXPECT_FALSE(Shown(UILevelFail::Inst()));
  EXPECT_FALSE(giftRef);
  EXPECT_FALSE(GameManager::Inst()->blurCam()->enabled());
  EXPECT_EQ(eng::Engine::Get().FindObjectsOfType<Level>().size(), 1u);
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 2);  // the fail and the restart
  // The fail screen went back to the pool once: the next fail takes it again.
  Then({"restart"});
  // This restart goes through the button, so it also shows that the HUD can be pressed again: 2
  // becomes 3.
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 3);
}

TEST_F(ScreenFlow, TheHudRestartIsOffBetweenAClearAndItsScreenWhichOpensAsUsual) {
  AutoplayResult r = Play(3, {2, 1});
  ASSERT_EQ(r.outcome, "Clear");
  eng::Ref<Level> cleared = GameManager::Inst()->level();
  // Copied now because the level is destroyed when the clear screen opens, before the payment is
  // checked.
  const int coins = cleared->clearCoin;
  ASSERT_GT(coins, 0);
  // Gives the HUD a frame to take up the Clear state before its buttons are read.
  Frames(1);
  // The restart and the shop (whose skin change would build the level again) look disabled.
  for (const char* name : {"Button (reset)", "Button (shop)"}) {
    auto* button = HudLevel::Inst()->gameObject().FindChild(name)->GetComponent<eng::ui::Button>();
    EXPECT_FALSE(button->IsInteractable()) << name;
    ASSERT_TRUE(button->targetGraphic) << name;
    EXPECT_EQ(button->targetGraphic->tint, button->disabledColor) << name << " is not greyed";
  }
  // A player's tap on it, and a call from code, change nothing.
  Then({"restart"});
  // The direct call does not pass through the disabled button, so OnReset has to refuse by itself
  // while the state is Clear. Otherwise the level would be rebuilt and the clear lost before its
  // screen opened.
  HudLevel::Inst()->OnReset();
  EXPECT_EQ(GameManager::Inst()->state(), GameManager::eState::Clear);
  // Neither the clear nor the refused restarts count as failures.
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 0);
  ASSERT_TRUE(RunUntil([] { return Shown(UILevelClear::Inst()); }, 2.0f)) << "the clear screen opens as usual";
  EXPECT_FALSE(cleared);
  // The lock covers only the gap before the screen; with the screen open the button is enabled
  // again.
  EXPECT_TRUE(HudLevel::Inst()->gameObject().FindChild("Button (reset)")->GetComponent<eng::ui::Button>()->IsInteractable());
  Then({"next"});
  UserManager* user = UserManager::Inst();
  EXPECT_EQ(user->Level(), 4);
  // Paid exactly once: the attempted restarts neither lose the coins nor pay them a second time.
  EXPECT_EQ(user->Gold(), coins);
  EXPECT_FLOAT_EQ(user->MyGiftPoint(), 1.0f);
  // Once the clear has been paid, nothing may remain pending, or it could be settled again.
  EXPECT_FALSE(user->pendingClear());
}

TEST_F(ScreenFlow, TheHudRestartAfterAFailWorksAtOnce) {
  AutoplayResult r = Play(3, {1, 2});
  ASSERT_EQ(r.outcome, "Fail");
  eng::Ref<Level> failed = GameManager::Inst()->level();
  Then({"restart"});  // the fail screen is still a second away
  EXPECT_FALSE(failed);
  // A Ref to the new level, to prove below that the old level's ending does not take it away.
  eng::Ref<Level> fresh = GameManager::Inst()->level();
  // Three seconds, well past the one second after which the failed level's screen would have
  // opened. A delayed opening left over from the old level would show up in this time.
  Frames(180);
  EXPECT_FALSE(Shown(UILevelFail::Inst())) << "no fail screen over the new level";
  EXPECT_TRUE(fresh) << "the new level stays";
  EXPECT_EQ(GameManager::Inst()->state(), GameManager::eState::None);
  // The fail counts one and the restart another, 1 + 1 = 2, even though the fail screen never
  // opened.
  EXPECT_EQ(GameManager::Inst()->LvFailedCnt, 2);  // the fail and the restart
  EXPECT_EQ(UserManager::Inst()->Level(), 3);
  EXPECT_EQ(UserManager::Inst()->Gold(), 0);
}

TEST_F(ScreenFlow, WithAStoredGiftOutsideTheTableTheClearScreenShowsEveryGiftCollected) {
  UserManager::Inst()->OnLoad();
  // Rows run from 0 to the count minus one, so with 10 rows this would store index 15. A lookup
  // has to cope with finding no row.
  UserManager::Inst()->SetCurGift(DataManager::Inst()->GiftRewardCount() + 5);  // no such row
  UserManager::Inst()->OnSave();
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  ASSERT_TRUE(
      RunUntil([] { return UILevelClear::Inst() && UILevelClear::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
  UILevelClear* clear = UILevelClear::Inst();
  // With no gift left to work towards, the box with the meter gives way to the full one.
  EXPECT_FALSE(clear->gameObject().FindChild("Panel/GiftBox")->activeSelf());
  EXPECT_TRUE(clear->gameObject().FindChild("Panel/GiftBox (full)")->activeSelf());
  Then({"next"});
  EXPECT_EQ(UserManager::Inst()->Gold(), ClearCoinOf(1));
  // An ordinary clear adds a point; with no gift to collect it for, the total stays at zero. Coins
  // and level still advance.
  EXPECT_FLOAT_EQ(UserManager::Inst()->MyGiftPoint(), 0.0f);
  EXPECT_EQ(UserManager::Inst()->Level(), 2);
}

TEST_F(ScreenFlow, TheScreensSoundsFollowTheSoundSetting) {
  UserManager::Inst()->OnLoad();
  UserManager::Inst()->SetIsSound(false);
  // Saved before play, so the screens find the sound already off when they are created.
  UserManager::Inst()->OnSave();
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  ASSERT_TRUE(
      RunUntil([] { return UILevelClear::Inst() && UILevelClear::Inst()->gameObject().activeInHierarchy(); }, 2.0f));
  auto sources = UILevelClear::Inst()->gameObject().GetComponentsInChildren<eng::AudioSource>(true);
  // Guards the loop below, which would pass without checking anything if no sources were found.
  ASSERT_GE(sources.size(), 4u);  // click, coin tick, clear, fail
  for (eng::AudioSource* s : sources) EXPECT_TRUE(s->mute) << s->gameObject().name();
  for (eng::AudioSource* s : HudLevel::Inst()->gameObject().GetComponentsInChildren<eng::AudioSource>(true))
    EXPECT_TRUE(s->mute) << "the HUD came up with the sound off";
  // Muting and playing are separate: the clear sound is started as usual and simply not heard.
  EXPECT_TRUE(
      UILevelClear::Inst()->gameObject().FindChild("Sounds/Clear")->GetComponent<eng::AudioSource>()->isPlaying())
      << "muted sounds still play, silently";
}

TEST_F(ScreenFlow, AnActionWhoseButtonNeverComesIsReported) {
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  // The clear screen has no retry button, so the action waits out its four seconds and then fails.
  ThenResult t = PlayThen({"retry"}, 4.0f);
  EXPECT_FALSE(t.ok);
  // The whole text is compared, so rewording the message or the screen's description means
  // changing this line too.
  EXPECT_EQ(t.error, "the \"retry\" button never became pressable: the level clear screen is showing: its action is next");
  // The limit is longer here, but the offer stays hidden however long the wait; only the failure
  // is checked, not its wording.
  t = PlayThen({"double"}, 8.0f);  // level 1 offers no doubling
  EXPECT_FALSE(t.ok);
}

TEST_F(ScreenFlow, AnActionOfAnotherScreenNamesTheGiftBoxAndItsActions) {
  UserManager::Inst()->OnLoad();
  const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(0);
  ASSERT_NE(gift, nullptr);
  // One point short of the cost: with a cost of 2 this stores 1, and the clear's own point makes
  // it 2. The cost is read from the table, so the test holds if the first gift's price changes.
  UserManager::Inst()->SetMyGiftPoint(gift->GetPoint() - 1.0f);  // this clear fills the meter
  UserManager::Inst()->OnSave();
  AutoplayResult r = Play(1, {1});
  ASSERT_EQ(r.outcome, "Clear");
  // The full meter brings up the gift box, so continue cannot be pressed until that has been
  // answered.
  ThenResult t = PlayThen({"next"}, 4.0f);
  EXPECT_FALSE(t.ok);
  // The message names the screen now in front, not the clear screen the action belongs to, and
  // lists the actions that work there.
  EXPECT_EQ(t.error, "the \"next\" button never became pressable: the gift box is showing: its actions are gift and decline");
}

}  // namespace
}  // namespace mf::test
