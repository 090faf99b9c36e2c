// Pointer routing through the interface: a click is a press and a release inside, the
// topmost element takes the press, a full-screen backdrop blocks what lies under it, a
// press that no element takes reaches the 3D collider under it, a drag in a scroll view
// moves its content (with inertia) and clicks nothing, and the mouse wheel over a scroll view
// moves its content within its ends.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/pointer_system.h"
#include "engine/resources/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/engine/physics_helpers.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

using eng::ui::Button;

// The screen the buttons call by method name.
class ClickTarget : public eng::Component {
 public:
  std::vector<std::string> calls;
  ClickTarget() {
    BindMethod("OnA", [this] { calls.push_back("A"); });
    BindMethod("OnB", [this] { calls.push_back("B"); });
  }
};

}  // namespace

MF_REGISTER_COMPONENT(ClickTarget);

namespace {

const char* kButtons = R"([
  { "name": "Screen", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                      { "type": "ClickTarget" } ],
    "children": [
      { "name": "A", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 120] },
          { "type": "Image", "sprite": "UI/Rounded", "imageType": "Sliced" }, { "type": "Button", "onClick": ["OnA"] } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "A", "raycastTarget": true } ] } ] },
      { "name": "B", "components": [ { "type": "RectTransform", "anchoredPosition": [100, 200], "sizeDelta": [300, 120] },
          { "type": "Image" }, { "type": "Button", "onClick": ["OnB"] } ] },
      { "name": "Off", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 120] },
          { "type": "Image" }, { "type": "Button", "onClick": ["OnA"], "interactable": false } ] }
    ] }
])";

TEST_F(UiTest, AClickIsAPressAndAReleaseInsideTheButton) {
  eng::GameObject* root = Canvas(kButtons);
  auto* target = Find(root, "Screen")->GetComponent<ClickTarget>();
  auto* a = Find(root, "Screen/A")->GetComponent<Button>();
  int listened = 0;
  a->onClick.push_back([&] { ++listened; });

  Tap(glm::vec2(240, 840));  // A's left part, clear of B; through its label
  EXPECT_EQ(target->calls, std::vector<std::string>{"A"});
  EXPECT_EQ(listened, 1);

  // Pressed inside, released outside: no click, and the pressed look is gone again.
  eng::ScriptedPointer p;
  p.PressScreen({240, 840}).Hold(1);
  p.Run();
  EXPECT_TRUE(a->pressed());
  EXPECT_NEAR(a->transform().gameObject()->GetComponent<eng::ui::RectTransform>()->pressScale, a->pressedScale, 1e-6f);
  p.MoveScreen({240, 300}, 3).Release();
  p.Run();
  EXPECT_FALSE(a->pressed());
  EXPECT_EQ(target->calls.size(), 1u);

  // Where A and B overlap, B (later in the hierarchy, drawn on top) takes it.
  Tap(glm::vec2(400, 840));
  EXPECT_EQ(target->calls.back(), "B");

  // A button that is not interactable clicks nothing, and still takes the press.
  Tap(Find(root, "Screen/Off"));
  EXPECT_EQ(target->calls.size(), 2u);
  EXPECT_FALSE(eng::ui::System().Pressable(Find(root, "Screen/Off")->GetComponent<Button>()));
  EXPECT_TRUE(eng::ui::System().Pressable(Find(root, "Screen/B")->GetComponent<Button>()));
  EXPECT_FALSE(eng::ui::System().Pressable(a)) << "A's centre lies under B";
}

TEST_F(UiTest, CanvasGroupsFadeAndLockWhatIsBelowThem) {
  eng::GameObject* root = Canvas(kButtons);
  auto* target = Find(root, "Screen")->GetComponent<ClickTarget>();
  auto* group = Find(root, "Screen")->AddComponent<eng::ui::CanvasGroup>();
  group->interactable = false;
  Tap(Find(root, "Screen/B"));
  EXPECT_TRUE(target->calls.empty());
  group->interactable = true;
  group->blocksRaycasts = false;  // hits pass through the whole screen
  EXPECT_EQ(eng::ui::System().HitTest(CentreOnScreen(Find(root, "Screen/B"))), nullptr);
}

