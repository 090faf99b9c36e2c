// UILevelFail: the popup after a failed level. It shows the gift meter as it stands (a
// failed level adds no point) and a coin reward of "+0", and offers a retry that builds
// the same level again. The failed level stays behind it, blurred, until the retry.
// Taken from the pool ("Prefabs/UI/Level Fail") under the popup root.
#pragma once
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/ui_base.h"

namespace mf {

class UILevelFail : public PellUIBase<UILevelFail> {
 public:
  UILevelFail();

  // Creates the screen under the popup root when none exists; nullptr otherwise.
  static UILevelFail* OnCreate();
  void OnReset();  // the retry button

  void OnEnable() override;

 private:
  void OnClose();

  eng::Ref<eng::ui::Slider> _slider;
  eng::Ref<eng::ui::Text> _text;
};

// Shows the player's gift progress on a screen's "GiftBox" (or "GiftBox (full)" when every
// gift is collected or the stored gift has no row); answers the meter's value.
struct GiftMeter {
  eng::Ref<eng::ui::Slider> slider;
  eng::Ref<eng::ui::Text> text;
  eng::Ref<eng::GameObject> box, full;

  // Finds the parts below the screen's root.
  void Find(eng::GameObject& screen);
  // Whether a gift is still to come (a row exists and not all are collected); its points.
  static bool GiftAhead(float& points);
  void ShowFull(bool full);
  void Show(float value);
};

}  // namespace mf
