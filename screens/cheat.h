// Cheat: the testers' panel, the child "Cheat" of the popup root. Its show toggle ("Button
// (showCheat)") opens and closes the group of controls ("Btn"): jump to a level, restart or
// skip, mono-coloured balls, generator overrides, recolouring the balls or the background,
// and the owned skin counters. The panel exists in every build and is shown only when the
// developer settings allow it (--cheats, or "showCheats" in the deployment settings).
//
// Every field shows its current value when the panel opens and after each action. Number
// fields take whole or decimal numbers as typed. A text that is not a number, or a number out
// of the field's bounds, gives one line on the panel naming the field and its bounds:
//   level: 1 or more; 0 or below only closes the end screens (and says so);
//   score: any whole number; it changes nothing, its button switches the blur off;
//   ball size: above 0, at most 1.3 (the largest ball); larger sizes are cut to 1.3 and the
//   override goes on, saying so;
//   ball count per generator: 1 to kMaxBallCount (the balls parked at start-up), since a
//   generator of 0 balls leaves a level that never ends;
//   ball and stick skins: 0 to the rewards of that kind in the gift table.
// Text that is not a number stops the handler at that field (what it did before stays done),
// and so does a bound that stops the action.
#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace mf {

class Cheat : public eng::Component {
 public:
  static constexpr float kMaxBallSize = 1.3f;
  static constexpr int kMaxBallCount = 500;

  eng::Ref<eng::ui::InputField> lvInput;
  eng::Ref<eng::ui::InputField> scoreInput;
  eng::Ref<eng::ui::Toggle> _toggleMonoBalls;
  eng::Ref<eng::ui::ColorPicker> picker;
  eng::Ref<eng::ui::Toggle> _toggleGmMode;
  eng::Ref<eng::ui::InputField> input_ballSize;
  eng::Ref<eng::ui::InputField> input_ballCount;
  eng::Ref<eng::ui::Toggle> _rndSize;
  eng::Ref<eng::ui::InputField> ballCntInput;
  eng::Ref<eng::ui::InputField> stickCntInput;
  eng::Ref<eng::ui::Text> txtMessage;  // the one-line message of a refused field

  void OnUpdateScore();
  void OnGoLv();
  void OnSetBall();
  void OnSetGM();
  void OnSetBallColor();
  void OnSetBg();
  void OnNext(bool isReset);
  void OnBallCntSet();
  void OnStcikCntSet();

  // The mono-balls toggle, set by the game manager when its switch changes (no callback).
  void SetMonoBallsToggle(bool on);
  eng::ui::Toggle* showToggle() const { return _toggle.get(); }
  eng::GameObject* controls() const { return goBtn.get(); }
  const std::string& message() const { return _message; }

  // Writes the current values into the fields.
  void ShowCurrentValues();

  void Awake() override;
  void Start() override;

 private:
  // The field's number, or nothing (and the message) when its text is not one.
  std::optional<int> ReadInt(eng::ui::InputField* field, const char* what, const std::string& bounds);
  std::optional<float> ReadFloat(eng::ui::InputField* field, const char* what, const std::string& bounds);
  // Sets a skin counter (kind "Ball" or "Stick") from its field within the gift table's rewards.
  void SetSkinCount(eng::ui::InputField* field, const char* what, const char* kind, const char* key);
  void Say(const std::string& text);
  void ClearMessage();
  void CloseEndScreens();

  eng::Ref<eng::ui::Toggle> _toggle;
  eng::Ref<eng::GameObject> goBtn;
  std::string _message;
};

// Whole and decimal numbers as a tester types them: spaces around and a leading sign are
// fine, anything else is not a number.
std::optional<int> ParseWholeNumber(const std::string& text);
std::optional<float> ParseDecimalNumber(const std::string& text);

}  // namespace mf