TEST_F(UiTest, TheTopmostElementTakesThePressAndABackdropBlocksWhatIsUnder) {
  eng::GameObject* box = MakeBox("Pin", {0, -6, 0}, {4, 2, 1});  // on screen under the lower half
  auto* log = box->AddComponent<EventLog>();
  eng::GameObject* root = Canvas(std::string(R"([
    { "name": "Hud", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [ { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "sizeDelta": [100, 100] }, { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Popup", "active": false, "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": "#00000080" } ] }
  ])"));
  const glm::vec2 overBox(eng::Camera::main()->WorldToScreenPoint({0, -6, 0}));

  // The HUD layer takes no hits of its own: a press beside its button reaches the pin.
  Tap(overBox);
  EXPECT_EQ(log->Count("down"), 1);
  EXPECT_EQ(log->Count("up"), 1);
  // A press on the HUD button does not.
  Tap(Find(root, "Hud/Corner"));
  EXPECT_EQ(log->Count("down"), 1);

  // A popup's full-screen backdrop takes every press under it.
  Find(root, "Popup")->SetActive(true);
  Tap(overBox);
  Tap(Find(root, "Hud/Corner"));
  EXPECT_EQ(log->Count("down"), 1);
  EXPECT_EQ(Find(root, "Hud/Corner")->GetComponent<Button>()->clickCount, 1);
}

const char* kScroll = R"([
  { "name": "Scroll View", "components": [
      { "type": "RectTransform", "sizeDelta": [400, 500] }, { "type": "Image" },
      { "type": "ScrollRect", "content": "Scroll View/Viewport/Content", "viewport": "Scroll View/Viewport" } ],
    "children": [
      { "name": "Viewport", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                            { "type": "RectMask" } ],
        "children": [
          { "name": "Content", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100] },
              { "type": "VerticalLayoutGroup", "spacing": 10, "controlWidth": true, "fitContent": true } ],
            "children": [
              { "name": "Item 0", "components": [ { "type": "RectTransform", "sizeDelta": [0, 190] }, { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Item 1", "components": [ { "type": "RectTransform", "sizeDelta": [0, 190] }, { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Item 2", "components": [ { "type": "RectTransform", "sizeDelta": [0, 190] }, { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Item 3", "components": [ { "type": "RectTransform", "sizeDelta": [0, 190] }, { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Item 4", "components": [ { "type": "RectTransform", "sizeDelta": [0, 190] }, { "type": "Image" }, { "type": "Button" } ] }
            ] } ] } ] }
])";

TEST_F(UiTest, AScrollViewDragsItsContentGlidesOnAndClicksNothing) {
  eng::GameObject* root = Canvas(kScroll);
  auto* scroll = Find(root, "Scroll View")->GetComponent<eng::ui::ScrollRect>();
  auto* content = Find(root, "Scroll View/Viewport/Content")->GetComponent<eng::ui::RectTransform>();
  auto* item0 = Find(root, "Scroll View/Viewport/Content/Item 0")->GetComponent<Button>();
  // 5 items of 190 with 10 between: 990 high in a 500 view.
  eng::ui::System().Refresh();
  EXPECT_NEAR(scroll->Range().y, 490.0f, 1e-3f);
  // Item 4 lies below the viewport: clipped, so not hit.
  EXPECT_FALSE(eng::ui::System().Pressable(Find(root, "Scroll View/Viewport/Content/Item 4")->GetComponent<Button>()));

  const glm::vec2 start = CentreOnScreen(&item0->gameObject());
  Drag(start, start + glm::vec2(0, 150), 6);  // a quick flick upwards
  EXPECT_EQ(item0->clickCount, 0) << "a drag is not a click";
  const float afterDrag = content->anchoredPosition.y;
  EXPECT_GT(afterDrag, 100.0f);
  EXPECT_GT(scroll->velocity().y, 0.0f);
  Frames(30);
  EXPECT_GT(content->anchoredPosition.y, afterDrag) << "inertia carries the content on";
  Frames(240);
  EXPECT_LE(content->anchoredPosition.y, 490.0f + 1e-3f) << "never beyond the end";
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));

  // A tap without moving still clicks a visible item.
  Tap(Find(root, "Scroll View/Viewport/Content/Item 3"));
  EXPECT_EQ(Find(root, "Scroll View/Viewport/Content/Item 3")->GetComponent<Button>()->clickCount, 1);
}

TEST_F(UiTest, TheWheelOverAScrollViewMovesItsContentWithinItsEnds) {
  eng::GameObject* root = Canvas(kScroll);
  auto* scroll = Find(root, "Scroll View")->GetComponent<eng::ui::ScrollRect>();
  auto* content = Find(root, "Scroll View/Viewport/Content")->GetComponent<eng::ui::RectTransform>();
  eng::ui::System().Refresh();
  const float range = scroll->Range().y;  // 490
  const glm::vec2 over = CentreOnScreen(Find(root, "Scroll View/Viewport/Content/Item 1"));
  auto turn = [&](glm::vec2 at, float notches) {
    eng::Input::FeedWheel(at, {0.0f, notches});
    Frames(1);
    return content->anchoredPosition.y;
  };
  EXPECT_FLOAT_EQ(turn(over, -1.0f), scroll->scrollSensitivity) << "towards the player: further down the list";
  EXPECT_FLOAT_EQ(turn(over, -0.5f), scroll->scrollSensitivity * 1.5f) << "a touchpad's part of a notch";
  EXPECT_FLOAT_EQ(turn(over, -10.0f), range) << "never past the end";
  EXPECT_FLOAT_EQ(turn(over, 1.0f), range - scroll->scrollSensitivity) << "away from the player: back up";
  EXPECT_FLOAT_EQ(turn(over, 10.0f), 0.0f) << "never past the top";
  // Outside the scroll view the wheel moves nothing; the items take no click from it.
  EXPECT_FLOAT_EQ(turn({20.0f, 20.0f}, -1.0f), 0.0f);
  EXPECT_EQ(Find(root, "Scroll View/Viewport/Content/Item 1")->GetComponent<Button>()->clickCount, 0);
  // Under a full-screen capture (an ad) the wheel goes nowhere.
  eng::Engine::Get().System<eng::PointerSystem>().SetCapture({[] { return true; }, [](const glm::vec2&, bool) {}});
  EXPECT_FLOAT_EQ(turn(over, -1.0f), 0.0f);
}

}  // namespace
}  // namespace mf::test
