/*
 * Decides whether a font file can be handed to stb_truetype, and answers with an empty string or
 * the first fault found, in words. The checks run from the outside in: the table directory, the
 * tables' sizes and counts, the glyph offsets, the character map, the outlines, and last the
 * glyphs that the game's characters map to. Each stage reads through offsets and counts that
 * earlier stages have checked and stored in the checker, so their order matters. Composite glyphs
 * are followed recursively, and what is learnt of a glyph is kept for the others that use it.
 */
#include "engine/render/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/format.h"

namespace eng {

namespace {

// Composite glyphs are drawn by stb_truetype recursively, each part's points copied into
// the whole: deeper nesting (or a loop) would exhaust the stack, and parts reused many
// times over would make a glyph of more points than its counters hold.
constexpr int kMaxPartDepth = 8;
// Only composites can reach this: a simple glyph has at most 65536 points and 32767 contours, so
// its bound is 65536 + 2 * 32767 = 131070, just under 131072.
constexpr uint64_t kMaxGlyphVertices = uint64_t(1) << 17;

// Big-endian reads; every caller has checked the bytes are inside the file.
struct Bytes {
  // Borrowed from the caller of FontFault, which must keep the bytes alive during the check.
  const uint8_t* data;
  size_t size;
  uint16_t U16(size_t at) const { return uint16_t(data[at] << 8 | data[at + 1]); }
  int16_t S16(size_t at) const { return int16_t(U16(at)); }
  // The high half is widened before the shift; as a promoted int, a set top bit would overflow.
  uint32_t U32(size_t at) const { return uint32_t(U16(at)) << 16 | U16(at + 2); }
};

struct Table {
  size_t offset = 0, length = 0;
  bool found = false;
};

// The extent of a glyph's points (and of the origin, which stb_truetype gives every
// point that has no control point), and an upper bound of stb_truetype's vertex count.
struct Shape {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // 0 means that the glyph draws nothing, and a composite passes over such a part.
  uint64_t vertices = 0;
};

std::string Tag(const uint8_t* p) {
  std::string tag(reinterpret_cast<const char*>(p), 4);
  // Puts '?' for unprintable bytes so that a damaged tag still gives a readable message. Bytes
  // above 127 are caught whether char is signed or not.
  for (char& c : tag)
    if (c < 32 || c > 126) c = '?';
  return tag;
}

class FontChecker {
 public:
  FontChecker(const uint8_t* data, size_t size) : b_{data, size} {}

  std::string Run() {
    // Loca needs the glyph count and offset format from Tables, and Glyphs needs the offsets
    // checked by Loca. Codepoints comes last because it lets stb_truetype itself read the file.
    std::string fault = Directory();
    if (fault.empty()) fault = Tables();
    if (fault.empty()) fault = Loca();
    if (fault.empty()) fault = Cmap();
    if (fault.empty()) fault = Glyphs();
    if (fault.empty()) fault = Codepoints();
    return fault;
  }

 private:
  std::string Directory() {
    if (b_.size < 12) return Format("{0} bytes, too short for a font's header", b_.size);
    if (b_.size > kFontMaxBytes) return Format("{0} bytes, larger than a font the game reads", b_.size);
    const uint32_t version = b_.U32(0);
    if (version == 0x4f54544f) return "CFF outlines (OTTO), not TrueType";
    if (version == 0x74746366) return "a font collection (ttcf), not one font";
    if (version != 0x00010000 && version != 0x74727565) return "no TrueType sfnt version at its start";
    numTables_ = b_.U16(4);
    if (numTables_ == 0) return "its table directory is empty";
    // A 12-byte header and 16 bytes a table: 10 tables end at 172.
    directoryEnd_ = 12 + 16 * size_t(numTables_);
    if (directoryEnd_ > b_.size)
      return Format("its table directory of {0} tables ends past the end of the file", numTables_);
    for (size_t i = 0; i < numTables_; ++i) {
      const size_t at = 12 + 16 * i;
      // Both are 32-bit values in the file; held in 64 bits, their sum below cannot wrap round to
      // a small number and pass.
      const uint64_t offset = b_.U32(at + 8), length = b_.U32(at + 12);
      if (offset < directoryEnd_) return Format("table \"{0}\" starts inside the table directory", Tag(b_.data + at));
      if (offset + length > b_.size)
        return Format("table \"{0}\" (offset {1}, {2} bytes) ends past the end of the file ({3} bytes)",
                      Tag(b_.data + at), offset, length, b_.size);
    }
    return "";
  }

