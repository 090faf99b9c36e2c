/*
 * Starts a popup's entrance as separate tweens on whichever of the expected named children the
 * screen has, skipping those it lacks.
 */
#include "screens/screen_motion.h"

#include "engine/core/game_object.h"
#include "engine/ui/tween.h"

namespace mf {

void PlayPopupEntrance(eng::GameObject& screen) {
  using eng::ui::Ease;
  namespace Tween = eng::ui::Tween;
  const float t = kPopupEntranceSeconds;
  if (eng::GameObject* back = screen.FindChild("Backdrop")) Tween::Fade(back, 0.0f, 1.0f, t, Ease::OutQuad);
  if (eng::GameObject* panel = screen.FindChild("Panel")) {
    Tween::Scale(panel, {0.7f, 0.7f}, {1.0f, 1.0f}, t, Ease::OutBack);
    Tween::Fade(panel, 0.0f, 1.0f, t, Ease::OutQuad);
    // Looked up inside the panel, so it also scales with it; its own tween ends at 0.38 s, after
    // the panel's 0.25 s.
    if (eng::GameObject* title = panel->FindChild("Banner"))
      Tween::Scale(title, {0.4f, 0.4f}, {1.0f, 1.0f}, 0.3f, Ease::OutBack, 0.08f);
  }
  if (eng::GameObject* burst = screen.FindChild("Burst")) {
    Tween::Scale(burst, {0.3f, 0.3f}, {1.0f, 1.0f}, 0.5f, Ease::OutQuad, 0.05f);
    Tween::Fade(burst, 0.0f, 1.0f, 0.3f, Ease::Linear, 0.05f);
  }
}

}  // namespace mf
