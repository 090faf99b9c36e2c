// Toggles with groups, sliders, input fields, number formats, tweens and animation states
// on interface objects.
#include <gtest/gtest.h>

#include "engine/fx/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/number_format.h"
#include "engine/ui/selectable.h"
#include "engine/ui/tween.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

using eng::ui::Toggle;

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
  // Paths such as "Group/Sound/Check" start below the canvas root. The three toggles and their
  // gaps take 3 * 190 + 2 * 10 = 590 of the 600 units, so they do not overlap and a tap at a
  // centre meets one toggle. The checkmarks take no raycasts, which leaves the tap to the toggle's
  // own image.
  eng::GameObject* root = Canvas(R"([
    { "name": "Group", "components": [ { "type": "RectTransform", "sizeDelta": [600, 100] }, { "type": "ToggleGroup" },
                                       { "type": "HorizontalLayoutGroup", "spacing": 10 } ],
      "children": [
        { "name": "Sound", "components": [ { "type": "RectTransform", "sizeDelta": [190, 100] }, { "type": "Image" },
            { "type": "Toggle", "isOn": true, "group": "Group", "checkmark": "Group/Sound/Check" } ],
          "children": [ { "name": "Check", "components": [ { "type": "Image", "raycastTarget": false } ] } ] },
        { "name": "Music", "components": [ { "type": "RectTransform", "sizeDelta": [190, 100] }, { "type": "Image" },
            { "type": "Toggle", "group": "Group", "checkmark": "Group/Music/Check" } ],
          "children": [ { "name": "Check", "components": [ { "type": "Image", "raycastTarget": false } ] } ] },
        { "name": "Alone", "components": [ { "type": "RectTransform", "sizeDelta": [190, 100] }, { "type": "Image" },
            { "type": "Toggle" } ] }
      ] }
  ])");
  auto* sound = Find(root, "Group/Sound")->GetComponent<Toggle>();
  auto* music = Find(root, "Group/Music")->GetComponent<Toggle>();
  auto* alone = Find(root, "Group/Alone")->GetComponent<Toggle>();
  std::vector<bool> changes;
  sound->onValueChanged.push_back([&](bool on) { changes.push_back(on); });
  // The checkmarks already agree with isOn before any tap, so the initial state from the template
  // is applied to them too.
  EXPECT_TRUE(Find(root, "Group/Sound/Check")->activeSelf());
  EXPECT_FALSE(Find(root, "Group/Music/Check")->activeSelf());

  // Only Music is tapped. The group switches Sound off, which hides its checkmark and calls its
  // listener once, with false.
  Tap(&music->gameObject());
  EXPECT_TRUE(music->isOn);
  EXPECT_FALSE(sound->isOn);
  EXPECT_FALSE(Find(root, "Group/Sound/Check")->activeSelf());
  EXPECT_EQ(changes, std::vector<bool>{false});
  Tap(&music->gameObject());  // the last one on stays on
  EXPECT_TRUE(music->isOn);
  // Three taps go on, off, on. An odd number is needed to tell flipping from staying off.
  Tap(&alone->gameObject());
  Tap(&alone->gameObject());
  Tap(&alone->gameObject());
  EXPECT_TRUE(alone->isOn);  // no group: it flips each time
  // Alone is a child of the group object but names no group, so turning it on leaves Music as it
  // was. Membership comes from the "group" field, not from the hierarchy.
  EXPECT_TRUE(music->isOn);
}

