#include "engine/ui/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <system_error>
#include <tuple>
#include <utility>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/font_check.h"
#include "engine/render/game_font.h"
#include "engine/render/gl_image.h"
#include "engine/resources/resources.h"

namespace eng::ui {

namespace {

// The glyphs and panel shapes fill a 1024 square; the atlas grows downwards, in steps of 64
// rows, when the game's pictures need more (up to the 2048 every GL ES 3.0 device takes).
constexpr int kAtlasW = 1024, kAtlasH = 1024, kAtlasMaxH = 2048, kAtlasStepH = 64;
// Clear pixels around each picture: the smaller mipmaps of a picture drawn small would
// otherwise mix in the edge of its neighbour.
constexpr int kPictureGap = 8;
constexpr int kGlyphsW = 512;  // the glyphs' half
constexpr uint32_t kFirst = 32, kLast = 126;

// ---- distance functions (pixels; negative inside) ----
using Sdf = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
struct Painter {
  std::vector<uint8_t>& px;
  int stride;
  // Covers the rectangle with colour where the distance is negative (1 px antialiasing).
  void Fill(glm::ivec4 r, const Sdf& sdf, glm::vec4 colour, float soft = 1.0f) {
    for (int y = 0; y < r.w; ++y)
      for (int x = 0; x < r.z; ++x) {
        float d = sdf(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
        float a = std::clamp(0.5f - d / soft, 0.0f, 1.0f) * colour.a;
        if (a <= 0.0f) continue;
        uint8_t* o = &px[(size_t(r.y + y) * size_t(stride) + size_t(r.x + x)) * 4];
        // "over" compositing in straight alpha
        float da = o[3] / 255.0f, outA = a + da * (1.0f - a);
        for (int k = 0; k < 3; ++k) {
          float dc = o[k] / 255.0f;
          float c = outA > 0 ? (colour[k] * a + dc * da * (1.0f - a)) / outA : 0.0f;
          o[k] = uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        }
        o[3] = uint8_t(std::lround(outA * 255.0f));
      }
  }
};

const glm::vec4 kWhite(1.0f);

// The baked file: this tag, the content hash, width and height (32-bit), then the RGBA rows.
constexpr char kBakedTag[8] = {'M', 'F', 'U', 'I', 'A', 'T', 'L', '1'};
constexpr size_t kBakedHeader = sizeof kBakedTag + 8 + 4 + 4;

// FNV-1a, 64 bits.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
};

}  // namespace

std::filesystem::path BakedAtlasFile() { return MF_BAKED_UI_ATLAS; }

UiAtlas& UiAtlas::Get() {
  static UiAtlas atlas(GameFontFile().bytes, GameFontFile().source,
                       Resources::AssetsDir() / "Resources" / kInterfacePictureFolder, BakedAtlasFile());
  return atlas;
}

UiAtlas::UiAtlas(std::vector<uint8_t> font, std::string source, const std::filesystem::path& pictures,
                 std::filesystem::path baked)
    : fontData_(std::move(font)), baked_(std::move(baked)) {
  Plan(source, pictures);
}

const AtlasSprite* UiAtlas::Sprite(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return &sprites_[i];
  return nullptr;
}

const AtlasGlyph& UiAtlas::Glyph(uint32_t cp) const {
  if (cp < kFirst || cp > kLast) cp = '?';
  return glyphs_[cp - kFirst];
}

void UiAtlas::Plan(const std::string& source, const std::filesystem::path& pictures) {
  // The panel shapes on the right half's first rows, the game's pictures below them, glyphs
  // on the left half.
  auto add = [&](const char* name, glm::ivec4 rect, glm::vec4 border) { entries_.push_back({name, rect, border, {}}); };
  const int S = 128;
  int x = 512;
  for (const char* n : {"UI/Rounded", "UI/Shadow", "UI/Gloss"}) {
    add(n, {x, 0, S, S}, glm::vec4(60));
    x += S;
  }
  add("UI/Circle", {x, 0, S, S}, glm::vec4(0));
  add("UI/Ring", {512, S + kPictureGap, S, S}, glm::vec4(60));
  add("UI/White", {kAtlasW - 12, S + kPictureGap, 4, 4}, glm::vec4(0));  // clear of every edge
  PlanPictures(pictures, 2 * S + kPictureGap);
  for (const Entry& e : entries_) {
    AtlasSprite s;
    s.uv = glm::vec4(float(e.rect.x) / kAtlasW, float(e.rect.y) / float(height_), float(e.rect.x + e.rect.z) / kAtlasW,
                     float(e.rect.y + e.rect.w) / float(height_));
    s.size = glm::vec2(e.rect.z, e.rect.w);
    s.border = e.border;
    sprites_.push_back(s);
  }

  const std::string fault = PlanGlyphs(/*checked=*/false);
  if (fault.empty()) return;
  log::Error("font {0}: {1}; the interface uses the built-in font", source, fault);
  const std::span<const uint8_t> builtIn = BuiltInFontFile();
  fontData_.assign(builtIn.begin(), builtIn.end());
  // The build checked its own copy: it bakes the label atlas from it, which refuses a bad font.
  if (!PlanGlyphs(/*checked=*/true).empty()) fontData_.clear();
}

void UiAtlas::PlanPictures(const std::filesystem::path& folder, int top) {
  // Every .png under the folder, named by its path there: "Icon/Restart.png" is "UI/Icon/Restart".
  // Only the sizes are read now; the pixels come in Paint().
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    if (!folder.empty()) log::Error("ui atlas: no picture folder {0}", folder.string());
    return;
  }
  struct Found {
    fs::path file;
    std::string name;
    int w = 0, h = 0;
  };
  std::vector<Found> found;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    Found f{it->path(), "UI/" + fs::relative(it->path(), folder).replace_extension().generic_string()};
    if (!ImageSize(f.file, f.w, f.h)) {
      log::Error("ui atlas: {0} is not a picture", f.file.string());
      continue;
    }
    found.push_back(std::move(f));
  }
  if (ec) log::Error("ui atlas: cannot list {0}: {1}", folder.string(), ec.message());
  // Shelves, lowest pictures first: the taller ones end the last shelf.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return std::tie(a.h, a.name) < std::tie(b.h, b.name); });
  int x = kGlyphsW, y = top + kPictureGap, shelf = 0, bottom = 0;
  for (Found& f : found) {
    if (x + f.w > kAtlasW) {
      x = kGlyphsW;
      y += shelf + kPictureGap;
      shelf = 0;
    }
    if (x + f.w > kAtlasW || y + f.h > kAtlasMaxH) {
      log::Error("ui atlas: {0} ({1}x{2} px) does not fit the atlas", f.file.string(), f.w, f.h);
      continue;
    }
    entries_.push_back({f.name, {x, y, f.w, f.h}, glm::vec4(0), f.file});
    x += f.w + kPictureGap;
    shelf = std::max(shelf, f.h);
    bottom = std::max(bottom, y + f.h);
  }
  height_ = std::max(kAtlasH, (bottom + kAtlasStepH - 1) / kAtlasStepH * kAtlasStepH);
}

