// Build step: paints the game's interface atlas (its font, panel shapes and pictures) once
// and writes it where the game loads it from, so start-up does not paint it.
//   bake_ui_atlas OUT [FONT.ttf]   FONT: the font the game will read instead of its own (the
//                                  browser build's cut font)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/render/game_font.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_atlas.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bake_ui_atlas OUT [FONT.ttf]\n");
    return 2;
  }
  eng::GameFont font;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    font.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font.source = argv[2];
    if (!in && !in.eof()) {
      std::fprintf(stderr, "bake_ui_atlas: cannot read %s\n", argv[2]);
      return 1;
    }
  } else {
    font = eng::GameFontFile();
  }
  // Painted afresh, never loaded from an earlier bake.
  eng::ui::UiAtlas atlas(font.bytes, font.source,
                         eng::Resources::AssetsDir() / "Resources" / eng::ui::kInterfacePictureFolder);
  const std::filesystem::path out = argv[1], tmp = out.string() + ".tmp";
  std::error_code ec;
  if (!atlas.SaveBaked(tmp) || (std::filesystem::rename(tmp, out, ec), ec)) {
    std::filesystem::remove(tmp, ec);
    std::fprintf(stderr, "bake_ui_atlas: cannot write %s\n", out.string().c_str());
    return 1;
  }
  return 0;
}
