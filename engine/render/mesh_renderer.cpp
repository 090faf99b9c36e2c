#include "engine/render/mesh_renderer.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "engine/render/mesh.h"
#include "engine/resources/resources.h"

namespace eng {

std::shared_ptr<Material> Material::Load(const std::string& path) {
  static std::map<std::string, std::weak_ptr<Material>> cache;
  if (auto hit = cache[path].lock()) return hit;
  auto j = Resources::LoadJson(path, ".material.json");
  if (!j) {
    log::Warning("material \"{0}\" not found", path);
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = path;
  TemplateReader r;
  r.file = path + ".material.json";
  for (auto it = j->begin(); it != j->end(); ++it) {
    const std::string& k = it.key();
    if (k == "color") ReadJson(*it, m->color, r, "/color");
    else if (k == "texture") ReadJson(*it, m->texture, r, "/texture");
    else if (k == "shading") {
      ReadJson(*it, m->shading, r, "/shading");
      if (!r.failed() && m->shading != "lit" && m->shading != "unlit" && m->shading != "glass")
        r.Fail("/shading", "unknown shading \"" + m->shading + "\" (expected lit, unlit or glass)");
    }
    else if (k == "specular") ReadJson(*it, m->specular, r, "/specular");
    else if (k == "gloss") ReadJson(*it, m->gloss, r, "/gloss");
    else r.Fail("/" + k, "unknown field");
  }
  if (r.failed()) {
    log::Error("{0}", r.error);
    return nullptr;
  }
  cache[path] = m;
  return m;
}

void MeshRenderer::Awake() {
  if (!shared_ && !materialPath.empty()) shared_ = Material::Load(materialPath);
}

Material& MeshRenderer::material() {
  if (!instance_) {
    if (!shared_ && !materialPath.empty()) shared_ = Material::Load(materialPath);
    instance_ = std::make_unique<Material>(shared_ ? *shared_ : Material{});
    instance_->name.clear();
  }
  return *instance_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> shared) {
  shared_ = std::move(shared);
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
                      Member<MeshRenderer>{"mesh", [](MeshRenderer& m, const nlohmann::json& j, TemplateReader& r,
                                                      const std::string& path) {
                                             ReadJson(j, m.mesh, r, path);
                                             if (!r.failed() && !Meshes::Get(m.mesh))
                                               r.Fail(path, "unknown mesh \"" + m.mesh + "\"");
                                           }},
                      Field("material", &MeshRenderer::materialPath),
                      Member<MeshRenderer>{"color", [](MeshRenderer& m, const nlohmann::json& j, TemplateReader& r,
                                                       const std::string& path) {
                                             ReadJson(j, m.color, r, path);
                                             m.hasColor = true;
                                           }});

}  // namespace eng
