// UIGuide: the first-time guide. A free pointing hand grabs the level's pin and drags it
// the way it slides out, over and over, along a dotted trail, with a one-line caption
// ("Caption") under the HUD. The level closes it on the player's first pull, and it goes
// by itself when its level goes. It lies over the HUD and under the popups opened after it,
// and nothing in it takes the pointer, so the pin under the hand stays pressable. One at a
// time, from "Prefabs/UI/Guide" under the popup root.
#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "screens/ui_base.h"

namespace mf {

class UIGuide : public PellUIBase<UIGuide> {
 public:
  static constexpr float kLoopSeconds = 2.0f;  // one drag: press, slide, let go, fade, pause

  // Shows the guide of the level `owner` (replacing one shown before): the hand drags from
  // the world point `from` to `to`.
  static UIGuide* OnCreate(eng::GameObject* owner, const std::string& caption, const glm::vec3& from,
                           const glm::vec3& to);
  void OnClose();

  void Update() override;

  // How far along the drag the hand is at `t` seconds into a loop (0 at the grab, 1 at the
  // end), and how visible it is.
  static float DragAt(float t);
  static float AlphaAt(float t);

  glm::vec3 from{0.0f}, to{0.0f};
  eng::Ref<eng::GameObject> owner;

 private:
  void Place();

  float time_ = 0.0f;
};

}  // namespace mf
