// UISetting: the popup behind the HUD's settings button: the sound and vibration switches
// (stored and saved at once; the game's music and effects follow the sound switch at once,
// and its icon shows a crossed speaker while it is off) and the rating question (rate
// opens the store page, later asks again in two days). Created from "Prefabs/UI/Setting"
// under the popup root and destroyed on close.
#pragma once
#include <ctime>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "screens/ui_base.h"

namespace mf {

class UISetting : public PellUIBase<UISetting> {
 public:
  UISetting();

  static UISetting* OnCreate();
  void OnSound();
  void OnHaptic();
  void OnRate();
  void OnSetReviewDay();
  void OnClose();

  void OnEnable() override;

  eng::Ref<eng::ui::Toggle> tSound, tHaptic;
  std::string url;

 private:
  // The speaker icon shows the stored sound setting.
  void ShowSoundIcon();
};

// The day of the month two days after the local time `now` (1 to 31).
int ReviewDayAfter(std::time_t now);

}  // namespace mf
