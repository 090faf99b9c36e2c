/*
 * Reads a level's guide from the design notes and checks it field by field. Absent notes, level or
 * guide entry give no guide in silence, since a level need not have one; a guide entry that is
 * present but malformed also logs which field is at fault. The first bad field ends the check.
 */
#include "game/level_guide.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace mf {

std::optional<LevelGuide> LevelGuide::For(int templateNumber) {
  constexpr const char* kFile = "Prefabs/Level/Design.json";
  auto design = eng::Resources::LoadJson("Prefabs/Level/Design", ".json");
  if (!design || !design->is_object()) return std::nullopt;
  const auto level = design->find(std::to_string(templateNumber));
  if (level == design->end() || !level->is_object()) return std::nullopt;
  const auto guide = level->find("guide");
  if (guide == level->end()) return std::nullopt;
  const std::string where = "level " + std::to_string(templateNumber) + " guide";
  if (!guide->is_object()) {
    eng::log::Error("{0}: {1} is not an object of kind, pin and caption", kFile, where);
    return std::nullopt;
  }
  LevelGuide g;
  const auto kind = guide->find("kind");
  if (kind == guide->end() || !kind->is_string() || kind->get<std::string>().empty() ||
      kind->get<std::string>().find(',') != std::string::npos) {
    eng::log::Error("{0}: {1} kind is not a name of a kind of piece", kFile, where);
    return std::nullopt;
  }
  g.kind = kind->get<std::string>();
  const auto pin = guide->find("pin");
  // The integer test must stay ahead of the get, which throws on a value such as a text. Pins
  // count from 1, so 0 is refused.
  if (pin == guide->end() || !pin->is_number_integer() || pin->get<int>() < 1) {
    eng::log::Error("{0}: {1} pin is not a pin number from 1", kFile, where);
    return std::nullopt;
  }
  g.pin = pin->get<int>();
  const auto caption = guide->find("caption");
  if (caption == guide->end() || !caption->is_string()) {
    eng::log::Error("{0}: {1} caption is not a text", kFile, where);
    return std::nullopt;
  }
  g.caption = caption->get<std::string>();
  return g;
}

}  // namespace mf
