// Material: how a surface is drawn (colour, texture, shading), shared by every renderer and
// particle system that names the same file.
//
// A material file: { "color": "#RRGGBB" or "#RRGGBBAA", "texture": "Emoji/emoji1",
//                    "shading": "lit" | "unlit" | "glass", "specular": 0.5, "gloss": 32 }
#pragma once
#include <memory>
#include <string>

#include "engine/core/color.h"

namespace eng {

struct Material {
  std::string name;  // resource path it was loaded from ("" for instances made in code)
  Color color{1.0f};
  std::string texture;  // resource path of a .png, "" for none
  std::string shading = "lit";
  float specular = 0.4f;
  float gloss = 32.0f;

  // Shared material by resource path ("Model/mFakeBottle"); nullptr when missing, with a log line.
  static std::shared_ptr<Material> Load(const std::string& path);
};

}  // namespace eng
