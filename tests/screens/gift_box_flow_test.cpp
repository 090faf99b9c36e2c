// The gift box on the real game, headless: a clear that fills the meter opens the full gift
// box instead of the clear screen; a rewarded video opens it and shows the won skin, "no,
// thanks" empties the meter and keeps the gift; once every gift is won no box opens again.
// The won skin is then unlocked in the shop, and wearing it rebuilds the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/resources/resources.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "screens/gift_box.h"
#include "screens/ui_level_clear.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

class GiftBoxFlow : public InGameTest {
 protected:
  // Clears level 1 with the meter one point short of the current gift.
  void ClearWithTheMeterOneShort(int curGift = 0, int won = 0) {
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    user->SetCurGift(curGift);
    user->SetMyRewardCnt(won);
    const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(curGift);
    ASSERT_NE(gift, nullptr);
    user->SetMyGiftPoint(std::max(0.0f, gift->GetPoint() - 1.0f));
    user->OnSave();
    Play();
  }
  void Play() {
    ASSERT_NO_FATAL_FAILURE(ClearLevelOne());
    Frames(70);  // the screens come a second after the decision
  }
  void Then(std::vector<std::string> actions) {
    ThenResult t = PlayThen(actions);
    ASSERT_TRUE(t.ok) << t.error;
  }
  static bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
};

TEST_F(GiftBoxFlow, FillingTheMeterOpensTheBoxAndAVideoWinsTheGiftWithoutCoins) {
  ClearWithTheMeterOneShort();
  const GiftRewardData won = *GiftRewardManager::Inst()->gift();
  GiftBoxFilled* box = GiftBoxFilled::Inst();
  ASSERT_TRUE(Shown(box)) << "the full meter opens the gift box";
  EXPECT_FALSE(Shown(UILevelClear::Inst())) << "instead of the clear screen";
  EXPECT_EQ(GameManager::Inst()->level(), nullptr) << "the cleared level is removed";
  EXPECT_TRUE(box->goButtons[0]->activeSelf()) << "a video is ready";
  EXPECT_FALSE(box->goButtons[2]->activeSelf()) << "continue comes after three seconds";
  EXPECT_EQ(GiftBoxFilled::OnCreate(), nullptr) << "one box at a time";
  // The box rattles.
  auto* icon = box->gameObject().FindChild("Panel/Box/Icon")->GetComponent<eng::ui::RectTransform>();
  float widest = 0.0f;
  for (int i = 0; i < 30; ++i, Frames(1)) widest = std::max(widest, std::abs(icon->anchoredPosition.x));
  EXPECT_GT(widest, 3.0f);

  Then({"gift"});
  GiftBoxOpen* open = GiftBoxOpen::Inst();
  ASSERT_TRUE(Shown(open));
  UserManager* user = UserManager::Inst();
  EXPECT_EQ(user->MyRewardCnt(), 1);
  EXPECT_EQ(user->CurGift(), 1) << "the next gift is on the meter";
  EXPECT_FLOAT_EQ(user->MyGiftPoint(), 0.0f);
  const std::string type = won.Type();
  for (eng::Transform* child : open->_tmTxt->transform().children())
    EXPECT_EQ(child->gameObject()->activeSelf(), child->gameObject()->name() == "Image (" + type + ")")
        << child->gameObject()->name();

  EXPECT_EQ(open->_rewardImg->sprite, "Atlas/ingame/ShopItem/Balls/Ball-1") << "the won skin's picture";
  EXPECT_TRUE(eng::Resources::Find(open->_rewardImg->sprite, ".png")) << "found whatever the letter case";

  Then({"next"});
  EXPECT_FALSE(Shown(GiftBoxOpen::Inst()));
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(user->Level(), 2);
  EXPECT_EQ(user->Gold(), 0) << "a clear that fills the meter pays no coins";
  EXPECT_EQ(eng::Store::GetInt("usr_level", -1), 2);

  // The shop now offers the won skin; wearing it builds level 2 again with the new balls.
  ASSERT_EQ(type, "Ball");
  const std::string choose = "shop:ball:" + std::to_string(won.Reward_Index());
  Then({choose});
  EXPECT_EQ(user->SelectedBall(), won.Reward_Index());
  EXPECT_EQ(user->Level(), 2);
  Level* lv = GameManager::Inst()->level();
  ASSERT_NE(lv, nullptr);
  const std::string skin = "Ball " + std::to_string(won.Reward_Index());
  EXPECT_TRUE(RunUntil([&] {
    auto balls = lv->gameObject().GetComponentsInChildren<Ball>();
    return !balls.empty() && balls.front()->gameObject().name() == skin;
  }, 5.0f)) << "the rebuilt level's balls wear " << skin;
}

TEST_F(GiftBoxFlow, DecliningEmptiesTheMeterAndKeepsTheSameGift) {
  ClearWithTheMeterOneShort();
  ASSERT_TRUE(Shown(GiftBoxFilled::Inst()));
  Then({"decline"});  // after the three seconds, and an interstitial
  UserManager* user = UserManager::Inst();
  EXPECT_FALSE(Shown(GiftBoxFilled::Inst()));
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(user->Level(), 2);
  EXPECT_FLOAT_EQ(user->MyGiftPoint(), 0.0f);
  EXPECT_EQ(user->CurGift(), 0);
  EXPECT_EQ(user->MyRewardCnt(), 0);
  EXPECT_EQ(user->Gold(), 0);
  EXPECT_FLOAT_EQ(eng::Store::GetFloat("usr_GiftPoint", -1.0f), 0.0f) << "saved with the level";
}

TEST_F(GiftBoxFlow, OnceEveryGiftIsWonNoBoxOpensAgain) {
  const int last = DataManager::Inst()->GiftRewardCount() - 1;
  ASSERT_GE(last, 0);
  ClearWithTheMeterOneShort(last, last);  // every gift but the last is already won
  ASSERT_TRUE(Shown(GiftBoxFilled::Inst()));
  Then({"gift", "next"});
  UserManager* user = UserManager::Inst();
  EXPECT_EQ(user->MyRewardCnt(), last + 1);
  for (int i = 0; i < 2; ++i) {
    // The next level is decided as cleared, as its bottles would report it.
    GameManager* gm = GameManager::Inst();
    ASSERT_NE(gm->level(), nullptr);
    for (auto& bowl : gm->level()->bowlList) bowl->isFilled = true;
    gm->SetBallsMoved(1.0f);
    ASSERT_EQ(gm->state(), GameManager::eState::Clear);
    Frames(70);
    EXPECT_FALSE(Shown(GiftBoxFilled::Inst())) << "clear " << i + 1 << " after the last gift";
    ASSERT_TRUE(Shown(UILevelClear::Inst()));
    Then({"next"});
  }
}

}  // namespace
}  // namespace mf::test
