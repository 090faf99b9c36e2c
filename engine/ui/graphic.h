// The visible elements of the interface: Image and Text, both Graphics. A Graphic is drawn
// in its element's rectangle, in hierarchy order, tinted by its colour (and by a button's
// state look), faded by the CanvasGroups above it; `raycastTarget` says whether it takes
// the pointer (a full-screen backdrop image takes every press that reaches it).
//
// Image: a sprite of the interface atlas ("UI/Rounded", or one of the game's pictures; see
// ui_atlas.h) or a picture resource path. Simple stretches it over the rectangle
// (preserveAspect fits it inside); Sliced keeps the sprite's corners at `sliceScale` canvas
// units per sprite pixel and stretches the middle (rounded panels at any size); Filled
// shows the part `fillAmount` along fillMethod from fillOrigin (bars).
// Text: one or more lines ("\n"), `fontSize` canvas units per line, aligned in the
// rectangle, optionally wrapped at spaces and shrunk to fit (bestFit), with an outline
// and a drop shadow for readability over the game.
#pragma once
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// Where Graphics put their quads: canvas units in, pixels out, batched by picture and clip.
struct DrawContext {
  UiDrawList* list = nullptr;
  const UiAtlasImage* atlas = nullptr;
  float pixelsPerUnit = 1.0f;
  float alpha = 1.0f;
  bool clipped = false;
  glm::ivec4 clip{0};

  // A quad from `min` to `max` (canvas units); uv = u0, v0 (top), u1, v1 (bottom).
  void Quad(const std::string* picture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, const Color& color,
            float sdf = 0.0f);
};

class Graphic : public Component {
 public:
  Color color{1.0f};
  bool raycastTarget = true;
  Color tint{1.0f};  // the state look a Selectable puts on its target graphic; not a template field

  Color drawColor(float alpha) const {
    Color c = color * tint;
    c.a *= alpha;
    return c;
  }
  virtual void Populate(DrawContext& ctx, const Geom& g) const = 0;
};

class Image : public Graphic {
 public:
  enum class EType { Simple, Sliced, Filled };
  enum class EFillMethod { Horizontal, Vertical };

  std::string sprite = "UI/White";
  EType type = EType::Simple;
  float sliceScale = 1.0f;
  EFillMethod fillMethod = EFillMethod::Horizontal;
  int fillOrigin = 0;  // 0: left or bottom, 1: right or top
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  void Populate(DrawContext& ctx, const Geom& g) const override;
};

class Text : public Graphic {
 public:
  using EAlign = Alignment;

  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 40.0f;
  float lineSpacing = 1.0f;
  EAlign alignment = EAlign::MiddleCenter;
  bool wrap = false;
  bool bestFit = false;
  bool outline = false;
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
  float outlineWidth = 3.0f;  // canvas units
  bool shadow = false;
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  glm::vec2 shadowOffset{0.0f, -4.0f};

  // Width of a line of this text at this size, canvas units.
  float LineWidth(const std::string& line, float size) const;
  // The lines as laid out in a rectangle of the given width at the given size.
  std::vector<std::string> Lines(float width, float size) const;
  // The size bestFit gives in a rectangle (fontSize when it fits or bestFit is off).
  float FittedSize(glm::vec2 box) const;

  void Populate(DrawContext& ctx, const Geom& g) const override;
};

}  // namespace eng::ui
