/*
 * Flattens each enabled top canvas and its active descendants into one array of placed elements,
 * which hit testing reads from the back and drawing reads from the front. Refresh rebuilds that
 * array and its index by walking the transform trees, and lookups rebuild it first when the frame
 * count has moved on. Pointer events share the press state: a press picks a Selectable and
 * possibly a drag handler, moves turn it into hovering or dragging, and the release finishes both
 * and clears it. Positions arrive in screen pixels and are divided by the canvas scale before they
 * meet element rectangles.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_atlas.h"

namespace eng::ui {

namespace {

// Pointer travel (canvas units) after which a press becomes a drag.
constexpr float kDragThreshold = 14.0f;

void GatherUi(RenderFrame& f) {
  if (UiSystem* s = Engine::Get().FindSystem<UiSystem>()) s->Draw(f);
}
// The comma expression exists for its side effect: the draw source is added during static
// initialisation, and the constant merely holds true.
const bool kRegistered = (RenderSystem::AddDrawSource(&GatherUi), true);

// Rectangles that do not overlap give a minimum beyond the maximum. HitTest then rejects every
// point, and Draw clamps the size to zero.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// A canvas nested under another is not a layout root; its objects are reached by the outer
// canvas's walk and use that canvas's scale.
bool IsTopCanvas(Canvas* c) {
  for (Transform* t = c->transform().parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace

UiSystem& System() { return Engine::Get().System<UiSystem>(); }

UiSystem::UiSystem() {
  (void)kRegistered;
  Engine::Get().System<PointerSystem>().SetUiPointer(this);
}

UiSystem::~UiSystem() {
  // The pointer is cleared only if it still names this object, so a target installed later is left
  // alone.
  if (PointerSystem* p = PointerSystem::Current(); p && p->uiPointer() == this) p->SetUiPointer(nullptr);
}

void UiSystem::Fresh() const {
  if (laidOutFrame_ != Engine::Get().time().frameCount) const_cast<UiSystem*>(this)->Refresh();
}

void UiSystem::Refresh() {
  // The frame is stamped before the walk, so a lookup made during layout does not start Refresh
  // again. Until the index is filled at the end, such a lookup finds nothing.
  laidOutFrame_ = Engine::Get().time().frameCount;
  elements_.clear();
  index_.clear();
  const glm::vec2 screen{float(Screen::width()),
                         float(Screen::height())};  // braces: clang reads the parentheses as a declaration
  for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>()) {
    if (!c->enabled() || !IsTopCanvas(c)) continue;
    c->Fit(screen);
    Geom root;
    root.size = c->size();
    const glm::vec4 everything(-1e9f, -1e9f, 1e9f, 1e9f);
    // The canvas's own object is the whole window.
    Element e;
    e.go = &c->gameObject();
    e.geom = root;
    e.canvas = c;
    const size_t first = elements_.size();
    elements_.push_back(e);
    for (Transform* t : c->transform().children()) Walk(t->gameObject(), root, c, 1.0f, true, false, everything, 0);
    // Only this canvas's range is sorted, so Sorting cannot move an element past another canvas.
    // Stability keeps hierarchy order among equals: orders 0, 5, 0 become 0, 0, 5 with the two
    // zeros unswapped.
    std::stable_sort(elements_.begin() + std::ptrdiff_t(first), elements_.end(),
                     [](const Element& a, const Element& b) { return a.order < b.order; });
  }
  // The index is built after sorting because sorting changes positions.
  for (size_t i = 0; i < elements_.size(); ++i) index_[elements_[i].go.get()] = i;
}

void UiSystem::Walk(GameObject* go, const Geom& parent, Canvas* canvas, float alpha, bool blocks, bool clipped,
                    glm::vec4 clip, int order) {
  if (!go->activeInHierarchy() || go->destroying()) return;
  RectTransform* rt = go->GetComponent<RectTransform>();
  LayoutGroup* layout = go->GetComponent<LayoutGroup>();
  if (layout && rt) layout->FitSelf(*rt);
  Geom g = rt ? rt->Place(parent) : parent;
  if (go->GetComponent<SafeArea>()) {
    // Insets are divided by the canvas scale to match the geometry: an inset of 60 at scale 2
    // takes 30 units. The minimum corner moves in, and the size loses both sides.
    const glm::vec4 in = SafeAreaInsets() / canvas->scaleFactor();
    g.min += glm::vec2(in.x, in.y);
    g.size -= glm::vec2(in.x + in.z, in.y + in.w);
  }
  if (CanvasGroup* cg = go->GetComponent<CanvasGroup>()) {
    alpha *= cg->alpha;
    blocks = blocks && cg->blocksRaycasts;
  }
  // The order replaces the inherited one rather than adding to it, and descendants inherit it
  // until another enabled Sorting.
  if (Sorting* sorting = go->GetComponent<Sorting>(); sorting && sorting->enabled()) order = sorting->order;
  Element e;
  e.go = go;
  e.geom = g;
  e.canvas = canvas;
  e.order = order;
  e.alpha = alpha;
  e.clipped = clipped;
  e.clip = clip;
  e.blocks = blocks;
  // Pushing the parent before its children draws it beneath them. It carries the clip from above,
  // so an object's own RectMask limits its descendants but not itself.
  elements_.push_back(e);
  // Children are arranged before the walk below places them, so they are placed with the layout's
  // results in the same pass.
  if (layout) layout->Arrange(g.size / g.scale);
  if (go->GetComponent<RectMask>()) {
    clip = clipped ? Intersect(clip, {g.min.x, g.min.y, g.min.x + g.size.x, g.min.y + g.size.y})
                   : glm::vec4(g.min.x, g.min.y, g.min.x + g.size.x, g.min.y + g.size.y);
    clipped = true;
  }
  std::vector<Transform*> kids = go->transform().children();
  for (Transform* t : kids) Walk(t->gameObject(), g, canvas, alpha, blocks, clipped, clip, order);
}

// The returned pointer aims into elements_ and is valid only until the next Refresh.
const Element* UiSystem::Find(const GameObject* go) const {
  Fresh();
  auto it = index_.find(go);
  return it == index_.end() ? nullptr : &elements_[it->second];
}

bool UiSystem::GeomOf(const GameObject* go, Geom& out) const {
  const Element* e = Find(go);
  if (!e) return false;
  out = e->geom;
  return true;
}

float UiSystem::pixelsPerUnit(const GameObject* go) const {
  const Element* e = Find(go);
  return e && e->canvas ? e->canvas->scaleFactor() : 1.0f;
}

bool UiSystem::ScreenRect(const GameObject* go, glm::vec4& out) const {
  const Element* e = Find(go);
  if (!e || !e->canvas) return false;
  const float s = e->canvas->scaleFactor();
  out = glm::vec4(e->geom.min * s, e->geom.size * s);
  return true;
}

glm::vec2 UiSystem::ToCanvas(glm::vec2 screen, const Canvas* canvas) const {
  return canvas ? screen / canvas->scaleFactor() : screen;
}

GameObject* UiSystem::HitTest(glm::vec2 screen) const {
  Fresh();
  // Going backwards meets the last drawn element first, so children win over their parents.
  for (size_t i = elements_.size(); i-- > 0;) {
    const Element& e = elements_[i];
    GameObject* go = e.go.get();
    if (!go || !e.blocks || !go->activeInHierarchy()) continue;
    const Graphic* g = go->GetComponent<Graphic>();
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    const glm::vec2 p = ToCanvas(screen, e.canvas);
    if (!e.geom.Contains(p)) continue;
    if (e.clipped && (p.x < e.clip.x || p.y < e.clip.y || p.x > e.clip.z || p.y > e.clip.w)) continue;
    return go;
  }
  return nullptr;
}

bool UiSystem::Pressable(const Selectable* s) const {
  if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
  const Element* e = Find(&s->gameObject());
  if (!e || !e->canvas) return false;
  // The hit may be a child graphic such as a label; it counts as long as its nearest Selectable is
  // this one.
  GameObject* hit = HitTest(e->geom.centre() * e->canvas->scaleFactor());
  return hit && hit->GetComponentInParent<Selectable>() == s;
}

bool UiSystem::TakesPressOverCapture(const glm::vec2& screen) const {
  const GameObject* hit = HitTest(screen);
  const Element* e = hit ? Find(hit) : nullptr;
  return e && e->order >= Sorting::kOverScreenLayer;
}

// ---- pointer ----

bool UiSystem::PointerDown(const glm::vec2& screen) {
  Refresh();
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  drag_ = nullptr;
  dragging_ = false;
  GameObject* hit = HitTest(screen);
  InputField* field = focused_.get();
  // Editing ends on any press outside the focused field, including one that hits nothing.
  if (field && (!hit || hit->GetComponentInParent<InputField>() != field)) field->EndEdit();
  if (!hit) return false;
  const Element* e = Find(hit);
  pressCanvas_ = e ? e->canvas : nullptr;
  downAt_ = ToCanvas(screen, pressCanvas_);
  Selectable* s = hit->GetComponentInParent<Selectable>();
  if (s && s->IsInteractable()) {
    pressed_ = s;
    s->OnPress();
  }
  // Climbs from the hit object and stops at the first active handler; a handler that is also a
  // non-interactable Selectable is passed over in favour of one further up.
  for (Transform* t = &hit->transform(); t && !drag_; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && c->isActiveAndEnabled()) {
        if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && !sel->IsInteractable()) continue;
        drag_ = d;
        dragTarget_ = c.get();
        break;
      }
  if (drag_ && drag_->dragsAtOnce()) {
    dragging_ = true;
    drag_->BeginDrag(downAt_);
  }
  return true;
}

void UiSystem::PointerMove(const glm::vec2& screen) {
  const glm::vec2 at = ToCanvas(screen, pressCanvas_);
  // drag_ is a raw pointer to the component held by dragTarget_, so it is dropped when that
  // reference reads empty.
  if (!dragTarget_) drag_ = nullptr;
  if (dragging_) {
    if (drag_) drag_->Drag(at);
    return;
  }
  // The distance is in canvas units: at scale 2, a press must travel more than 28 pixels.
  if (drag_ && glm::length(at - downAt_) > kDragThreshold) {
    // The press becomes a drag: the button under it lets go without a click.
    if (Selectable* s = pressed_.get(); s && dynamic_cast<Component*>(drag_) != s) s->OnRelease(false);
    pressed_ = nullptr;
    dragging_ = true;
    // The drag begins at the press point and then moves to the current one, so the travel spent
    // reaching the threshold still counts.
    drag_->BeginDrag(downAt_);
    drag_->Drag(at);
    return;
  }
  if (Selectable* s = pressed_.get()) {
    Geom g;
    s->OnHover(GeomOf(&s->gameObject(), g) && g.Contains(at));
  }
}

void UiSystem::PointerUp(const glm::vec2& screen) {
  Refresh();
  const glm::vec2 at = ToCanvas(screen, pressCanvas_);
  if (!dragTarget_) drag_ = nullptr;
  if (dragging_ && drag_) drag_->EndDrag(at);
  if (Selectable* s = pressed_.get()) {
    Geom g;
    // A Selectable with no element in the fresh layout is released as if the pointer were outside
    // it.
    s->OnRelease(GeomOf(&s->gameObject(), g) && g.Contains(at));
  }
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  drag_ = nullptr;
  dragging_ = false;
}

void UiSystem::PointerWheel(const glm::vec2& screen, const glm::vec2& notches) {
  Refresh();
  GameObject* hit = HitTest(screen);
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* w = dynamic_cast<WheelHandler*>(c.get()); w && c->isActiveAndEnabled()) {
        w->Wheel(notches);
        return;
      }
}

// ---- text input ----

InputField* UiSystem::focused() const { return focused_.get(); }
namespace {
std::function<void(bool)>& TextInputHook() {
  static std::function<void(bool)> hook;
  return hook;
}
}  // namespace

void UiSystem::SetTextInputHook(std::function<void(bool)> hook) { TextInputHook() = std::move(hook); }

void UiSystem::Focus(InputField* field) {
  const bool was = focused_.get() != nullptr;
  focused_ = field;
  // The hook runs only when focus appears or disappears, not when it passes from one field to
  // another.
  if (was != (field != nullptr) && TextInputHook()) TextInputHook()(field != nullptr);
}

void UiSystem::FeedText(const std::string& utf8) {
  if (InputField* f = focused_.get()) f->Type(utf8);
}

void UiSystem::FeedKey(Key key) {
  InputField* f = focused_.get();
  if (!f) return;
  if (key == Key::Backspace)
    f->Backspace();
  else
    f->EndEdit();
}

// ---- drawing ----

void UiSystem::Draw(RenderFrame& frame) {
  Refresh();
  const UiAtlasImage& atlas = UiAtlas::Get().Image();
  Canvas* current = nullptr;
  bool over = false;
  DrawContext ctx;
  size_t used = 0;
  for (const Element& e : elements_) {
    GameObject* go = e.go.get();
    if (!go || !e.canvas) continue;
    const bool overScreenLayer = e.order >= Sorting::kOverScreenLayer;
    // Elements are sorted within their canvas, so each canvas fills at most two lists: one below
    // the over-screen order and one from it upwards.
    if (e.canvas != current || overScreenLayer != over) {
      current = e.canvas;
      over = overScreenLayer;
      // Growing the vector may move its lists, so ctx.list is set again right after this and not
      // kept across growth.
      if (frame.ui.size() <= used) frame.ui.emplace_back();
      UiDrawList& list = frame.ui[used++];
      list.Clear();
      list.camera = current->camera.get();
      list.overScreenLayer = over;
      ctx.list = &list;
      ctx.atlas = &atlas;
      ctx.pixelsPerUnit = current->scaleFactor();
    }
    ctx.alpha = e.alpha;
    if (ctx.alpha <= 0.001f) continue;
    ctx.clipped = e.clipped;
    if (e.clipped) {
      const float s = ctx.pixelsPerUnit;
      // Rounding outwards keeps partly covered edge pixels: 10.3 to 20.2 at scale 1.5 is 15.45 to
      // 30.3, giving start 15 and width 16.
      const glm::vec2 a = glm::floor(glm::vec2(e.clip.x, e.clip.y) * s),
                      b = glm::ceil(glm::vec2(e.clip.z, e.clip.w) * s);
      ctx.clip = glm::ivec4(int(a.x), int(a.y), std::max(0, int(b.x - a.x)), std::max(0, int(b.y - a.y)));
    }
    for (auto& c : go->components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Populate(ctx, e.geom);
  }
  // Lists are reused between draws, so those beyond the ones filled this time are dropped.
  frame.ui.resize(used);
}

}  // namespace eng::ui
