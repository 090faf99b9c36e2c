// A test ad over the user interface: while it shows, a tap on a button under it clicks
// nothing, and a button held down when the ad opens is let go without a click.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/selectable.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

// The tests build buttons on a canvas from JSON, count clicks through onClick callbacks, and open
// a rewarded ad through the shared AdSdk instance before sending pointer input. Screen positions
// are measured before the ad opens, so later taps land where the buttons were laid out. Init comes
// before ShowRewardedVideo in each test, and the click counters show who received the input.
const char* kOneButton = R"([
  { "name": "Go", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 160] },
      { "type": "Image" }, { "type": "Button" } ] }
])";

class AdOverUiTest : public UiTest {
 protected:
  // The callback keeps a reference to the caller's counter, so that variable must outlive every
  // click on the button.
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
  // A tap without the ad proves the button works at this point; otherwise an unchanged count later
  // would prove nothing.
  Tap(at);
  ASSERT_EQ(clicks, 1);

  eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
  ASSERT_TRUE(sdk.Init("0a1b2c3d4"));
  sdk.ShowRewardedVideo();
  ASSERT_TRUE(sdk.IsShowing());
  Tap(at);
  EXPECT_EQ(clicks, 1) << "the ad took the tap";

  // The countdown must reach exactly zero before close is pressed; the extra half second leaves
  // slack for frame steps.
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
  // With no Release queued, the pointer is still down after Run, and the same pointer lets go once
  // the ad is up.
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

// The testers' panel is sorted over the screen layer: drawn after the test ad and pressed
// through it, while everything else under the ad stays untouched.
TEST_F(AdOverUiTest, AnElementSortedOverTheScreenLayerIsDrawnAndPressedOverTheAd) {
  int plainClicks = 0, toolClicks = 0;
  // With the same default anchors, Go spans -80 to 80 vertically and Tool -450 to -350, so neither
  // tap can reach the other button.
  eng::GameObject* root = Canvas(R"([
    { "name": "Go", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 160] },
        { "type": "Image" }, { "type": "Button" } ] },
    { "name": "Tool", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [200, 100] },
        { "type": "Sorting", "order": 1000 }, { "type": "Image" }, { "type": "Button" } ] }
  ])");
  Find(root, "Go")->GetComponent<eng::ui::Button>()->onClick.push_back([&] { ++plainClicks; });
  Find(root, "Tool")->GetComponent<eng::ui::Button>()->onClick.push_back([&] { ++toolClicks; });
  const glm::vec2 plainAt = CentreOnScreen(Find(root, "Go")), toolAt = CentreOnScreen(Find(root, "Tool"));

  eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
  ASSERT_TRUE(sdk.Init("0a1b2c3d4"));
  sdk.ShowRewardedVideo();
  ASSERT_TRUE(sdk.IsShowing());
  Tap(plainAt);
  Tap(toolAt);
  EXPECT_EQ(plainClicks, 0) << "the ad took that tap";
  EXPECT_EQ(toolClicks, 1) << "the sorted element took its tap over the ad";
  EXPECT_TRUE(sdk.IsShowing()) << "and the ad saw nothing of it";

  eng::RenderFrame f;
  eng::RenderSystem::Gather(f);
  int over = 0, under = 0;
  // A plain image is one quad of six vertices, so dividing by six counts quads: Tool's six give
  // over = 1, Go's six under = 1.
  for (const eng::UiDrawList& list : f.ui) (list.overScreenLayer ? over : under) += int(list.vertices.size() / 6);
  EXPECT_EQ(over, 1) << "the sorted element is drawn after the ad";
  EXPECT_EQ(under, 1);
  EXPECT_FALSE(f.topLayer.empty()) << "the ad is drawn";
}

}  // namespace
}  // namespace mf::test
