/*
 * Lets child buttons and an optional hue slider choose a colour. Awake wires both to SetColor,
 * which stores the colour, updates the preview and then calls the listeners.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/resources/registry.h"
#include "engine/ui/ui_fields.h"

namespace eng::ui {

MF_REGISTER_COMPONENT(ColorPicker, Field("color", &ColorPicker::color), Field("preview", &ColorPicker::preview),
                      Field("hue", &ColorPicker::hue));

Color HueColor(float h) {
  h = h - std::floor(h);
  auto channel = [h](float offset) {
    // For h = 1/3, k is 1, 5 and 3 for red, green and blue, which gives 0, 1 and 0: pure green.
    float k = std::fmod(offset + h * 6.0f, 6.0f);
    return 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
  };
  return Color{channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

void ColorPicker::SetColor(const Color& c) {
  color = c;
  if (preview) preview->color = c;
  for (auto& f : onColorChanged) f(c);
}

void ColorPicker::Awake() {
  if (preview) preview->color = color;
  for (Button* b : gameObject().GetComponentsInChildren<Button>()) {
    Image* swatch = b->gameObject().GetComponent<Image>();
    if (!swatch) continue;
    Ref<Image> ref(swatch);
    // The swatch's colour is read at the click, so later changes to it count.
    b->onClick.push_back([this, ref] {
      if (ref) SetColor(ref->color);
    });
  }
  if (hue) hue->onValueChanged.push_back([this](float v) { SetColor(HueColor(v)); });
}

}  // namespace eng::ui
