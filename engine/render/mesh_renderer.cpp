/*
 * Gives a renderer its material in two layers: a shared one loaded by path, and a private copy
 * made when this renderer first needs to change it. Readers go through currentMaterial, which
 * prefers the copy, so edits here never reach other renderers.
 */
#include "engine/render/mesh_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"
#include "engine/resources/registry.h"
#include "engine/resources/resources.h"

namespace eng {

void MeshRenderer::Awake() {
  // A material already set through SetMaterial wins over the template's path.
  if (!shared_ && !materialPath.empty()) shared_ = Material::Load(materialPath);
}

Material& MeshRenderer::material() {
  if (!instance_) {
    if (!shared_ && !materialPath.empty()) shared_ = Material::Load(materialPath);
    // The copy is taken once: later changes to the shared material no longer show on this
    // renderer. Without a shared one it starts from Material's defaults.
    instance_ = std::make_unique<Material>(shared_ ? *shared_ : Material{});
    instance_->name.clear();
  }
  return *instance_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> shared) {
  shared_ = std::move(shared);
  // This also discards a colour given earlier through SetColor.
  instance_.reset();
}

void MeshRenderer::SetColor(const Color& c) { material().color = c; }

const Material* MeshRenderer::currentMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

Color MeshRenderer::effectiveColor() const {
  const Material* m = currentMaterial();
  Color base = m ? m->color : Color(1.0f);
  return hasColor ? base * color : base;
}

MF_REGISTER_COMPONENT(MeshRenderer,
                      Member<MeshRenderer>{
                          "mesh",
                          [](MeshRenderer& m, const nlohmann::json& j, TemplateReader& r, const std::string& path) {
                            ReadJson(j, m.mesh, r, path);
                            // The name is checked only after a clean read, so the first error is
                            // not followed by a second.
                            if (!r.failed() && !Meshes::Get(m.mesh)) r.Fail(path, "unknown mesh \"" + m.mesh + "\"");
                          }},
                      Field("material", &MeshRenderer::materialPath),
                      Member<MeshRenderer>{"color", [](MeshRenderer& m, const nlohmann::json& j, TemplateReader& r,
                                                       const std::string& path) {
                                             ReadJson(j, m.color, r, path);
                                             m.hasColor = true;
                                           }});

}  // namespace eng
