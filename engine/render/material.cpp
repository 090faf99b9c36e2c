/*
 * Reads a material file into a Material and shares it among callers that ask for the same path
 * while someone still holds it. Fields left out of the file keep Material's defaults; an unknown
 * field or a bad value rejects the whole material.
 */
#include "engine/render/material.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/registry.h"
#include "engine/resources/resources.h"

namespace eng {

std::shared_ptr<Material> Material::Load(const std::string& path) {
  static std::map<std::string, std::weak_ptr<Material>> cache;
  // A new path gets an empty entry here, whose lock() is null. The weak pointers keep no material
  // alive, so once its last owner lets go the file is read again.
  if (auto hit = cache[path].lock()) return hit;
  auto j = Resources::LoadJson(path, ".material.json");
  if (!j) {
    log::Warning("material \"{0}\" not found", ShortText(path));
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = path;
  TemplateReader r;
  r.file = path + ".material.json";
  if (!j->is_object()) r.Fail("", "expected an object of material fields");
  for (auto it = j->begin(); it != j->end() && !r.failed(); ++it) {
    const std::string& k = it.key();
    if (k == "color")
      ReadJson(*it, m->color, r, "/color");
    else if (k == "texture")
      ReadJson(*it, m->texture, r, "/texture");
    else if (k == "shading") {
      ReadJson(*it, m->shading, r, "/shading");
      if (!r.failed() && m->shading != "lit" && m->shading != "unlit" && m->shading != "glass")
        r.Fail("/shading", "unknown shading \"" + m->shading + "\" (expected lit, unlit or glass)");
    } else if (k == "specular")
      ReadJson(*it, m->specular, r, "/specular");
    else if (k == "gloss")
      ReadJson(*it, m->gloss, r, "/gloss");
    else
      r.Fail("/" + k, "unknown field");
  }
  // Returning before the cache is filled means a later Load of this path reads the file again.
  if (r.failed()) {
    log::Error("{0}", r.error);
    return nullptr;
  }
  cache[path] = m;
  return m;
}

}  // namespace eng
