// ColorPicker: a small colour chooser for the testers' panel. Its swatches are the Buttons
// below it: a click on one makes that swatch's Image colour the current colour, shown in the
// "preview" Image and reported through onColorChanged. A "hue" Slider (0 to 1) below it, when
// named, picks a fully saturated colour of that hue instead.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class ColorPicker : public Component {
 public:
  Color color{1.0f};  // template field "color": the starting colour
  Ref<Image> preview;
  Ref<Slider> hue;
  std::vector<std::function<void(const Color&)>> onColorChanged;

  const Color& CurrentColor() const { return color; }
  void SetColor(const Color& c);

  void Awake() override;
};

// The fully saturated, full-brightness colour of hue h (0 to 1, red at both ends).
Color HueColor(float h);

}  // namespace eng::ui