std::string UiAtlas::PlanGlyphs(bool checked) {
  // Glyph metrics and their places (shelf packing) on the left half; the distance fields
  // come in Paint().
  glyphs_.assign(kLast - kFirst + 1, AtlasGlyph{});
  glyphRects_.assign(glyphs_.size(), glm::ivec4(0));
  fontOk_ = false;
  if (!checked) {
    std::string fault = FontFault(fontData_.data(), fontData_.size());
    if (!fault.empty()) return fault;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, fontData_.data(), 0)) return "not a font stb_truetype takes";
  fontScale_ = stbtt_ScaleForPixelHeight(&info, base_);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = float(asc) * fontScale_;
  descent_ = -float(desc) * fontScale_;
  sdfPerPixel_ = 128.0f / float(padding_) / 255.0f;
  int px = 0, py = 0, shelf = 0;
  for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
    AtlasGlyph& g = glyphs_[cp - kFirst];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
    g.advance = float(adv) * fontScale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, int(cp), fontScale_, fontScale_, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) continue;
    const int w = x1 - x0 + 2 * padding_, h = y1 - y0 + 2 * padding_;
    if (px + w > kGlyphsW) {
      px = 0;
      py += shelf + 1;
      shelf = 0;
    }
    // Paint writes each glyph's distance field into its box: the box must be in the picture.
    if (w > kGlyphsW || py + h > kAtlasH)
      return Format("the glyph of {0} ({1} x {2} px) does not fit the atlas", CodepointName(cp), w, h);
    glyphRects_[cp - kFirst] = glm::ivec4(px, py, w, h);
    g.visible = true;
    g.offset = glm::vec2(float(x0 - padding_), float(y0 - padding_));
    g.size = glm::vec2(w, h);
    g.uv = glm::vec4(float(px) / kAtlasW, float(py) / float(height_), float(px + w) / kAtlasW,
                     float(py + h) / float(height_));
    px += w + 1;
    shelf = std::max(shelf, h);
  }
  fontOk_ = true;
  return "";
}

