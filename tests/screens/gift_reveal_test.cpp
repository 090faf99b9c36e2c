// The opened gift's reveal on the real game, headless: from the moment the won skin is shown,
// the shut box shakes, bursts open at GiftBoxOpen::kOpenAt (flash, one confetti burst, the lid
// flying off, one fanfare, one strong tap of the vibrator) and the skin grows from small to
// full size by about a second and a half; the label calls the skin by its table name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/vibration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "screens/ad_gateway.h"
#include "screens/gift_box.h"
#include "screens/gift_confetti.h"
#include "services/haptics.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class GiftReveal : public InGameTest {
 protected:
  void TearDown() override {
    eng::Vibration::SetHook(nullptr);
    InGameTest::TearDown();
  }
  // Clears level 1 with the meter one point short, so the full gift box comes up.
  void ClearIntoTheGiftBox() {
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(0);
    ASSERT_NE(gift, nullptr);
    user->SetMyGiftPoint(gift->GetPoint() - 1.0f);
    user->OnSave();
    ASSERT_NO_FATAL_FAILURE(ClearLevelOne());
    ASSERT_TRUE(RunUntil([] { return Shown(GiftBoxFilled::Inst()); }, 3.0f));
  }
  // Watches the video for the gift, a frame at a time, until the opened gift shows.
  void OpenTheGift() {
    GiftBoxFilled::Inst()->OnGetReward();
    ASSERT_TRUE(RunUntil([] {
      if (ads::Showing()) ads::PressClose();
      return Shown(GiftBoxOpen::Inst());
    }, 40.0f));
  }
};

struct RevealFrame {
  float time, skinScale, flashAlpha, bodyX, lidY, lidAlpha;
  int bursts, pieces;
  bool revealShown, fanfarePlaying;
};

TEST_F(GiftReveal, ShakesThenBurstsOpenOnceAndGrowsTheSkinOverASecondAndAHalf) {
  ClearIntoTheGiftBox();
  int strongTaps = 0, otherVibrations = 0;
  const int strong = Haptics::Inst()->nStrong[2];
  eng::Vibration::SetHook([&](const eng::Vibration::Request& r) {
    (r.kind == eng::Vibration::Request::Kind::OneShot && r.amplitude == strong ? strongTaps : otherVibrations)++;
  });
  OpenTheGift();
  GiftBoxOpen* open = GiftBoxOpen::Inst();
  eng::GameObject& screen = open->gameObject();
  eng::GameObject* reveal = screen.FindChild("Panel/Reveal");
  eng::GameObject* body = screen.FindChild("Panel/Reveal/Body");
  eng::GameObject* lid = screen.FindChild("Panel/Reveal/Lid");
  auto* flash = screen.FindChild("Flash")->GetComponent<eng::ui::Image>();
  auto* confetti = screen.FindChild("Confetti")->GetComponent<GiftConfetti>();
  auto* fanfare = screen.FindChild("Sounds/Fanfare")->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(reveal && body && lid && flash && confetti && fanfare);
  ASSERT_NE(fanfare->clip(), nullptr) << "the fanfare's sound file is there";
  ASSERT_GE(open->revealTime(), 0.0f) << "showing the gift starts its reveal";
  EXPECT_LT(open->revealTime(), 0.05f);

  std::vector<RevealFrame> seen;
  for (int i = 0; i < 3 * 60; ++i, Frames(1)) {
    seen.push_back({float(i) / 60.0f, open->_rewardImg->transform().localScale().x, flash->color.a,
                    body->GetComponent<eng::ui::RectTransform>()->anchoredPosition.x,
                    lid->GetComponent<eng::ui::RectTransform>()->anchoredPosition.y,
                    lid->GetComponent<eng::ui::CanvasGroup>()->alpha, confetti->bursts(), confetti->piecesFlying(),
                    reveal->activeSelf(), fanfare->isPlaying()});
  }
  auto first = [&](auto pred) {
    auto it = std::find_if(seen.begin(), seen.end(), pred);
    return it == seen.end() ? -1.0f : it->time;
  };
  const float opened = first([](const RevealFrame& f) { return f.bursts > 0; });
  EXPECT_NEAR(opened, GiftBoxOpen::kOpenAt, 0.05f) << "the box bursts open half a second in";

  float widestShake = 0.0f;
  for (const RevealFrame& f : seen) {
    SCOPED_TRACE(f.time);
    EXPECT_LE(f.bursts, 1) << "one confetti burst";
    if (f.time < opened) {
      widestShake = std::max(widestShake, std::abs(f.bodyX));
      EXPECT_TRUE(f.revealShown) << "the shut box shows before it opens";
      EXPECT_LT(f.skinScale, 0.05f) << "the skin is still inside";
      EXPECT_FALSE(f.fanfarePlaying);
    }
  }
  EXPECT_GT(widestShake, 8.0f) << "the shut box shakes";

  const RevealFrame& burst = seen[size_t(std::lround(opened * 60.0f))];
  EXPECT_GT(burst.flashAlpha, 0.5f) << "a white flash";
  EXPECT_GE(burst.pieces, GiftConfetti::kPieces / 2) << "confetti flies";
  EXPECT_LT(burst.skinScale, 0.3f) << "the skin starts small";
  const RevealFrame& later = seen[size_t(std::lround((opened + 0.3f) * 60.0f))];
  EXPECT_GT(later.lidY, burst.lidY + 150.0f) << "the lid flies off";
  EXPECT_LT(later.lidAlpha, 0.6f);
  EXPECT_GT(later.skinScale, burst.skinScale) << "the skin grows";

  // It springs past full size and settles there at about a second and a half.
  float settled = 0.0f;
  for (const RevealFrame& f : seen)
    if (std::abs(f.skinScale - 1.0f) > 0.01f) settled = f.time;
  EXPECT_GT(settled, 1.2f);
  EXPECT_LT(settled, 1.55f);
  EXPECT_GT(std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.skinScale < b.skinScale; })
                ->skinScale, 1.02f) << "a springy overshoot";
  const RevealFrame& end = seen.back();
  EXPECT_FLOAT_EQ(end.skinScale, 1.0f) << "and it stays there";
  EXPECT_FALSE(end.revealShown) << "the opened box is gone";
  EXPECT_EQ(end.flashAlpha, 0.0f);
  EXPECT_EQ(end.pieces, 0) << "the confetti has fallen and gone";
  EXPECT_LT(open->revealTime(), 0.0f);

  int fanfares = 0;
  for (size_t i = 1; i < seen.size(); ++i) fanfares += seen[i].fanfarePlaying && !seen[i - 1].fanfarePlaying;
  EXPECT_EQ(fanfares + (seen.front().fanfarePlaying ? 1 : 0), 1) << "one fanfare";
  EXPECT_EQ(strongTaps, 1) << "one strong tap at the opening";

  // The label calls the skin by its name from the name table.
  auto* label = screen.FindChild("Panel/Text (item)")->GetComponent<eng::ui::Text>();
  EXPECT_EQ(label->text, "NEW Domino Ball");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mf::test
