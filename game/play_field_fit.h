// PlayFieldFit: keeps the level clear of the heads-up display. It sits on the main camera of
// the in-game scene and measures, on the live interface, every element the HUD layer draws
// (buttons, the level badge, the coin panel, their shadows, hit areas). The screen edges they
// cover, with a small margin and the platform's safe area, become the camera's fit insets, so
// the camera frames its composed view of the play field in the band the HUD leaves free.
// The composed view's shape is that band on the canvas's reference screen (720x1280): the
// camera's field of view gives its height, the band its width, so a tall phone shows more
// above and below and a wide screen more at the sides, never less than the reference.
// It measures again whenever the screen, the safe area or the HUD changes. The level's
// backdrop ("Bg") is stretched to fill the whole view, which now reaches past the composed
// view above the play field (behind the HUD) and at the sides of wide screens.
//
//   { "type": "PlayFieldFit", "hud": "HUD", "margin": 12 }
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Camera;
}

namespace mf {

class PlayFieldFit : public eng::Component {
 public:
  std::string hud = "HUD";  // the HUD layer: this child of the canvas
  float margin = 12.0f;     // canvas units kept between the HUD and the play field

  // How far (canvas units) the HUD layer's elements reach in from the bottom and the top
  // edge, margin included; zero for an edge they leave alone.
  struct Edges {
    float bottom = 0.0f, top = 0.0f;
  };
  Edges MeasureHud();

  void Start() override;
  void LateUpdate() override;

 private:
  eng::GameObject* HudLayer();
  void Apply();
  void CoverBackdrop(const eng::Camera& cam);

  // What the last measure was taken for.
  glm::ivec2 measuredScreen_{-1};
  glm::vec4 measuredSafeArea_{-1.0f};
  size_t measuredElements_ = 0;
  eng::Ref<eng::GameObject> hudLayer_;  // found once; looked up again only when gone
  eng::Ref<eng::GameObject> coveredBackdrop_;
  glm::vec4 coveredFor_{-1.0f};  // the fit insets the backdrop was stretched for
};

}  // namespace mf