const UiAtlasImage& UiAtlas::Image() {
  if (painting_.valid()) painting_.get();
  if (!painted_) {
    painted_ = true;
    Make();
  }
  return image_;
}

void UiAtlas::PaintAhead() {
  if (painted_ || painting_.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return;  // a browser build without threads paints when the atlas is first asked for
#endif
  painted_ = true;  // the thread paints; Image() waits for it
  painting_ = std::async(std::launch::async, [this] { Make(); });
}

void UiAtlas::Paint() {
  image_.width = kAtlasW;
  image_.height = height_;
  image_.rgba.assign(size_t(kAtlasW) * size_t(height_) * 4, 0);
  // Glyphs: white, the distance in alpha.
  stbtt_fontinfo info;
  if (fontOk_ && stbtt_InitFont(&info, fontData_.data(), 0)) {
    for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
      if (!glyphs_[cp - kFirst].visible) continue;
      glm::ivec4 r = glyphRects_[cp - kFirst];
      int w = 0, h = 0, xo = 0, yo = 0;
      unsigned char* sdf =
          stbtt_GetCodepointSDF(&info, fontScale_, int(cp), padding_, 128, 128.0f / float(padding_), &w, &h, &xo, &yo);
      if (!sdf) continue;
      for (int y = 0; y < std::min(h, r.w); ++y)
        for (int x = 0; x < std::min(w, r.z); ++x) {
          uint8_t* o = &image_.rgba[(size_t(r.y + y) * kAtlasW + size_t(r.x + x)) * 4];
          o[0] = o[1] = o[2] = 255;
          o[3] = sdf[y * w + x];
        }
      stbtt_FreeSDF(sdf, nullptr);
    }
  }
  Painter p{image_.rgba, kAtlasW};
  auto rectOf = [&](const char* name) {
    for (auto& e : entries_)
      if (e.name == name) return e.rect;
    return glm::ivec4(0);
  };
  const float S = 128.0f;
  const glm::vec2 c(S / 2);
  p.Fill(
      rectOf("UI/White"), [](glm::vec2) { return -10.0f; }, kWhite);
  p.Fill(
      rectOf("UI/Rounded"), [&](glm::vec2 q) { return RoundBox(q, c, glm::vec2(63), 56); }, kWhite);
  p.Fill(
      rectOf("UI/Shadow"), [&](glm::vec2 q) { return RoundBox(q, c, glm::vec2(44), 40) + 10.0f; },
      glm::vec4(0, 0, 0, 1), 38.0f);
  {
    // A highlight: strong at the top edge, gone by the middle.
    glm::ivec4 r = rectOf("UI/Gloss");
    for (int y = 0; y < r.w; ++y) {
      float a = std::clamp(1.0f - float(y) / (S * 0.55f), 0.0f, 1.0f);
      glm::ivec4 row(r.x, r.y + y, r.z, 1);
      p.Fill(
          row, [&](glm::vec2 q) { return RoundBox(glm::vec2(q.x, float(y) + 0.5f), c, glm::vec2(63), 56); },
          glm::vec4(1, 1, 1, a * a));
    }
  }
  p.Fill(
      rectOf("UI/Circle"), [&](glm::vec2 q) { return Circle(q, c, 63); }, kWhite);
  // The outline of "UI/Rounded", for a chosen cell's frame.
  p.Fill(
      rectOf("UI/Ring"), [&](glm::vec2 q) { return std::abs(RoundBox(q, c, glm::vec2(57), 50)) - 6.0f; }, kWhite);
  // The game's pictures, decoded here (off the frame when painted ahead).
  for (const Entry& e : entries_) {
    if (e.file.empty()) continue;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!DecodeImage(e.file, w, h, rgba) || w != e.rect.z || h != e.rect.w) {
      log::Error("ui atlas: {0} cannot be read as a {1}x{2} picture", e.file.string(), e.rect.z, e.rect.w);
      continue;
    }
    for (int y = 0; y < h; ++y)
      std::copy_n(&rgba[size_t(y) * size_t(w) * 4], size_t(w) * 4,
                  &image_.rgba[(size_t(e.rect.y + y) * kAtlasW + size_t(e.rect.x)) * 4]);
  }
  image_.version += 1;
}

