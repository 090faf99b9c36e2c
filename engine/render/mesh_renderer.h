// MeshRenderer: draws one procedural mesh with a material.
//
// Template fields: "mesh" ("Sphere", "Box", "RoundedBox", "Cylinder", "Bottle", "Quad",
// "Capsule"), "material" (resource path of a .material.json, e.g. "Model/mFakeBottle"),
// "color" (tints this renderer's own material instance). Shared materials are loaded once by
// path; setting a colour or material on a renderer changes only that renderer. Mesh names
// are checked when a template loads (engine/render/mesh.h lists them and their sizes);
// "Sphere" renderers (the balls) are drawn as exact sphere impostors in instanced batches.
//
// A material file: { "color": "#RRGGBB" or "#RRGGBBAA", "texture": "Emoji/emoji1",
//                    "shading": "lit" | "unlit" | "glass", "specular": 0.5, "gloss": 32 }
#pragma once
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

struct Material {
  std::string name;      // resource path it was loaded from ("" for instances made in code)
  Color color{1.0f};
  std::string texture;   // resource path of a .png, "" for none
  std::string shading = "lit";
  float specular = 0.4f;
  float gloss = 32.0f;

  // Shared material by resource path ("Model/mFakeBottle"); nullptr when missing, with a log line.
  static std::shared_ptr<Material> Load(const std::string& path);
};

class MeshRenderer : public Component {
 public:
  std::string mesh = "Box";
  std::string materialPath;   // template field "material"
  Color color{1.0f};          // template field "color"; multiplies the material's colour
  bool hasColor = false;

  // This renderer's own material instance (created from the shared one on first use).
  Material& material();
  void SetMaterial(std::shared_ptr<Material> shared);  // a new shared material; drops the instance
  void SetColor(const Color& c);
  Color effectiveColor() const;
  const Material* currentMaterial() const;

  void Awake() override;

 private:
  std::shared_ptr<Material> shared_;
  std::unique_ptr<Material> instance_;
};

}  // namespace eng
