// TextLabel3D: a line of text standing in the world (a block's "x3", a bowl's missing count).
//
// Its placement is its object's transform: the text lies in the local XY plane, facing
// local +Z, centred on the origin vertically and aligned on it horizontally by `align`.
// `fontSize` is the height of a line in world units at scale 1. The renderer reads
// text/fontSize/color/align and redraws when `revision()` changes.
// Template fields: "text", "fontSize", "color", "align" ("Left", "Center", "Right").
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/resources/registry.h"

namespace eng {

class TextLabel3D : public Component {
 public:
  enum class EAlign { Left, Center, Right };

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  const Color& color() const { return color_; }
  void SetColor(const Color& c);
  EAlign align() const { return align_; }
  void SetAlign(EAlign a);
  // Grows on every change, so drawing code can keep its glyph layout until then.
  uint64_t revision() const { return revision_; }

 private:
  friend struct TextLabel3DFields;
  std::string text_;
  float fontSize_ = 1.0f;
  Color color_{1.0f};
  EAlign align_ = EAlign::Center;
  uint64_t revision_ = 1;
};

}  // namespace eng

MF_ENUM_NAMES(eng::TextLabel3D::EAlign, "Left", "Center", "Right");