uint64_t UiAtlas::ContentHash() const {
  Hash h;
  h.AddValue(kAtlasW);
  h.AddValue(height_);
  h.AddValue(base_);
  h.AddValue(padding_);
  const uint64_t fontSize = fontOk_ ? fontData_.size() : 0;
  h.AddValue(fontSize);
  if (fontOk_) h.Add(fontData_.data(), fontData_.size());
  for (const glm::ivec4& r : glyphRects_) h.AddValue(r);
  for (const Entry& e : entries_) {
    h.Add(e.name.data(), e.name.size() + 1);
    h.AddValue(e.rect);
    h.AddValue(e.border);
    if (e.file.empty()) continue;
    std::ifstream in(e.file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint64_t size = in ? bytes.size() : ~0ull;  // a file that cannot be read matches nothing
    h.AddValue(size);
    h.Add(bytes.data(), bytes.size());
  }
  return h.h;
}

bool UiAtlas::SaveBaked(const std::filesystem::path& file) {
  const UiAtlasImage& image = Image();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const uint64_t hash = ContentHash();
  const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
  out.write(kBakedTag, sizeof kBakedTag);
  out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
  out.write(reinterpret_cast<const char*>(&w), sizeof w);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  out.write(reinterpret_cast<const char*>(image.rgba.data()), std::streamsize(image.rgba.size()));
  return bool(out.flush());
}

bool UiAtlas::LoadBaked() {
  if (baked_.empty()) return false;
  std::ifstream in(baked_, std::ios::binary);
  char header[kBakedHeader];
  if (!in.read(header, sizeof header) || std::memcmp(header, kBakedTag, sizeof kBakedTag) != 0) return false;
  uint64_t hash = 0;
  uint32_t w = 0, h = 0;
  std::memcpy(&hash, header + sizeof kBakedTag, sizeof hash);
  std::memcpy(&w, header + sizeof kBakedTag + 8, sizeof w);
  std::memcpy(&h, header + sizeof kBakedTag + 12, sizeof h);
  if (w != uint32_t(kAtlasW) || h != uint32_t(height_) || hash != ContentHash()) return false;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  if (!in.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) return false;
  image_.width = int(w);
  image_.height = int(h);
  image_.rgba = std::move(rgba);
  image_.version += 1;
  return true;
}

}  // namespace eng::ui