  // The first table of the tag, as stb_truetype looks it up.
  Table Find(const char* tag) const {
    // Needs Directory to have passed, since it reads the records without checks. When a tag is
    // listed twice the first one wins.
    for (size_t i = 0; i < numTables_; ++i) {
      const uint8_t* p = b_.data + 12 + 16 * i;
      if (std::equal(p, p + 4, tag)) return {b_.U32(12 + 16 * i + 8), b_.U32(12 + 16 * i + 12), true};
    }
    return {};
  }

  std::string Tables() {
    // The least length covers the fixed fields read from a table. It is 0 where the size depends
    // on the glyph count: hmtx is measured further down, loca and glyf in Loca.
    const struct {
      const char* tag;
      size_t least;
      Table* table;
    } required[] = {{"head", 54, &head_}, {"hhea", 36, &hhea_}, {"maxp", 6, &maxp_}, {"hmtx", 0, &hmtx_},
                    {"loca", 0, &loca_},  {"glyf", 0, &glyf_},  {"cmap", 4, &cmap_}};
    for (const auto& r : required) {
      *r.table = Find(r.tag);
      if (!r.table->found) return Format("no \"{0}\" table", r.tag);
      if (r.table->length < r.least)
        return Format("table \"{0}\" is {1} bytes, shorter than its {2}", r.tag, r.table->length, r.least);
    }
    locFormat_ = b_.S16(head_.offset + 50);
    if (locFormat_ != 0 && locFormat_ != 1) return Format("head indexToLocFormat is {0}, not 0 or 1", locFormat_);
    numGlyphs_ = b_.U16(maxp_.offset + 4);
    if (numGlyphs_ == 0) return "maxp numGlyphs is 0";
    // Equal values are refused too: the scale for a pixel height divides by their difference.
    const int ascender = b_.S16(hhea_.offset + 4), descender = b_.S16(hhea_.offset + 6);
    if (ascender <= descender) return Format("hhea ascender {0} is not above its descender {1}", ascender, descender);
    const size_t metrics = b_.U16(hhea_.offset + 34);
    if (metrics == 0 || metrics > numGlyphs_)
      return Format("hhea numberOfHMetrics is {0} for {1} glyphs", metrics, numGlyphs_);
    // A full metric takes 4 bytes and each glyph after those 2: 300 glyphs with 250 metrics need 4
    // * 250 + 2 * 50 = 1100. The test above keeps the subtraction from wrapping.
    const size_t need = 4 * metrics + 2 * (numGlyphs_ - metrics);
    if (hmtx_.length < need)
      return Format("table \"hmtx\" is {0} bytes, shorter than the {1} of its {2} glyphs", hmtx_.length, need,
                    numGlyphs_);
    return "";
  }

  size_t GlyphStart(size_t glyph) const {
    // Format 0 stores half the offset, so an entry of 150 means byte 300. Passing numGlyphs_
    // itself is allowed and gives the end of the last glyph.
    return locFormat_ == 0 ? size_t(b_.U16(loca_.offset + 2 * glyph)) * 2 : size_t(b_.U32(loca_.offset + 4 * glyph));
  }

