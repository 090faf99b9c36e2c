/*
 * Turns the HUD's measured reach into the camera's insets and aspect, and stretches the backdrop
 * to match. Start and LateUpdate both run Apply, which returns early while the screen, the safe
 * area and the number of HUD graphics are unchanged. MeasureHud works in canvas units, and Apply
 * converts its result to pixels for the insets. CoverBackdrop keeps its own record of what it last
 * covered, because the backdrop can change with the level while the HUD does not.
 */
#include "game/play_field_fit.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/resources/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"

namespace mf {

MF_REGISTER_COMPONENT(PlayFieldFit, eng::Field("hud", &PlayFieldFit::hud), eng::Field("margin", &PlayFieldFit::margin));

eng::GameObject* PlayFieldFit::HudLayer() {
  if (hudLayer_) return hudLayer_.get();
  for (eng::ui::Canvas* c : eng::Engine::Get().FindObjectsOfType<eng::ui::Canvas>())
    if (eng::GameObject* layer = c->gameObject().FindChild(hud)) return (hudLayer_ = layer).get();
  return nullptr;
}

PlayFieldFit::Edges PlayFieldFit::MeasureHud() {
  Edges edges;
  eng::GameObject* layer = HudLayer();
  if (!layer || !layer->activeInHierarchy()) return edges;
  eng::ui::UiSystem& ui = eng::ui::System();
  eng::ui::Geom whole;
  if (!ui.GeomOf(layer, whole)) return edges;
  const float floorY = std::min(whole.min.y, whole.min.y + whole.size.y);
  const float height = std::abs(whole.size.y);
  for (eng::ui::Graphic* g : layer->GetComponentsInChildren<eng::ui::Graphic>(false)) {
    // Hit areas count although they are clear; clear decoration does not.
    if (!g->enabled() || (g->color.a <= 0.001f && !g->raycastTarget)) continue;
    eng::ui::Geom r;
    if (!ui.GeomOf(&g->gameObject(), r)) continue;
    const float lo = std::min(r.min.y, r.min.y + r.size.y) - floorY, hi = std::max(r.min.y, r.min.y + r.size.y) - floorY;
    // Something over most of the height (a full-screen layer) is not a bar at an edge.
    if (hi - lo > 0.5f * height || hi <= 0.0f || lo >= height) continue;
    // The sum compares the element's middle with half the height. At height 1280 and margin 12, an
    // element from 1180 to 1260 sums to 2440 and gives top = 112; one from 20 to 100 sums to 120
    // and gives bottom = 112.
    if (lo + hi > height)
      edges.top = std::max(edges.top, height - lo + margin);
    else
      edges.bottom = std::max(edges.bottom, hi + margin);
  }
  return edges;
}

void PlayFieldFit::CoverBackdrop(const eng::Camera& cam) {
  Level* lv = GameManager::Inst() ? GameManager::Inst()->level() : nullptr;
  eng::GameObject* bg = lv ? lv->gameObject().FindChild("Bg") : nullptr;
  const glm::vec4 key(cam.fitInsets.x + cam.fitInsets.z, cam.fitInsets.y + cam.fitInsets.w,
                      float(eng::Screen::width()), float(eng::Screen::height()));
  if (!bg || (coveredBackdrop_ == bg && coveredFor_ == key)) return;
  coveredBackdrop_ = bg;
  coveredFor_ = key;
  // The view's corners at the backdrop's depth; the backdrop grows to reach past them, never shrinks.
  eng::Transform& t = bg->transform();
  const glm::vec3 centre = t.position();
  const float depth = cam.WorldToScreenPoint(centre).z;
  const glm::vec3 lo = cam.ScreenToWorldPoint({0.0f, 0.0f, depth}),
                  hi = cam.ScreenToWorldPoint({float(eng::Screen::width()), float(eng::Screen::height()), depth});
  const glm::vec2 reach = glm::max(glm::abs(glm::vec2(lo - centre)), glm::abs(glm::vec2(hi - centre)));
  const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
  glm::vec3 s = t.localScale();
  // The sum holds for a backdrop mesh one unit wide: a reach of 6 under a parent scale of 2 asks
  // for 12 / 2 + 1 = 7. The 1e-4 floor keeps a zero parent scale from dividing by zero.
  s.x = std::max(s.x, 2.0f * reach.x / std::max(std::abs(parentScale.x), 1e-4f) + 1.0f);
  s.y = std::max(s.y, 2.0f * reach.y / std::max(std::abs(parentScale.y), 1e-4f) + 1.0f);
  t.SetLocalScale(s);
}

void PlayFieldFit::Apply() {
  eng::Camera* cam = gameObject().GetComponent<eng::Camera>();
  if (!cam) return;
  // Stays ahead of the early return below, so that a new level's backdrop is covered while the HUD
  // is unchanged.
  CoverBackdrop(*cam);
  eng::GameObject* layer = HudLayer();
  const glm::ivec2 screen(eng::Screen::width(), eng::Screen::height());
  const glm::vec4 safe = eng::ui::SafeAreaInsets();
  const size_t elements = layer ? layer->GetComponentsInChildren<eng::ui::Graphic>(false).size() : 0;
  if (screen == measuredScreen_ && safe == measuredSafeArea_ && elements == measuredElements_) return;
  measuredScreen_ = screen;
  measuredSafeArea_ = safe;
  measuredElements_ = elements;

  const Edges edges = MeasureHud();
  eng::ui::UiSystem& ui = eng::ui::System();
  const float px = layer ? ui.pixelsPerUnit(layer) : 1.0f;
  // The HUD's elements sit inside the safe area, so their reach already counts its insets.
  cam->fitInsets = glm::vec4(safe.x, std::max(safe.y, edges.bottom * px), safe.z, std::max(safe.w, edges.top * px));
  // The composed view is the free band of the reference screen, which has no safe-area insets.
  eng::ui::Canvas* canvas = layer ? layer->GetComponentInParent<eng::ui::Canvas>() : nullptr;
  if (canvas && edges.top + edges.bottom > 0.0f) {
    const glm::vec2 ref = canvas->referenceResolution;
    // Safe-area pixels become canvas units before they come off: an edge of 112 with 60 pixels at
    // 2 pixels per unit leaves 112 - 30 = 82.
    const float top = std::max(edges.top - safe.w / px, 0.0f), bottom = std::max(edges.bottom - safe.y / px, 0.0f);
    const float band = ref.y - top - bottom;
    // On a 720x1280 reference with 112 taken at top and bottom the band is 1056 and the aspect
    // about 0.68. A band of a tenth of the height or less leaves the aspect as it was.
    if (band > 0.1f * ref.y) cam->fitAspect = ref.x / band;
  }
  // The insets may have just changed, and with them the view the backdrop must fill.
  CoverBackdrop(*cam);
}

void PlayFieldFit::Start() { Apply(); }
void PlayFieldFit::LateUpdate() { Apply(); }

}  // namespace mf
