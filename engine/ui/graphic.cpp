/*
 * Turns images and texts into textured quads appended to a draw list. Each Populate works out
 * corners in canvas units and passes them to DrawContext::Quad, which converts them to pixels and
 * extends the last batch or starts a new one. Text first settles its size with FittedSize, splits
 * itself with Lines, both measuring through LineWidth, and then places its glyphs layer by layer.
 * Quads keep the order of the calls, so what must appear in front is added later.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/resources/registry.h"
#include "engine/core/utf8.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_fields.h"

MF_ENUM_NAMES(eng::ui::Image::EType, "Simple", "Sliced", "Filled");
MF_ENUM_NAMES(eng::ui::Image::EFillMethod, "Horizontal", "Vertical");

namespace eng::ui {

MF_REGISTER_COMPONENT(Image, UiField<Image>("color", &Image::color),
                      UiField<Image>("raycastTarget", &Image::raycastTarget), UiField<Image>("sprite", &Image::sprite),
                      UiField<Image>("imageType", &Image::type), UiField<Image>("sliceScale", &Image::sliceScale),
                      UiField<Image>("fillMethod", &Image::fillMethod),
                      UiField<Image>("fillOrigin", &Image::fillOrigin),
                      UiField<Image>("fillAmount", &Image::fillAmount),
                      UiField<Image>("preserveAspect", &Image::preserveAspect));
MF_REGISTER_COMPONENT(Text, UiField<Text>("color", &Text::color), UiField<Text>("raycastTarget", &Text::raycastTarget),
                      UiField<Text>("text", &Text::text), UiField<Text>("fontSize", &Text::fontSize),
                      UiField<Text>("lineSpacing", &Text::lineSpacing), UiField<Text>("alignment", &Text::alignment),
                      UiField<Text>("wrap", &Text::wrap), UiField<Text>("bestFit", &Text::bestFit),
                      UiField<Text>("outline", &Text::outline), UiField<Text>("outlineColor", &Text::outlineColor),
                      UiField<Text>("outlineWidth", &Text::outlineWidth), UiField<Text>("shadow", &Text::shadow),
                      UiField<Text>("shadowColor", &Text::shadowColor),
                      UiField<Text>("shadowOffset", &Text::shadowOffset));

void DrawContext::Quad(const std::string* picture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, const Color& color,
                       float sdf) {
  // A rectangle under a negative scale arrives with its corners swapped: draw it mirrored.
  if (max.x < min.x) {
    std::swap(min.x, max.x);
    std::swap(uv.x, uv.z);
  }
  if (max.y < min.y) {
    std::swap(min.y, max.y);
    std::swap(uv.y, uv.w);
  }
  // Invisible and empty quads stop here, so callers may pass cells of zero width or height without
  // checking them first.
  if (color.a <= 0.001f || max.x <= min.x || max.y <= min.y) return;
  UiBatch* b = list->batches.empty() ? nullptr : &list->batches.back();
  // Only the last batch is a candidate: joining an earlier one would move this quad behind
  // whatever was added in between. A change of texture or clip therefore starts a new batch.
  const bool sameTexture = b && (picture ? (!b->atlas && b->picture == *picture) : b->atlas == atlas);
  if (!b || !sameTexture || b->clipped != clipped || (clipped && b->clip != clip)) {
    UiBatch nb;
    nb.atlas = picture ? nullptr : atlas;
    if (picture) nb.picture = *picture;
    nb.clipped = clipped;
    nb.clip = clip;
    nb.first = list->vertices.size();
    list->batches.push_back(nb);
    // The push may move the vector's storage, and the new batch is the one to count into.
    b = &list->batches.back();
  }
  const glm::vec2 p0 = min * pixelsPerUnit, p1 = max * pixelsPerUnit;
  // Canvas y grows upwards while uv.y is the top of the picture, so the bottom corners take uv.w
  // and the top ones uv.y.
  const UiVertex bl{{p0.x, p0.y}, {uv.x, uv.w}, color, sdf}, br{{p1.x, p0.y}, {uv.z, uv.w}, color, sdf},
      tl{{p0.x, p1.y}, {uv.x, uv.y}, color, sdf}, tr{{p1.x, p1.y}, {uv.z, uv.y}, color, sdf};
  // Two triangles sharing the diagonal from bottom left to top right; the batch count must grow by
  // the same six vertices.
  for (const UiVertex& v : {bl, br, tr, bl, tr, tl}) list->vertices.push_back(v);
  b->count += 6;
}

// ---- Image ----

void Image::Populate(DrawContext& ctx, const Geom& g) const {
  UiAtlas& atlas = UiAtlas::Get();
  const AtlasSprite* s = atlas.Sprite(sprite);
  // A name the atlas does not know is taken as a picture resource path.
  const std::string* picture = s ? nullptr : &sprite;
  const glm::vec4 uv = s ? s->uv : glm::vec4(0, 1, 1, 0);  // pictures are stored bottom row first
  const Color c = drawColor(ctx.alpha);
  glm::vec2 min = g.min, max = g.min + g.size;

  if (type == EType::Sliced && s && s->border != glm::vec4(0.0f)) {
    // Corners keep their size (shrunk together when the rectangle is too small for them).
    glm::vec4 b = s->border * sliceScale * glm::vec4(g.scale, g.scale);
    const float fx = std::min(1.0f, g.size.x / std::max(b.x + b.z, 1e-4f));
    const float fy = std::min(1.0f, g.size.y / std::max(b.y + b.w, 1e-4f));
    // One factor serves both axes, so corners keep their proportions. With borders of 20 and 20 in
    // a width of 30 and ample height, f is 0.75: each border becomes 15 and the middle column has
    // no width left.
    const float f = std::min(fx, fy);
    b *= f;
    const float xs[4] = {min.x, min.x + b.x, max.x - b.z, max.x};
    const float ys[4] = {min.y, min.y + b.y, max.y - b.w, max.y};
    // Texture coordinates per sprite pixel. The cuts in the texture use the unscaled border,
    // whatever size the corners are drawn at.
    const float du = (uv.z - uv.x) / s->size.x, dv = (uv.w - uv.y) / s->size.y;
    const float us[4] = {uv.x, uv.x + s->border.x * du, uv.z - s->border.z * du, uv.z};
    const float vs[4] = {uv.w, uv.w - s->border.y * dv, uv.y + s->border.w * dv, uv.y};  // bottom to top
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        ctx.Quad(picture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}, c);
    return;
  }
  glm::vec4 q = uv;
  if (type == EType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == EFillMethod::Horizontal) {
      if (fillOrigin == 0) {
        max.x = min.x + (max.x - min.x) * f;
        // The texture is cut by the same fraction as the rectangle, so a bar is uncovered rather
        // than squeezed: at 0.25 the left quarter of the picture fills the left quarter of the
        // element.
        q.z = uv.x + (uv.z - uv.x) * f;
      } else {
        min.x = max.x - (max.x - min.x) * f;
        q.x = uv.z - (uv.z - uv.x) * f;
      }
    } else {
      if (fillOrigin == 0) {
        max.y = min.y + (max.y - min.y) * f;
        // Filling from the bottom keeps the bottom coordinate uv.w and moves the top one towards
        // it.
        q.y = uv.w - (uv.w - uv.y) * f;
      } else {
        min.y = max.y - (max.y - min.y) * f;
        q.w = uv.y + (uv.w - uv.y) * f;
      }
    }
  } else if (preserveAspect && s && s->size.x > 0 && s->size.y > 0) {
    // Fitted on the unsigned size; a mirrored element keeps its signs.
    const float aspect = s->size.x / s->size.y;
    glm::vec2 size = glm::abs(g.size);
    // A square sprite in a 200x100 rectangle has aspect 1 against 2, so the height decides and it
    // is drawn 100x100, centred.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    size *= glm::sign(g.size);
    min = g.centre() - size * 0.5f;
    max = min + size;
  }
  ctx.Quad(picture, min, max, q, c);
}

// ---- Text ----

float Text::LineWidth(const std::string& line, float size) const {
  UiAtlas& a = UiAtlas::Get();
  // The font size covers ascent plus descent, so this factor turns glyph advances into canvas
  // units; the lower bound of 1 avoids a division by zero.
  const float scale = size / std::max(a.ascent() + a.descent(), 1.0f);
  float w = 0.0f;
  for (uint32_t cp : Codepoints(line)) w += a.Glyph(cp).advance;
  return w * scale;
}

std::vector<std::string> Text::Lines(float width, float size) const {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!wrap || LineWidth(line, size) <= width) {
      out.push_back(line);
    } else {
      // Break at spaces; a word longer than the line stays whole.
      std::string cur;
      size_t i = 0;
      while (i <= line.size()) {
        size_t sp = line.find(' ', i);
        std::string word = line.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string trial = cur.empty() ? word : cur + " " + word;
        // With "aa bb" and room for one word, the trial "aa bb" is too wide: "aa" is output, "bb"
        // starts the next line, and the space between them is dropped.
        if (!cur.empty() && LineWidth(trial, size) > width) {
          out.push_back(cur);
          cur = word;
        } else {
          cur = trial;
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      out.push_back(cur);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

float Text::FittedSize(glm::vec2 box) const {
  if (!bestFit) return fontSize;
  float size = fontSize;
  const float smallest = fontSize * 0.3f;
  while (size > smallest) {
    // The text is broken again at every size, because smaller letters can need fewer lines. A font
    // size of 40 is tried at 40, 37.6, about 35.3 and so on, and does not go below 12, even if the
    // text still overflows there.
    auto lines = Lines(box.x, size);
    float widest = 0.0f;
    for (auto& l : lines) widest = std::max(widest, LineWidth(l, size));
    if (widest <= box.x + 0.01f && float(lines.size()) * size * lineSpacing <= box.y + 0.01f) break;
    size *= 0.94f;
  }
  return std::max(size, smallest);
}

void Text::Populate(DrawContext& ctx, const Geom& g) const {
  UiAtlas& a = UiAtlas::Get();
  if (text.empty() || !a.hasFont()) return;
  // Fitting and wrapping ignore the element's scale, so an element that grows or shrinks in an
  // animation keeps its line breaks.
  const glm::vec2 box = g.size / g.scale;  // unscaled units
  const float size = FittedSize(box);
  const std::vector<std::string> lines = Lines(box.x, size);
  const float unit = g.scale.y;  // canvas units per unscaled unit (vertically)
  const float px = size * unit;  // drawn line height
  const float glyphScale = px / (a.ascent() + a.descent());
  const float lineStep = px * lineSpacing;
  // The last line adds its own height, not a full step: three lines of 40 with spacing 1.5 take 2
  // * 60 + 40 = 160.
  const float blockH = lineStep * float(lines.size() - 1) + px;
  // Alignments count row by row from the top left: value 5 gives column 2 (right) and row 1
  // (middle).
  const int col = int(alignment) % 3, row = int(alignment) / 3;
  float top = row == 0 ? g.min.y + g.size.y : row == 1 ? g.centre().y + blockH * 0.5f : g.min.y + blockH;
  const float edge = 0.5f;
  // Converts the outline width to glyph pixels and then to a drop in the distance field. A lower
  // level reaches further out from the letter; the floor of 0.12 limits how far a thick outline
  // can go.
  const float outlined = std::max(0.12f, edge - outlineWidth / glyphScale * unit * a.sdfPerPixel());

  struct Layer {
    glm::vec2 offset;
    Color color;
    float level;
  };
  std::vector<Layer> layers;
  if (shadow) {
    Color sc = shadowColor;
    // Shadow and outline fade with the text's own alpha, the state tint and the groups above.
    sc.a *= color.a * tint.a * ctx.alpha;
    // An outlined text casts the shadow of its outlined shape, so the shadow uses the same level.
    layers.push_back({shadowOffset * g.scale, sc, outline ? outlined : edge});
  }
  if (outline) {
    Color oc = outlineColor;
    oc.a *= color.a * tint.a * ctx.alpha;
    layers.push_back({glm::vec2(0.0f), oc, outlined});
  }
  layers.push_back({glm::vec2(0.0f), drawColor(ctx.alpha), edge});

  // Each layer covers all lines before the next begins, so the outline of one letter cannot cover
  // the face of its neighbour.
  for (const Layer& layer : layers) {
    float lineTop = top;
    for (const std::string& line : lines) {
      // Glyphs are scaled by the vertical scale in both directions, so the width used for
      // alignment is too.
      const float w = LineWidth(line, size) * unit;
      float x = col == 0 ? g.min.x : col == 1 ? g.centre().x - w * 0.5f : g.min.x + g.size.x - w;
      const float baseline = lineTop - a.ascent() * glyphScale;
      for (uint32_t cp : Codepoints(line)) {
        const AtlasGlyph& gl = a.Glyph(cp);
        if (gl.visible) {
          glm::vec2 tl(x + gl.offset.x * glyphScale, baseline - gl.offset.y * glyphScale);
          glm::vec2 mn(tl.x, tl.y - gl.size.y * glyphScale), mx(tl.x + gl.size.x * glyphScale, tl.y);
          ctx.Quad(nullptr, mn + layer.offset, mx + layer.offset, gl.uv, layer.color, layer.level);
        }
        // Glyphs without a picture still move the pen, which is how they leave a gap.
        x += gl.advance * glyphScale;
      }
      lineTop -= lineStep;
    }
  }
}

}  // namespace eng::ui
