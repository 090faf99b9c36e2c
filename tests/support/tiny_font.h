// A small TrueType font made in memory, for tests that spoil one part of a font at a time:
// a box glyph for the missing character, a bar for most characters, the letter 'A' as a
// composite of two bars, and an empty space. Its fields are the ones tests change; Build() lays out the tables.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace mf::test {

class TinyFont {
 public:
  int locFormat = 0;                       // head indexToLocFormat: 0 short, 1 long offsets
  int ascender = 800, descender = -200;    // hhea
  int16_t barBox[4] = {100, 0, 300, 700};  // the bar's header box: xMin, yMin, xMax, yMax
  uint16_t aPart = 1;                      // the glyph 'A' is made of (twice)

  std::vector<uint8_t> Build() const {
    // glyf: 0 box, 1 bar, 2 'A' (bar, bar moved right), 3 space (empty).
    std::vector<std::vector<uint8_t>> glyphs(4);
    glyphs[0] = Simple({{{50, 0}, {450, 0}, {450, 700}, {50, 700}}}, {50, 0, 450, 700});
    glyphs[1] = Simple({{{100, 0}, {300, 0}, {300, 700}, {100, 700}}, {{150, 100}, {150, 600}, {250, 350}}},
                       {barBox[0], barBox[1], barBox[2], barBox[3]});
    {
      Out g;
      g.S16(-1), g.S16(100), g.S16(0), g.S16(600), g.S16(700);
      g.U16(0x0002 | 0x0001 | 0x0020), g.U16(aPart), g.S16(0), g.S16(0);  // more parts follow
      g.U16(0x0002 | 0x0001), g.U16(aPart), g.S16(300), g.S16(0);
      glyphs[2] = g.bytes;
    }
    Out glyf, loca;
    for (const auto& g : glyphs) {
      Offset(loca, glyf.bytes.size());
      glyf.bytes.insert(glyf.bytes.end(), g.begin(), g.end());
      while (glyf.bytes.size() % 4) glyf.bytes.push_back(0);
    }
    Offset(loca, glyf.bytes.size());

    Out head;
    head.U32(0x00010000), head.U32(0x00010000), head.U32(0), head.U32(0x5F0F3CF5);
    head.U16(0), head.U16(1000);                                // flags, unitsPerEm
    for (int i = 0; i < 16; ++i) head.U8(0);                    // created, modified
    head.S16(0), head.S16(-200), head.S16(500), head.S16(800);  // the font's box
    head.U16(0), head.U16(8), head.S16(2), head.S16(int16_t(locFormat)), head.S16(0);

    Out hhea;
    hhea.U32(0x00010000), hhea.S16(int16_t(ascender)), hhea.S16(int16_t(descender)), hhea.S16(0);
    hhea.U16(600), hhea.S16(0), hhea.S16(0), hhea.S16(500), hhea.S16(1), hhea.S16(0), hhea.S16(0);
    for (int i = 0; i < 5; ++i) hhea.S16(0);
    hhea.U16(uint16_t(glyphs.size()));  // numberOfHMetrics

    Out maxp;
    maxp.U32(0x00005000), maxp.U16(uint16_t(glyphs.size()));

    Out hmtx;
    for (int advance : {500, 400, 700, 300}) hmtx.U16(uint16_t(advance)), hmtx.S16(50);

    // cmap format 4: ' ' -> 3 by its delta, '!'..'~' through the glyph list ('A' -> 2, the others -> 1).
    struct Segment {
      uint16_t start, end;
      int16_t delta;
      bool listed;
    };
    const Segment segments[] = {{32, 32, 3 - 32, false}, {33, 126, 0, true}, {0xFFFF, 0xFFFF, 1, false}};
    const uint16_t count = uint16_t(std::size(segments));
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;
    Out cmap;
    cmap.U16(0), cmap.U16(1), cmap.U16(3), cmap.U16(1), cmap.U32(12);
    const size_t subtable = cmap.bytes.size();
    cmap.U16(4), cmap.U16(0), cmap.U16(0), cmap.U16(uint16_t(2 * count));
    cmap.U16(uint16_t(2 * power)), cmap.U16(log2), cmap.U16(uint16_t(2 * count - 2 * power));
    for (const Segment& s : segments) cmap.U16(s.end);
    cmap.U16(0);
    for (const Segment& s : segments) cmap.U16(s.start);
    for (const Segment& s : segments) cmap.S16(s.delta);
    for (uint16_t i = 0; i < count; ++i) cmap.U16(segments[i].listed ? uint16_t(2 * (count - i)) : 0);
    for (uint16_t cp = 33; cp <= 126; ++cp) cmap.U16(cp == 'A' ? 2 : 1);  // the glyph list
    cmap.bytes[subtable + 2] = uint8_t((cmap.bytes.size() - subtable) >> 8);
    cmap.bytes[subtable + 3] = uint8_t(cmap.bytes.size() - subtable);

    const std::pair<const char*, const Out*> tables[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
                                                         {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
                                                         {"maxp", &maxp}};
    Out font;
    const uint16_t n = uint16_t(std::size(tables));
    font.U32(0x00010000), font.U16(n), font.U16(64), font.U16(2), font.U16(uint16_t(n * 16 - 64));
    size_t at = 12 + 16 * n;
    for (const auto& [tag, table] : tables) {
      font.bytes.insert(font.bytes.end(), tag, tag + 4);
      font.U32(0), font.U32(uint32_t(at)), font.U32(uint32_t(table->bytes.size()));
      at += (table->bytes.size() + 3) & ~size_t(3);
    }
    for (const auto& [tag, table] : tables) {
      font.bytes.insert(font.bytes.end(), table->bytes.begin(), table->bytes.end());
      while (font.bytes.size() % 4) font.bytes.push_back(0);
    }
    return font.bytes;
  }

  // Where a table's directory record is in a built font (its offset field is 8 further on,
  // its length 12), or 0.
  static size_t Record(const std::vector<uint8_t>& font, const char* tag) {
    const size_t n = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < n; ++i)
      if (std::memcmp(font.data() + 12 + 16 * i, tag, 4) == 0) return 12 + 16 * i;
    return 0;
  }
  static uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
  }
  static void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
  }
  static void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
  }
  // Where a table starts in a built font.
  static size_t TableAt(const std::vector<uint8_t>& font, const char* tag) {
    return U32At(font, Record(font, tag) + 8);
  }

 private:
  struct Out {
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { bytes.push_back(uint8_t(v >> 8)), bytes.push_back(uint8_t(v)); }
    void S16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) { U16(uint16_t(v >> 16)), U16(uint16_t(v)); }
  };
  struct Point {
    int16_t x, y;
  };

  void Offset(Out& loca, size_t at) const {
    if (locFormat == 0)
      loca.U16(uint16_t(at / 2));
    else
      loca.U32(uint32_t(at));
  }

  // Every point on the curve, each coordinate as a 16-bit step from the one before.
  static std::vector<uint8_t> Simple(const std::vector<std::vector<Point>>& contours, std::vector<int16_t> box) {
    Out g;
    g.S16(int16_t(contours.size()));
    for (int16_t v : box) g.S16(v);
    int end = -1;
    for (const auto& c : contours) g.U16(uint16_t(end += int(c.size())));
    g.U16(0);  // no instructions
    for (const auto& c : contours)
      for (size_t i = 0; i < c.size(); ++i) g.U8(1);
    for (int axis = 0; axis < 2; ++axis) {
      int16_t last = 0;
      for (const auto& c : contours)
        for (const Point& p : c) {
          const int16_t v = axis == 0 ? p.x : p.y;
          g.S16(int16_t(v - last));
          last = v;
        }
    }
    return g.bytes;
  }
};

}  // namespace mf::test
