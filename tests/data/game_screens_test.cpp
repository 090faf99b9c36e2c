// The game's calls into its screens: nothing answers until the screens install theirs,
// and the installed screens give the game the popup root and the blur.
#include <gtest/gtest.h>

#include "data/game_screens.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "screens/ui_manager.h"
#include "screens/ui_screens.h"
#include "tests/game/in_game_fixture.h"

namespace mf {
namespace {

// The fixture is used unchanged; a class of its own only gives these tests their suite name.
class GameScreensTest : public test::InGameTest {};

TEST_F(GameScreensTest, TheDefaultFindsNothingAndCreatesNothing) {
  // Removes whatever may already be installed, so Get() hands out the default.
  GameScreens::Install(nullptr);
  GameScreens& none = GameScreens::Get();
  // Counted after Get(), so only the calls below can change the number.
  const size_t before = eng::Engine::Get().objectCount();
  EXPECT_EQ(none.PopupRoot(), nullptr);
  EXPECT_EQ(none.FailScreen(), nullptr);
  EXPECT_EQ(none.ClearScreen(), nullptr);
  none.SetPopupBlur(true);
  none.EnsureHud();
  none.UpdateHudLevel();
  none.OpenGiftBoxFilled();
  none.OpenHint();
  none.SetCheatMonoBallsToggle(true);
  none.CloseHint();
  none.RemoveHintHand();
  none.ShowHintHand(GameScreens::HandSide::Right, {1, 2, 0});
  EXPECT_EQ(eng::Engine::Get().objectCount(), before) << "the default never creates a manager or a screen";
}

TEST_F(GameScreensTest, InstalledScreensGiveThePopupRootAndSwitchTheBlur) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  // A frame runs after the scene has loaded, before its popup root and camera are looked up.
  Frames(1);
  eng::Transform* popup = GameScreens::Get().PopupRoot();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, UiManager::Inst()->tmPopup());
  EXPECT_EQ(popup->gameObject()->name(), "Popup");

  eng::Camera* blur = GameManager::Inst()->blurCam();
  ASSERT_NE(blur, nullptr);
  // Switching on and then off needs no assumption about the camera's first state: a call that did
  // nothing would fail one of the two checks.
  GameScreens::Get().SetPopupBlur(true);
  EXPECT_TRUE(blur->enabled());
  GameScreens::Get().SetPopupBlur(false);
  EXPECT_FALSE(blur->enabled());

  // Comes last because the checks above need the installed screens.
  GameScreens::Install(nullptr);
  EXPECT_EQ(GameScreens::Get().PopupRoot(), nullptr) << "uninstalling puts the do-nothing default back";
}

}  // namespace
}  // namespace mf