  std::string Loca() {
    // There is one entry more than there are glyphs, to close the last one: 100 glyphs in format 0
    // need 202 bytes.
    const size_t need = (size_t(numGlyphs_) + 1) * (locFormat_ == 0 ? 2 : 4);
    if (loca_.length < need)
      return Format("table \"loca\" is {0} bytes, shorter than the {1} of {2} glyphs in format {3}", loca_.length, need,
                    numGlyphs_, locFormat_);
    // Offsets that never go back keep every glyph's length from wrapping below zero, and let the
    // single test of the last entry bound them all. Two equal entries are an empty glyph.
    for (size_t g = 0; g < numGlyphs_; ++g)
      if (GlyphStart(g + 1) < GlyphStart(g)) return Format("loca entry {0} goes back before entry {1}", g + 1, g);
    if (GlyphStart(numGlyphs_) > glyf_.length)
      return Format("loca ends at {0}, past the end of table \"glyf\" ({1} bytes)", GlyphStart(numGlyphs_),
                    glyf_.length);
    return "";
  }

  // The subtable stb_truetype picks: the last Unicode one.
  std::string Cmap() {
    const size_t cmap = cmap_.offset, count = b_.U16(cmap + 2);
    if (4 + 8 * count > cmap_.length) return Format("cmap lists {0} subtables, past the end of the table", count);
    size_t sub = 0;
    bool found = false;
    // The loop does not stop at a match, so a later Unicode record replaces an earlier one;
    // checking another subtable than the one stb_truetype reads would prove nothing.
    for (size_t i = 0; i < count; ++i) {
      const size_t record = cmap + 4 + 8 * i;
      const uint16_t platform = b_.U16(record), encoding = b_.U16(record + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        sub = b_.U32(record + 4);
        found = true;
      }
    }
    if (!found) return "cmap has no Unicode subtable";
    if (sub + 2 > cmap_.length) return Format("cmap subtable at {0} lies past the end of the table", sub);
    // room runs to the end of the whole cmap table. It is at least 2 here, enough for the format
    // number, and each case asks for the rest it needs.
    const size_t at = cmap + sub, room = cmap_.length - sub;
    const uint16_t format = b_.U16(at);
    auto tooLong = [&] { return Format("cmap format {0} subtable ends past the end of the table", format); };
    switch (format) {
      case 0:
        // stb_truetype looks up characters as far as the subtable's own length field allows, so
        // that length has to fit.
        if (room < 6 || b_.U16(at + 2) > room) return tooLong();
        return "";
      case 6:
        // A header of 10 bytes, then 2 bytes an entry: 200 entries need 410.
        if (room < 10 || 10 + 2 * size_t(b_.U16(at + 8)) > room) return tooLong();
        return "";
      case 12:
      case 13:
        // The group count is a full 32-bit number, so the product is taken in 64 bits to keep it
        // from wrapping.
        if (room < 16 || 16 + 12 * uint64_t(b_.U32(at + 12)) > room) return tooLong();
        return "";
      case 4:
        return Cmap4(at, room);
      default:
        return Format("cmap subtable format {0} is not one the game reads", format);
    }
  }

  std::string Cmap4(size_t at, size_t room) {
    if (room < 14) return "cmap format 4 subtable ends past the end of the table";
    const size_t segX2 = b_.U16(at + 6), segments = segX2 / 2;
    if (segX2 == 0 || segX2 % 2) return Format("cmap format 4 segCountX2 is {0}", segX2);
    // 14 bytes of header, 2 of padding and four arrays of 2 bytes a segment: 39 segments need 16 +
    // 8 * 39 = 328.
    if (16 + 8 * segments > room) return "cmap format 4 segments end past the end of the table";
    // stb_truetype's binary search trusts these three fields to match the segment count.
    size_t power = 1, log2 = 0;
    while (power * 2 <= segments) power *= 2, ++log2;
    // For 39 segments power is 32 and log2 is 5, so the fields must be 64, 5 and 78 - 64 = 14.
    if (b_.U16(at + 8) != 2 * power || b_.U16(at + 10) != log2 || b_.U16(at + 12) != segX2 - 2 * power)
      return Format("cmap format 4 searchRange, entrySelector or rangeShift do not fit its {0} segments", segments);
    // The end codes are followed by 2 bytes of padding, the start codes, the deltas and the range
    // offsets; 2 * segX2 steps over starts and deltas together.
    const size_t ends = at + 14, starts = ends + segX2 + 2, rangeOffsets = starts + 2 * segX2;
    for (size_t i = 0; i < segments; ++i) {
      const size_t end = b_.U16(ends + 2 * i), start = b_.U16(starts + 2 * i), ro = b_.U16(rangeOffsets + 2 * i);
      // With a range offset of 0 the glyph is worked out from the delta alone, so nothing further
      // is read.
      if (ro == 0 || start > end) continue;
      // A range offset counts from its own place in the file. For codes 65 to 70 with an offset of
      // 8, the last glyph number ends 8 + 2 * 5 + 2 = 20 bytes after it.
      const size_t last = rangeOffsets + 2 * i + ro + 2 * (end - start) + 2;
      if (last > at + room) return Format("cmap format 4 segment {0} reads glyphs past the end of the table", i);
    }
    return "";
  }

