// Tweens: short eased changes of an interface object's scale, position offset, colour or
// alpha (entrance animations, pulses). They run on the object's own Tweener component in
// scaled game time, after an optional delay; deactivating the object ends them at their
// final values, so a screen taken away mid-animation never comes back half faded.
//
//   ui::Tween::Scale(panel, {0.6f, 0.6f}, {1, 1}, 0.3f, ui::Ease::OutBack);
//   ui::Tween::Fade(backdrop, 0.0f, 1.0f, 0.2f);
#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng::ui {

class Graphic;

enum class Ease { Linear, OutQuad, InOutQuad, OutBack, OutElastic };
float Eased(Ease e, float t);

class Tweener : public Component {
 public:
  struct Track {
    float delay = 0.0f, duration = 0.0f, time = 0.0f;
    Ease ease = Ease::OutQuad;
    std::function<void(float)> apply;  // eased 0..1
    std::function<void()> done;
  };
  void Add(Track t);
  bool busy() const { return !tracks_.empty(); }
  void Finish();  // every track jumps to its end

  void Update() override;
  void OnDisable() override { Finish(); }

 private:
  std::vector<Track> tracks_;
};

namespace Tween {
// The object's x/y scale from `from` to `to`.
void Scale(GameObject* go, glm::vec2 from, glm::vec2 to, float seconds, Ease ease = Ease::OutBack, float delay = 0.0f);
// The object's extra position offset (its Transform's local x/y) from `from` to `to`.
void Move(GameObject* go, glm::vec2 from, glm::vec2 to, float seconds, Ease ease = Ease::OutQuad, float delay = 0.0f);
// The alpha of the object's CanvasGroup (added when missing).
void Fade(GameObject* go, float from, float to, float seconds, Ease ease = Ease::Linear, float delay = 0.0f);
// A Graphic's colour.
void Colour(Graphic* g, const Color& from, const Color& to, float seconds, Ease ease = Ease::Linear,
            float delay = 0.0f);
// Calls `fn` once after `seconds`.
void After(GameObject* go, float seconds, std::function<void()> fn);
}  // namespace Tween

}  // namespace eng::ui
