// The settings screen on the real game, headless: opened from the HUD and worked through
// the interface's pointer path; its switches are saved at once and survive a reopened store,
// and the rating buttons store their answer at once.
#include <gtest/gtest.h>

#include <ctime>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/input/scripted_pointer.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "screens/hud_level.h"
#include "screens/ui_setting.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/ui_tap.h"

namespace mf::test {
namespace {

class SettingFlow : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    eng::Platform::SetOpenLinkHook([this](const std::string& link) { links.push_back(link); });
    AutoplayRequest req;
    req.level = 2;
    req.timeLimit = 2.0f;  // the level is still being played behind the screen
    ASSERT_TRUE(PlayLevel(req).ran);
  }
  void TearDown() override {
    eng::Platform::SetOpenLinkHook(nullptr);
    InGameTest::TearDown();
  }
  // A press and a release at the centre of `path` under `root`, through the pointer path.
  void Tap(eng::GameObject& root, const std::string& path) {
    eng::GameObject* go = root.FindChild(path);
    ASSERT_NE(go, nullptr) << path;
    auto* target = go->GetComponent<eng::ui::Selectable>();
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(eng::ui::System().Pressable(target)) << path;
    ASSERT_TRUE(TapCentre(go));
    Frames(1);
  }
  UISetting* OpenFromHud() {
    Tap(HudLevel::Inst()->gameObject(), "Button (setting)");
    return UISetting::Inst();
  }
  std::vector<std::string> links;
};

TEST_F(SettingFlow, TheSwitchesShowTheStoredValuesAndAreSavedAtOnceSurvivingAReopenedStore) {
  UserManager* user = UserManager::Inst();
  ASSERT_TRUE(user->IsSound());
  UISetting* screen = OpenFromHud();
  ASSERT_NE(screen, nullptr) << "the HUD's settings button opens the screen";
  EXPECT_TRUE(screen->tSound->isOn);
  EXPECT_EQ(screen->tHaptic->isOn, user->AvailableHaptic());
  const bool haptic = user->AvailableHaptic();

  Tap(screen->gameObject(), "Panel/Sound/Switch");
  Tap(screen->gameObject(), "Panel/Haptics/Switch");
  EXPECT_FALSE(user->IsSound());
  EXPECT_EQ(user->AvailableHaptic(), !haptic);
  EXPECT_FALSE(screen->gameObject().FindChild("Panel/Sound/Switch/On")->activeSelf()) << "the switch shows off";

  // What a later run of the game reads: the store as written, opened afresh.
  ASSERT_TRUE(eng::Store::Close());
  ASSERT_TRUE(eng::Store::Open(dataDir));
  user->OnLoad();
  EXPECT_FALSE(user->IsSound());
  EXPECT_EQ(user->AvailableHaptic(), !haptic);

  // Opened again, the screen shows what is stored.
  Tap(screen->gameObject(), "Panel/Button (close)");
  screen = OpenFromHud();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->tSound->isOn);
  EXPECT_EQ(screen->tHaptic->isOn, !haptic);
}

TEST_F(SettingFlow, RateOpensTheStorePageAndLaterIsSavedAtOnce) {
  UISetting* screen = OpenFromHud();
  ASSERT_NE(screen, nullptr);
  eng::Ref<UISetting> first = screen;
  Tap(screen->gameObject(), "Panel/Button (rate)");
  Frames(1);
  EXPECT_FALSE(first) << "rating closes the screen";
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "market://details?id=" + eng::Platform::PackageId());
  EXPECT_TRUE(UserManager::Inst()->IsReviewd());

  screen = OpenFromHud();
  ASSERT_NE(screen, nullptr);
  Tap(screen->gameObject(), "Panel/Button (later)");
  const int expected = ReviewDayAfter(std::time(nullptr));
  ASSERT_TRUE(eng::Store::Close());
  ASSERT_TRUE(eng::Store::Open(dataDir));
  UserManager::Inst()->OnLoad();
  EXPECT_EQ(UserManager::Inst()->DayOfReview(), expected) << "later is on disk without any other save";
  EXPECT_TRUE(UserManager::Inst()->IsReviewd());
}

TEST(ReviewDay, TwoDaysOnCarryIntoTheNextMonth) {
  auto at = [](int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
  };
  EXPECT_EQ(ReviewDayAfter(at(2026, 1, 30)), 1);   // a 31-day month
  EXPECT_EQ(ReviewDayAfter(at(2026, 2, 27)), 1);   // February of a common year
  EXPECT_EQ(ReviewDayAfter(at(2028, 2, 28)), 1);   // and of a leap year
  EXPECT_EQ(ReviewDayAfter(at(2026, 12, 31)), 2);  // into the next year
  EXPECT_EQ(ReviewDayAfter(at(2026, 6, 10)), 12);
}

}  // namespace
}  // namespace mf::test
