// MeshRenderer: draws one procedural mesh with a material.
//
// Template fields: "mesh" ("Sphere", "Box", "RoundedBox", "Cylinder", "Bottle", "Quad",
// "Capsule", "Ring", "Torus"), "material" (resource path of a .material.json, e.g.
// "Model/mFakeBottle"; material.h), "color" (tints this renderer's own material instance).
// Shared materials are loaded once by path; setting a colour or material on a renderer
// changes only that renderer. Mesh names are checked when a template loads
// (engine/render/mesh.h lists them and their sizes);
// "Sphere" renderers (the balls) are drawn as exact sphere impostors in instanced batches.
#pragma once
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace eng {

class MeshRenderer : public Component {
 public:
  std::string mesh = "Box";
  std::string materialPath;  // template field "material"
  Color color{1.0f};         // template field "color"; multiplies the material's colour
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
