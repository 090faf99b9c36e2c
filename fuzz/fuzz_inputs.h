// What each fuzz target does with one input. The fuzz targets call these, and the normal
// test suite replays the inputs kept in fuzz/regressions/ through the same functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/render/font_atlas.h"
#include "engine/render/font_check.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/store/store.h"
#include "engine/ui/ui_atlas.h"
#include "foundation/csv.h"

namespace mf::fuzz {

// The CSV parser with a row handler that reads fields through each typed getter (a few
// per row: every bad value writes a message, and thousands of them per input only slow
// the fuzzer down without reaching new code).
inline void OneCsvInput(const uint8_t* data, size_t size) {
  GCSVParser csv;
  csv.SetFile("Fuzz/Table");
  csv.SetCallback([&csv](const GCSVParser::Row& row) {
    int read = 0;
    for (const auto& [field, value] : row) {
      if (++read > 8) break;
      (void)csv.GetItem_Int(row, field);
      (void)csv.GetItem_Int16(row, field);
      (void)csv.GetItem_UInt16(row, field);
      (void)csv.GetItem_UInt32(row, field);
      (void)csv.GetItem_Float(row, field);
      (void)csv.GetItem_Str(row, field);
    }
  });
  csv.LoadString(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Every text-to-value conversion; a failed parse leaves 0.
inline void OneValueInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  using P = GValueParse;
  (void)P::BoolParse(text);
  (void)P::IntParse(text);
  (void)P::Int16Parse(text);
  (void)P::Int64Parse(text);
  (void)P::UInt16Parse(text);
  (void)P::UInt32Parse(text);
  (void)P::UInt64Parse(text);
  (void)P::FloatParse(text);
  (void)P::DateParse(text);
  int32_t i = 0;
  float f = 0;
  if (!P::TryIntParse(text, i) && i != 0) __builtin_trap();
  if (!P::TryFloatParse(text, f) && f != 0.0f) __builtin_trap();
}

// A JSON text parsed as the game parses its asset files, then built as a template (or,
// holding "objects", as a scene) against the game's real component types and assets; a few
// frames let the components' hooks see what was read; then the engine is reset. Needs the
// store open (the game's managers read it).
inline void OneTemplateInput(const uint8_t* data, size_t size) {
  auto j = eng::Resources::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.json");
  if (!j || !j->is_object()) return;
  eng::Engine& e = eng::Engine::Get();
  if (j->contains("objects"))
    eng::Templates::InstantiateScene("Fuzz", *j);
  else
    eng::Templates::InstantiateJson(*j, "Fuzz.json", nullptr);
  for (int i = 0; i < 3; ++i) e.Frame(1.0f / 60.0f);
  eng::Engine::Reset();
}

// The bytes become player.db in `dir` (emptied first); the store opens it, moving a broken
// file aside, and every key the game reads is read back.
inline void OneStoreInput(const uint8_t* data, size_t size, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  std::ofstream(dir / "player.db", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!eng::Store::Open(dir.string())) return;
  for (const char* key : {"usr_gold", "usr_level", "usr_bowl", "usr_dayOfReview", "usr_curGift", "usr_myRewardCnt",
                          "usr_myBallCnt", "usr_myStickCnt", "usr_SelectBall", "usr_SelectStick", "usr_myReward_1"}) {
    (void)eng::Store::HasKey(key);
    (void)eng::Store::GetInt(key, 0);
    (void)eng::Store::GetString(key, "");
  }
  (void)eng::Store::GetFloat("usr_GiftPoint", 0.0f);
  (void)eng::Store::GetString("usr_haptic", "True");
  eng::Store::Close();
}

// The bytes as a font file: the check, then for a font it lets through, the interface
// atlas's glyph metrics and places and the label atlas baked small (which draws the
// outline of every glyph the game's characters use). A refused font stops at the check: both atlases ask the same one.
inline void OneFontInput(const uint8_t* data, size_t size) {
  if (!eng::FontFault(data, size).empty()) return;
  std::vector<uint8_t> font(data, data + size);
  eng::ui::UiAtlas atlas(font, "Fuzz.ttf");
  float width = 0.0f;
  for (uint32_t cp = 32; cp <= 126; ++cp) width += atlas.Glyph(cp).advance + atlas.Glyph(cp).size.x;
  (void)width;
  (void)eng::FontAtlas::Bake(font, 4.0f);  // small: a made-up glyph may be thousands of units wide
}

}  // namespace mf::fuzz
