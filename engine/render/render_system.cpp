#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label_3d.h"

namespace eng {

namespace {
RenderBackend* g_backend = nullptr;
std::string g_overlayText;
std::vector<RenderSystem::FrameSource>& FrameSources() {
  static std::vector<RenderSystem::FrameSource> sources;
  return sources;
}
}  // namespace

void RenderFrame::Clear() {
  *this = RenderFrame{};
}

bool IsTransparent(const Material* m, const Color& effectiveColor) {
  return effectiveColor.a < 0.999f || (m && m->shading == "glass");
}

void RenderSystem::SetBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* RenderSystem::backend() { return g_backend; }
void RenderSystem::SetOverlayText(const std::string& text) { g_overlayText = text; }
void RenderSystem::AddFrameSource(FrameSource source) {
  auto& list = FrameSources();
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void RenderSystem::Gather(RenderFrame& f) {
  // Keep the lists' storage from frame to frame; only their contents change.
  f.opaque.clear();
  f.transparent.clear();
  f.balls.clear();
  f.texts.clear();
  f.particles.clear();
  f.overlays.clear();
  f.blur = false;
  f.overlayText = g_overlayText;
  for (UiDrawList& u : f.ui) u.Clear();

  Camera* cam = Camera::main();
  f.hasCamera = cam != nullptr;
  if (!cam) return;
  f.view = cam->view();
  f.projection = cam->projection();
  f.eye = cam->transform().position();
  f.viewForward = -glm::normalize(cam->transform().forward());
  f.orthographic = cam->orthographic;
  f.background = cam->backgroundColor;
  f.light = LightSetup::FromScene();
  for (const Ref<Camera>& o : cam->stack) {
    const Camera* c = o.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    f.overlays.push_back(c);
    if (c->blur) f.blur = true;
  }

  auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - f.eye, f.viewForward); };
  Engine& e = Engine::Get();

  for (MeshRenderer* r : e.FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled()) continue;
    const Material* m = r->currentMaterial();
    Color color = r->effectiveColor();
    const Transform& t = r->transform();
    if (r->mesh == "Sphere") {
      BallDraw b;
      b.centre = t.position();
      glm::vec3 s = glm::abs(t.lossyScale());
      b.radius = 0.5f * std::max(s.x, std::max(s.y, s.z));
      b.rotation = t.rotation();
      b.color = color;
      b.material = m;
      b.viewDepth = depthOf(b.centre);
      f.balls.push_back(b);
      continue;
    }
    const MeshData* mesh = Meshes::Get(r->mesh);
    if (!mesh) continue;  // an unknown name was reported when the template loaded
    MeshDraw d{mesh, t.localToWorld(), color, m, 0.0f};
    d.viewDepth = depthOf(glm::vec3(d.model[3]));
    (IsTransparent(m, color) ? f.transparent : f.opaque).push_back(d);
  }
  std::stable_sort(f.transparent.begin(), f.transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

  for (TextLabel3D* l : e.FindObjectsOfType<TextLabel3D>()) {
    if (!l->enabled() || l->text().empty()) continue;
    TextDraw d{l, l->transform().localToWorld(), 0.0f};
    d.viewDepth = depthOf(glm::vec3(d.model[3]));
    f.texts.push_back(d);
  }
  std::stable_sort(f.texts.begin(), f.texts.end(),
                   [](const TextDraw& a, const TextDraw& b) { return a.viewDepth > b.viewDepth; });

  for (ParticleSystem* p : e.FindObjectsOfType<ParticleSystem>()) {
    if (!p->enabled() || p->particles().empty()) continue;
    const ParticleSystemRenderer* pr = p->gameObject().GetComponent<ParticleSystemRenderer>();
    ParticleDraw d{p, pr ? pr->material() : nullptr, depthOf(p->transform().position())};
    f.particles.push_back(d);
  }
  std::stable_sort(f.particles.begin(), f.particles.end(),
                   [](const ParticleDraw& a, const ParticleDraw& b) { return a.viewDepth > b.viewDepth; });
  for (FrameSource source : FrameSources()) source(f);
}

void RenderSystem::RenderPhase() {
  if (!g_backend) return;
  Gather(frame_);
  g_backend->Render(frame_);
}

}  // namespace eng