TEST_F(UiTest, ASliderValueDrivesItsFillAndDraggingSetsIt) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Meter", "components": [ { "type": "RectTransform", "sizeDelta": [400, 40] }, { "type": "Image" },
        { "type": "Slider", "interactable": false, "fillRect": "Meter/Fill", "value": 0.4 } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] } ] },
    { "name": "Volume", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 60] },
        { "type": "Image" }, { "type": "Slider", "fillRect": "Volume/Fill", "maxValue": 10, "wholeNumbers": true } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] } ] }
  ])");
  auto* meter = Find(root, "Meter")->GetComponent<eng::ui::Slider>();
  EXPECT_NEAR(meter->value(), 0.4f, 1e-6f);
  // The fill's width is the value's share of the slider: 0.4 * 400 = 160, and after SetValue 0.6 *
  // 400 = 240. The fill needs no size of its own in the template.
  EXPECT_NEAR(GeomOf(Find(root, "Meter/Fill")).size.x, 160.0f, 1e-3f);
  meter->SetValue(0.6f);
  EXPECT_NEAR(GeomOf(Find(root, "Meter/Fill")).size.x, 240.0f, 1e-3f);
  // At 720x1280 the canvas scale is 1, so offsets in screen pixels equal canvas units in the drags
  // below.
  const glm::vec2 c = CentreOnScreen(&meter->gameObject());
  Drag(c, c + glm::vec2(150, 0), 5);  // a display slider does not follow the pointer
  EXPECT_NEAR(meter->value(), 0.6f, 1e-6f);

  auto* volume = Find(root, "Volume")->GetComponent<eng::ui::Slider>();
  // The start value lies outside the slider's 0 to 10, so an 8 can only have come from the
  // listener.
  float told = -1.0f;
  volume->onValueChanged.push_back([&](float v) { told = v; });
  const glm::vec2 v = CentreOnScreen(&volume->gameObject());
  // The drag ends 200 + 100 = 300 units from the left edge of a slider 400 wide. That is 0.75 of
  // the range 0 to 10, or 7.5 before rounding.
  Drag(v, v + glm::vec2(100, 0), 5);       // 3/4 of the way along
  EXPECT_FLOAT_EQ(volume->value(), 8.0f);  // 7.5 rounds to a whole number
  EXPECT_FLOAT_EQ(told, 8.0f);
}

TEST_F(UiTest, AnInputFieldTakesTypedTextWhileFocused) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Field", "components": [ { "type": "RectTransform", "sizeDelta": [300, 80] }, { "type": "Image" },
        { "type": "InputField", "contentType": "IntegerNumber", "characterLimit": 4,
          "textComponent": "Field/Text", "placeholder": "Field/Placeholder" } ],
      "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                    { "name": "Placeholder", "components": [ { "type": "Text", "text": "Level" } ] } ] },
    { "name": "Elsewhere", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 300] }, { "type": "Image" } ] }
  ])");
  auto* field = Find(root, "Field")->GetComponent<eng::ui::InputField>();
  std::vector<std::string> ended;
  field->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
  // Text goes to the focused field, so what is fed before the first tap is dropped, not kept for
  // later.
  eng::ui::System().FeedText("12");  // not focused yet: nothing
  EXPECT_EQ(field->text, "");
  Tap(&field->gameObject());
  EXPECT_TRUE(field->isFocused());
  // Focus alone hides the placeholder, while the text is still empty.
  EXPECT_FALSE(Find(root, "Field/Placeholder")->activeSelf());
  // Characters are filtered one by one: "-", "1", "2" and "3" are kept, "a" and "." are dropped,
  // and "456" comes after the limit is reached. The sign counts as one of the four.
  eng::ui::System().FeedText("-1a2.3456");
  EXPECT_EQ(field->text, "-123");  // digits and a leading sign only, four characters at most
  eng::ui::System().FeedKey(eng::ui::UiSystem::Key::Backspace);
  EXPECT_EQ(field->text, "-12");
  // Enter ends the edit: the field loses focus and its listeners get the final text once.
  eng::ui::System().FeedKey(eng::ui::UiSystem::Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"-12"});
  // The Text component that shows the value is checked after a frame has run, as the field's own
  // text may be ahead of it until then.
  Frames(1);
  EXPECT_EQ(Find(root, "Field/Text")->GetComponent<eng::ui::Text>()->text, "-12");

  // Focusing again keeps the old text, so the 9 is appended to "-12" and makes "-129", exactly at
  // the limit.
  Tap(&field->gameObject());
  eng::ui::System().FeedText("9");
  Tap(Find(root, "Elsewhere"));  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "-129");
}

