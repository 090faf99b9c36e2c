// A test ad over the user interface: while it shows, a tap on a button under it clicks
// nothing, and a button held down when the ad opens is let go without a click.
#include <gtest/gtest.h>

#include "engine/sdk/ad_sdk.h"
#include "engine/ui/selectable.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

const char* kOneButton = R"([
  { "name": "Go", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 160] },
      { "type": "Image" }, { "type": "Button" } ] }
])";

class AdOverUiTest : public UiTest {
 protected:
  eng::ui::Button* MakeButton(int& clicks) {
    eng::GameObject* root = Canvas(kOneButton);
    auto* b = Find(root, "Go")->GetComponent<eng::ui::Button>();
    b->onClick.push_back([&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(AdOverUiTest, AButtonUnderTheAdIsNotClicked) {
  int clicks = 0;
  eng::ui::Button* go = MakeButton(clicks);
  const glm::vec2 at = CentreOnScreen(&go->gameObject());
  Tap(at);
  ASSERT_EQ(clicks, 1);

  eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
  ASSERT_TRUE(sdk.Init("0a1b2c3d4"));
  sdk.ShowRewardedVideo();
  ASSERT_TRUE(sdk.IsShowing());
  Tap(at);
  EXPECT_EQ(clicks, 1) << "the ad took the tap";

  ASSERT_TRUE(RunUntil([&] { return sdk.SecondsLeft() == 0.0f; }, eng::sdk::AdSdk::kRewardedSeconds + 0.5f));
  sdk.PressClose();
  Frames(1);
  ASSERT_FALSE(sdk.IsShowing());
  Tap(at);
  EXPECT_EQ(clicks, 2);
}

TEST_F(AdOverUiTest, AButtonHeldWhenTheAdOpensIsLetGoWithoutAClick) {
  int clicks = 0;
  eng::ui::Button* go = MakeButton(clicks);
  const glm::vec2 at = CentreOnScreen(&go->gameObject());
  eng::ScriptedPointer p;
  p.PressScreen(at).Hold(2);
  p.Run();
  ASSERT_TRUE(go->pressed());

  eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
  ASSERT_TRUE(sdk.Init("0a1b2c3d4"));
  sdk.ShowRewardedVideo();
  p.Release();
  p.Run();
  EXPECT_FALSE(go->pressed());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace mf::test