  std::string Glyphs() {
    // Sized once, before any recursion, so that references into shapes_ stay valid while parts are
    // checked.
    shapes_.assign(numGlyphs_, Shape{});
    state_.assign(numGlyphs_, 0);
    for (size_t g = 0; g < numGlyphs_; ++g) {
      std::string fault = Glyph(g, 0);
      if (!fault.empty()) return fault;
    }
    return "";
  }

  std::string Glyph(size_t g, int depth) {
    // Already worked through, perhaps as a part of an earlier glyph; its Shape is ready in
    // shapes_.
    if (state_[g] == 2) return "";
    if (state_[g] == 1 || depth > kMaxPartDepth)
      return Format("glyph {0} nests its parts more than {1} deep or in a loop", g, kMaxPartDepth);
    // Set before the outline is read, so that a glyph reached again through its own parts (5 uses
    // 9, 9 uses 5) is seen as a loop.
    state_[g] = 1;
    std::string fault = GlyphOutline(g, depth);
    state_[g] = 2;
    return fault;
  }

  std::string GlyphOutline(size_t g, int depth) {
    const size_t start = GlyphStart(g), length = GlyphStart(g + 1) - start;
    Shape& shape = shapes_[g];
    // An empty glyph is valid and keeps its blank Shape.
    if (length == 0) return "";
    if (length < 10) return Format("glyph {0} is {1} bytes, shorter than its header", g, length);
    const size_t at = glyf_.offset + start;
    const int contours = b_.S16(at);
    if (b_.S16(at + 2) > b_.S16(at + 6) || b_.S16(at + 4) > b_.S16(at + 8))
      return Format("glyph {0} has a box whose corners are the wrong way round", g);
    // The sign of the contour count chooses the layout of the data that follows; 0 draws nothing.
    if (contours > 0) return SimpleGlyph(g, at, length, size_t(contours), shape);
    if (contours < 0) return CompositeGlyph(g, at, length, depth, shape);
    return "";
  }

