/*
 * Copies the scene into a RenderFrame once per render phase and passes it to the installed
 * backend. Gather sets up the camera first, because view depths are measured from it, then
 * collects meshes and lets the registered draw sources add theirs before sorting. With draw on
 * demand, RenderPhase compares the new frame with the last one drawn and skips the backend when
 * nothing differs. Backends, draw sources and overlay settings are process-wide, while frames and
 * counters belong to each RenderSystem.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

namespace {
RenderBackend* g_backend = nullptr;
bool g_drawOnDemand = false;
RenderBackend* g_backdropBackend = nullptr;
std::string g_overlayText;
glm::vec2 g_overlayTextAt{-1.0f};
std::function<void(ScreenLayer&, int, int)> g_topLayerSource;
// A function-local static is built on first use, so modules can register from static initialisers
// whatever order those run in.
std::vector<DrawSource>& DrawSources() {
  static std::vector<DrawSource> sources;
  return sources;
}

// The main camera's view and its active overlays.
void GatherCamera(RenderFrame& f, const Camera& cam) {
  f.view = cam.view();
  f.projection = cam.projection();
  f.eye = cam.transform().position();
  // The camera looks along its local -Z, opposite to forward(), so the sign is flipped to make
  // depths grow away from the viewer.
  f.viewForward = -glm::normalize(cam.transform().forward());
  f.orthographic = cam.orthographic;
  f.background = cam.backgroundColor;
  f.light = LightSetup::FromScene();
  for (const Ref<Camera>& o : cam.stack) {
    const Camera* c = o.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    f.overlays.push_back(c);
    if (c->blur) f.blur = true;
  }
}

// Every enabled mesh renderer: balls as spheres, the rest opaque or transparent.
void GatherMeshes(RenderFrame& f) {
  for (MeshRenderer* r : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled()) continue;
    const Material* m = r->currentMaterial();
    Color color = r->effectiveColor();
    const Transform& t = r->transform();
    if (r->mesh == "Sphere") {
      BallDraw b;
      b.centre = t.position();
      glm::vec3 s = glm::abs(t.lossyScale());
      // A ball stays round under uneven scale by taking the largest axis: scale (2, 1, -3) gives
      // radius 1.5.
      b.radius = 0.5f * std::max(s.x, std::max(s.y, s.z));
      b.rotation = t.rotation();
      b.color = color;
      b.material = m;
      b.viewDepth = f.DepthOf(b.centre);
      f.balls.push_back(b);
      continue;
    }
    const MeshData* mesh = Meshes::Get(r->mesh);
    if (!mesh) continue;  // an unknown name was reported when the template loaded
    MeshDraw d{mesh, t.localToWorld(), color, m, 0.0f};
    // Column 3 of the model matrix is the object's origin, so a large mesh is sorted by that one
    // point.
    d.viewDepth = f.DepthOf(glm::vec3(d.model[3]));
    (IsTransparent(m, color) ? f.transparent : f.opaque).push_back(d);
  }
}

// Farthest first, ties in gathering order.
template <class Draw>
void SortFarthestFirst(std::vector<Draw>& draws) {
  // Stability keeps draws of equal depth from swapping places, which would change how they blend.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace

void RenderFrame::Clear() { *this = RenderFrame{}; }

bool IsTransparent(const Material* m, const Color& effectiveColor) {
  return effectiveColor.a < 0.999f || (m && m->shading == "glass");
}

// Points behind the eye come out negative. This is distance along the axis, not straight-line
// distance: a point 3 to the side and 4 ahead has depth 4.
float RenderFrame::DepthOf(const glm::vec3& p) const { return glm::dot(p - eye, viewForward); }

void RenderSystem::AddDrawSource(DrawSource source) { DrawSources().push_back(source); }

void RenderSystem::SetBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* RenderSystem::backend() { return g_backend; }
void RenderSystem::SetBackdropBackend(RenderBackend* backend) { g_backdropBackend = backend; }

void RenderSystem::KeepBackdrop() {
  RenderBackend* b = g_backend ? g_backend : g_backdropBackend;
  if (!b) return;
  // A local frame leaves frame_, and with it the draw-on-demand comparison, untouched.
  RenderFrame f;
  Gather(f);
  b->KeepBackdrop(f);
}
void RenderSystem::SetOverlayText(const std::string& text, glm::vec2 topLeft) {
  g_overlayText = text;
  g_overlayTextAt = topLeft;
}
void RenderSystem::SetTopLayerSource(std::function<void(ScreenLayer&, int, int)> source) {
  g_topLayerSource = std::move(source);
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
  f.overlayTextAt = g_overlayTextAt;
  f.topLayer.Clear();
  // The top layer is filled before the camera check, so it is there even in a frame without a
  // camera.
  if (g_topLayerSource) g_topLayerSource(f.topLayer, Screen::width(), Screen::height());
  for (UiDrawList& u : f.ui) u.Clear();

  Camera* cam = Camera::main();
  f.hasCamera = cam != nullptr;
  // The camera fields keep their earlier values here, so hasCamera must be checked before they are
  // used.
  if (!cam) return;
  GatherCamera(f, *cam);
  GatherMeshes(f);
  // Labels and particles come from the modules that own them.
  for (DrawSource source : DrawSources()) source(f);
  // Sorting waits until the draw sources have run, since they may append to these lists.
  SortFarthestFirst(f.transparent);
  SortFarthestFirst(f.texts);
  SortFarthestFirst(f.particles);
}

void RenderSystem::SetDrawOnDemand(bool on) { g_drawOnDemand = on; }

bool RenderSystem::SameAsLastDrawn() const {
  if (!haveLastDrawn_ || !(frame_ == lastDrawn_)) return false;
  // Versions are matched by position, in the order RenderPhase recorded them: with 3, 3 recorded
  // and 3, 4 now, the second atlas batch forces a redraw.
  size_t i = 0;
  for (const UiDrawList& list : frame_.ui)
    for (const UiBatch& b : list.batches)
      if (b.atlas && (i >= lastAtlasVersions_.size() || lastAtlasVersions_[i++] != b.atlas->version)) return false;
  return true;
}

void RenderSystem::RenderPhase() {
  drawn_ = false;
  if (!g_backend) return;
  Gather(frame_);
  if (g_drawOnDemand && SameAsLastDrawn()) {
    ++framesSkipped_;  // nothing moved, appeared or changed colour: the last picture stands
    return;
  }
  g_backend->Render(frame_);
  drawn_ = true;
  ++framesDrawn_;
  if (g_drawOnDemand) {
    // Updated only after a real draw, so after skipped frames the comparison is still with the
    // picture on screen.
    lastDrawn_ = frame_;
    haveLastDrawn_ = true;
    lastAtlasVersions_.clear();
    for (const UiDrawList& list : frame_.ui)
      for (const UiBatch& b : list.batches)
        if (b.atlas) lastAtlasVersions_.push_back(b.atlas->version);
  }
}

}  // namespace eng
