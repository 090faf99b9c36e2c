/*
 * The setters store a value and raise the revision only when it differs from the current one, so
 * setting the same text every frame costs drawing code no new layout. The registration exposes the
 * four stored values as template fields.
 */
#include "engine/text/text_label_3d.h"

namespace eng {

void TextLabel3D::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++revision_;
}

void TextLabel3D::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  ++revision_;
}

void TextLabel3D::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  ++revision_;
}

void TextLabel3D::SetAlign(EAlign a) {
  if (a == align_) return;
  align_ = a;
  ++revision_;
}

// The fields are private; the label class befriends this struct so that the pointers to them can
// be formed here.
struct TextLabel3DFields {
  static auto Text() { return Field("text", &TextLabel3D::text_); }
  static auto FontSize() { return Field("fontSize", &TextLabel3D::fontSize_); }
  static auto Colour() { return Field("color", &TextLabel3D::color_); }
  static auto Align() { return Field("align", &TextLabel3D::align_); }
};

MF_REGISTER_COMPONENT(TextLabel3D, TextLabel3DFields::Text(), TextLabel3DFields::FontSize(),
                      TextLabel3DFields::Colour(), TextLabel3DFields::Align());

}  // namespace eng