  // The flags, then the x and the y of every point, as stb_truetype reads them.
  std::string SimpleGlyph(size_t g, size_t at, size_t length, size_t contours, Shape& shape) {
    const auto pastEnd = [&] { return Format("glyph {0}'s outline ends past its end in table \"glyf\"", g); };
    // p counts from the glyph's start: its 10-byte header, then 2 bytes for the end of each
    // contour. The next 2 bytes hold the length of the instructions.
    size_t p = 10 + 2 * contours;
    if (p + 2 > length) return pastEnd();
    for (size_t c = 1; c < contours; ++c)
      if (b_.U16(at + 10 + 2 * c) <= b_.U16(at + 10 + 2 * (c - 1)))
        return Format("glyph {0}'s contour ends do not increase", g);
    // Contour ends are point numbers that increase, so the last one gives the count: ends of 3 and
    // 7 mean 8 points.
    const size_t points = size_t(b_.U16(at + 10 + 2 * (contours - 1))) + 1;
    // Skips the instructions. This may carry p past the end, which the first flag read below
    // catches, as there is at least one point.
    p += 2 + b_.U16(at + p);
    std::vector<uint8_t>& flags = flags_;
    flags.assign(points, 0);
    for (size_t i = 0, repeat = 0; i < points; ++i) {
      if (repeat == 0) {
        if (p >= length) return pastEnd();
        flags[i] = b_.data[at + p++];
        // Bit 8 says that the next byte counts further points with the same flags: a count of 3
        // covers four points in all.
        if (flags[i] & 8) {
          if (p >= length) return pastEnd();
          repeat = b_.data[at + p++];
        }
      } else {
        flags[i] = flags[i - 1];
        --repeat;
      }
    }
    // A last contour of one point off the curve has stb_truetype read the point after it.
    const size_t lastStart = contours > 1 ? size_t(b_.U16(at + 10 + 2 * (contours - 2))) + 1 : 0;
    // With contour ends of 3 and 4 the last contour starts at point 4, the last of 5, so it is a
    // single point; bit 1 marks it as on the curve.
    if (lastStart == points - 1 && !(flags[points - 1] & 1))
      return Format("glyph {0} ends with a contour of one point off the curve", g);
    std::vector<int16_t>&xs = xs_, &ys = ys_;
    xs.assign(points, 0);
    ys.assign(points, 0);
    for (int axis = 0; axis < 2; ++axis) {
      // The same bit has two meanings. For a one-byte step it is the sign, so 20 moves by +20 when
      // set and -20 when clear; without the short bit it means no step and no bytes.
      const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      std::vector<int16_t>& out = axis == 0 ? xs : ys;
      int32_t v = 0;
      for (size_t i = 0; i < points; ++i) {
        if (flags[i] & shortBit) {
          if (p + 1 > length) return pastEnd();
          const int32_t d = b_.data[at + p++];
          v += (flags[i] & sameBit) ? d : -d;
        } else if (!(flags[i] & sameBit)) {
          if (p + 2 > length) return pastEnd();
          v += b_.S16(at + p);
          p += 2;
        }
        // Cut to 16 bits as stb_truetype does, so the extent is that of the points it will really
        // draw.
        out[i] = int16_t(v);
      }
    }
    for (size_t i = 0; i < points; ++i) {
      shape.x0 = std::min<int32_t>(shape.x0, xs[i]);
      shape.x1 = std::max<int32_t>(shape.x1, xs[i]);
      shape.y0 = std::min<int32_t>(shape.y0, ys[i]);
      shape.y1 = std::max<int32_t>(shape.y1, ys[i]);
    }
    // Leaves room for two extra vertices a contour beside its points.
    shape.vertices = points + 2 * contours;
    return "";
  }