TEST(UiNumberFormat, PercentAndGroupedNumbersAsAnEnglishPhoneShowsThem) {
  // Text around the braces is copied as it stands. P multiplies by 100 and adds the sign, and the
  // digit after P or N is the number of decimals: 2 / 3 with P0 is 66.67, shown as 67%. Halves
  // round away from zero, so -1234.5 becomes -1,235, and percentages are grouped as well (12.5
  // gives 1,250%).
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  } cases[] = {
      {"{0:P0}", 0.6, "60%"},
      {"{0:P0}", 0.4, "40%"},
      {"{0:P0}", 1.0, "100%"},
      {"{0:P0}", 0.0, "0%"},
      {"{0:P0}", 2.0 / 3.0, "67%"},
      {"{0:P1}", 0.125, "12.5%"},
      {"{0:P0}", 12.5, "1,250%"},
      {"{0:N0}", 1234, "1,234"},
      {"{0:N0}", 1234567, "1,234,567"},
      {"{0:N0}", 0, "0"},
      {"{0:N0}", 999, "999"},
      {"{0:N0}", -1234.5, "-1,235"},
      {"{0:N2}", 1234.5, "1,234.50"},
      {"+{0:N0}", 60, "+60"},
      {"{0}", 7, "7"},
      {"x{0:N0} coins", 2500, "x2,500 coins"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::ui::FormatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST_F(UiTest, TweensAndAnimationStatesMoveScaleAndFadeInterfaceObjects) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" } ] },
    { "name": "GetCoin", "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] },
        { "type": "Animation", "states": [ { "name": "DoubleCoin", "duration": 0.4,
            "keys": [ { "t": 0 }, { "t": 0.2, "scale": [1.5, 1.5, 1] }, { "t": 0.4 } ] } ] } ] }
  ])");
  eng::GameObject* panel = Find(root, "Panel");
  // Three tweens run on one object at once, each on a property of its own, so none replaces
  // another.
  eng::ui::Tween::Scale(panel, {0.5f, 0.5f}, {1, 1}, 0.3f, eng::ui::Ease::OutQuad);
  eng::ui::Tween::Fade(panel, 0.0f, 1.0f, 0.3f);
  eng::ui::Tween::Colour(panel->GetComponent<eng::ui::Image>(), eng::Color(1, 0, 0, 1), eng::Color(0, 0, 1, 1), 0.3f);
  // No frame has run yet, so the width is 200 * 0.5 = 100 from the tween's start scale.
  EXPECT_NEAR(GeomOf(panel).size.x, 100.0f, 1e-3f);  // the start values apply at once
  // The expected values fit a step of 1/60 s: nine frames are 0.15 s, half of the 0.3 s, so size
  // and alpha must lie strictly between their ends.
  Frames(9);
  const float mid = GeomOf(panel).size.x;
  EXPECT_GT(mid, 100.0f);
  EXPECT_LT(mid, 200.0f);
  // The alpha in force is read from the interface system's list of elements. The pointer refers
  // into that list, so it is used before more frames run.
  const eng::ui::Element* e = nullptr;
  for (auto& el : eng::ui::System().elements())
    if (el.go.get() == panel) e = &el;
  ASSERT_NE(e, nullptr);
  EXPECT_GT(e->alpha, 0.0f);
  EXPECT_LT(e->alpha, 1.0f);
  // With the nine before, 21 frames come to about 0.35 s, past the end of all three tweens.
  Frames(12);
  EXPECT_NEAR(GeomOf(panel).size.x, 200.0f, 1e-3f);
  EXPECT_EQ(panel->GetComponent<eng::ui::Image>()->color, eng::Color(0, 0, 1, 1));

  // Taken away mid-tween, an object comes back at its end values.
  eng::ui::Tween::Fade(panel, 1.0f, 0.0f, 1.0f);
  Frames(5);
  // Five frames are far short of the one-second fade, and no frame runs after this call. The alpha
  // of 0 must therefore be set by the deactivation itself.
  panel->SetActive(false);
  // The template gives Panel no CanvasGroup, so the one read here was added by Fade.
  EXPECT_NEAR(panel->GetComponent<eng::ui::CanvasGroup>()->alpha, 0.0f, 1e-6f);

  auto* anim = Find(root, "GetCoin")->GetComponent<eng::Animation>();
  ASSERT_TRUE(anim->Play("DoubleCoin", 0));
  // Twelve frames reach the key at 0.2 s, where the scale of 1.5 makes 100 wide into 150. The
  // tolerance of 3 allows for a sample slightly beside the key.
  Frames(12);
  EXPECT_NEAR(GeomOf(Find(root, "GetCoin")).size.x, 150.0f, 3.0f);
  // In all 32 frames, about 0.53 s, pass the state's 0.4 s. It does not loop, and the last key,
  // which names no scale, brings the width back to 100.
  Frames(20);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(GeomOf(Find(root, "GetCoin")).size.x, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace mf::test
