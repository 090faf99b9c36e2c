// LevelGuide: the first-time guide of a level. The level that first brings a kind of piece
// (level 1 the pin) names it in its design notes, "Prefabs/Level/Design" (written by
// scripts/gen_levels.py from the level's GUIDE): a free hand drags the named pin, looping, with
// a one-line caption under the HUD, until the player pulls a pin. Each kind is taught once;
// the player's store remembers the kinds done.
#pragma once
#include <optional>
#include <string>

namespace mf {

struct LevelGuide {
  std::string kind;     // the kind of piece it teaches ("pin")
  int pin = 1;          // the pin the hand drags, numbered from 1 in hierarchy order
  std::string caption;  // the line under the HUD ("Drag the pin!")

  // The guide of level template `templateNumber`, if its design notes give one. An entry
  // that cannot be used gives one error line naming the file and the field, and no guide.
  static std::optional<LevelGuide> For(int templateNumber);
};

}  // namespace mf