  // Parts: each another glyph, moved and scaled; stb_truetype turns the moved points back
  // into 16-bit numbers, so the moves must keep them in range.
  std::string CompositeGlyph(size_t g, size_t at, size_t length, int depth, Shape& shape) {
    const auto pastEnd = [&] { return Format("glyph {0}'s parts end past its end in table \"glyf\"", g); };
    size_t p = 10;
    for (bool more = true; more;) {
      if (p + 4 > length) return pastEnd();
      const uint16_t flags = b_.U16(at + p), part = b_.U16(at + p + 2);
      p += 4;
      if (!(flags & 2)) return Format("glyph {0} places a part by matching points, which the game cannot draw", g);
      if (part >= numGlyphs_) return Format("glyph {0} uses glyph {1}, past the font's {2}", g, part, numGlyphs_);
      // The first four numbers are the scale and turn, the last two the move; a part that gives no
      // scale keeps this identity.
      double m[6] = {1, 0, 0, 1, 0, 0};
      const size_t args = (flags & 1) ? 4 : 2;
      const size_t scales = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
      if (p + args + scales > length) return pastEnd();
      // Moves are signed in both sizes: the byte 0xF6 is -10.
      m[4] = (flags & 1) ? b_.S16(at + p) : int8_t(b_.data[at + p]);
      m[5] = (flags & 1) ? b_.S16(at + p + 2) : int8_t(b_.data[at + p + 1]);
      p += args;
      // Fixed-point numbers with 14 fraction bits: 8192 is 0.5.
      auto f2dot14 = [&](size_t i) { return b_.S16(at + p + 2 * i) / 16384.0; };
      if (flags & 8) {
        m[0] = m[3] = f2dot14(0);
      } else if (flags & 0x40) {
        m[0] = f2dot14(0), m[3] = f2dot14(1);
      } else if (flags & 0x80) {
        m[0] = f2dot14(0), m[1] = f2dot14(1), m[2] = f2dot14(2), m[3] = f2dot14(3);
      }
      p += scales;
      // Read before the part is looked into, so that the continue for an empty part still goes on
      // to the next record.
      more = flags & 0x20;

      // Must come before shapes_[part] is read, because this call fills it in.
      std::string fault = Glyph(part, depth + 1);
      if (!fault.empty()) return fault;
      const Shape& s = shapes_[part];
      if (s.vertices == 0) continue;
      shape.vertices += s.vertices;
      if (shape.vertices > kMaxGlyphVertices)
        return Format("glyph {0} has more than {1} points with its parts", g, kMaxGlyphVertices);
      // The same sums as stb_truetype's, at the corners of the part's extent.
      const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      // A linear map takes a box's extremes at its corners, so four of them stand for all the
      // part's points. Bit 0 of corner picks the x side, bit 1 the y side.
      for (int corner = 0; corner < 4; ++corner) {
        const double x = corner & 1 ? s.x1 : s.x0, y = corner & 2 ? s.y1 : s.y0;
        // The move is scaled too: at half size with a move of 100, x = 400 gives 0.5 * (0.5 * 400
        // + 100) = 150.
        const double tx = sx * (m[0] * x + m[2] * y + m[4]), ty = sy * (m[1] * x + m[3] * y + m[5]);
        if (tx < -32767.0 || tx > 32766.0 || ty < -32767.0 || ty > 32766.0)
          return Format("glyph {0} moves its part {1} out of the range of a point", g, part);
        shape.x0 = std::min(shape.x0, int32_t(tx));
        shape.x1 = std::max(shape.x1, int32_t(tx));
        shape.y0 = std::min(shape.y0, int32_t(ty));
        shape.y1 = std::max(shape.y1, int32_t(ty));
      }
    }
    return "";
  }

  // stb_truetype reads a glyph's advance for any number the character map answers.
  std::string Codepoints() const {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, const_cast<uint8_t*>(b_.data), 0)) return "not a font stb_truetype takes";
    // An entry within bounds can still hold any glyph number, so each character the game asks for
    // is looked up. Glyph 0, the answer for a missing character, passes.
    for (uint32_t cp = kFontFirstCodepoint; cp <= kFontLastCodepoint; ++cp) {
      const int glyph = stbtt_FindGlyphIndex(&info, int(cp));
      if (glyph < 0 || size_t(glyph) >= numGlyphs_)
        return Format("cmap maps {0} to glyph {1}, past the font's {2}", CodepointName(cp), glyph, numGlyphs_);
    }
    return "";
  }

  Bytes b_;
  size_t numTables_ = 0, directoryEnd_ = 0, numGlyphs_ = 0;
  int locFormat_ = 0;
  Table head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_;
  // Filled as glyphs are checked and read by the composites that use them.
  std::vector<Shape> shapes_;
  std::vector<uint8_t> state_;  // per glyph: 0 unchecked, 1 being checked, 2 checked
  std::vector<uint8_t> flags_;  // a simple glyph's, kept from glyph to glyph
  std::vector<int16_t> xs_, ys_;
};

}  // namespace

std::string CodepointName(uint32_t codepoint) {
  // "U+", at most 8 hex digits and the closing zero take 11 characters. Short numbers are padded
  // to four digits: 233 gives U+00E9.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", unsigned(codepoint));
  return name;
}

std::string FontFault(const uint8_t* data, size_t size) {
  // Only a null pointer is answered here; a size of 0 with a real pointer gets the too-short
  // message from Directory.
  if (!data) return "no bytes";
  return FontChecker(data, size).Run();
}

}  // namespace eng
