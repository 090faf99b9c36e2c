// Build step: paints the game's interface atlas (its font, panel shapes and pictures) once
// and writes it where the game loads it from, so start-up does not paint it.
//   bake_ui_atlas OUT
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/render/game_font.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_atlas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bake_ui_atlas OUT\n");
    return 2;
  }
  // Painted afresh, never loaded from an earlier bake.
  eng::ui::UiAtlas atlas(eng::GameFontFile().bytes, eng::GameFontFile().source,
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
