/*
 * Turns queued pointer and wheel samples into presses, drags and releases, once per frame. Feeding
 * only queues; InputPhase drains the queue in order and offers each press first to the interface,
 * then to the colliders under the pointer. The target found at the press is remembered and gets
 * the later drags and the release, wherever the pointer has moved. While a capture is on, samples
 * go to it instead, unless the interface claims the press. The Input functions reach this state
 * through the current system.
 */
#include "engine/input/pointer_system.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_pointer.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace eng {

namespace {

PointerSystem* g_current = nullptr;

// Whether a hit on this collider counts for the pointer: solid ones always; a trigger volume
// only when its object has no enabled solid collider.
bool Pickable(const Collider& c) {
  if (!c.isTrigger) return true;
  for (Collider* other : c.gameObject().GetComponents<Collider>())
    if (!other->isTrigger && other->isActiveAndEnabled()) return false;
  return true;
}

void Notify(GameObject* go, void (*hook)(Component&)) {
  if (!go || !go->activeInHierarchy()) return;
  // A hook may change the component list or destroy listeners, so the loop runs over weak handles
  // and skips the dead.
  std::vector<Ref<Component>> listeners;
  for (auto& c : go->components()) listeners.emplace_back(c.get());
  for (auto& l : listeners)
    if (Component* c = l.get()) hook(*c);
}

}  // namespace

PointerSystem::PointerSystem() { g_current = this; }
PointerSystem::~PointerSystem() {
  // Only the current system clears the pointer, so destroying an older one leaves a newer one in
  // place.
  if (g_current == this) g_current = nullptr;
}
PointerSystem* PointerSystem::Current() { return g_current; }

void PointerSystem::Feed(const glm::vec2& screen, bool pressed) { queue_.push_back({screen, pressed}); }

void PointerSystem::FeedWheel(const glm::vec2& screen, const glm::vec2& notches) {
  queue_.push_back({screen, held_, true, notches});
}

void PointerSystem::InputPhase() {
  downThisFrame_ = upThisFrame_ = false;
  // Runs before the queue is drained, so what the script feeds counts in this frame.
  if (script_ && !script_->done()) script_->PlayNext(*this);
  bool pressedNow = false, releasedNow = false;
  while (!queue_.empty()) {
    // Copied and removed before handling, so a hook may feed further samples; this same loop takes
    // them in.
    Sample s = queue_.front();
    queue_.pop_front();
    if (s.wheel) {
      if (!Captured() && ui_) ui_->PointerWheel(s.screen, s.notches);
      continue;
    }
    if (Captured() && !overCapture_) {
      // Only a fresh press can go over the capture; overCapture_ then keeps its moves and release
      // here too, until it is let go.
      if (s.pressed && !held_ && ui_ && ui_->TakesPressOverCapture(s.screen)) {
        overCapture_ = true;  // handled below as an ordinary press
      } else {
        // A press begun before the capture is ended for its target first, so that target is not
        // left waiting for a release.
        if (held_) releasedNow = CancelHeld();
        capture_.feed(s.screen, s.pressed);
        continue;
      }
    }
    position_ = s.screen;
    if (s.pressed && !held_) {
      held_ = true;
      // A press and release queued in the same frame set both flags, although held_ is false again
      // at the end.
      downThisFrame_ = pressedNow = true;
      Press();
    } else if (!s.pressed && held_) {
      held_ = false;
      overCapture_ = false;
      upThisFrame_ = releasedNow = true;
      Release();
    } else if (s.pressed && uiHeld_ && ui_) {
      ui_->PointerMove(position_);
    }
  }
  // A capture may begin with no sample queued behind it, so the held press is checked once more
  // after the loop.
  if (held_ && Captured() && !overCapture_) releasedNow = CancelHeld();
  // Held on from an earlier frame: a drag, every frame, to what was pressed.
  if (held_ && !uiHeld_ && !pressedNow && !releasedNow) Send([](Component& c) { c.OnPointerDrag(); });
}

void PointerSystem::Press() {
  pressed_ = nullptr;
  pressedBody_ = nullptr;
  uiHeld_ = false;
  if (ui_ && ui_->PointerDown(position_)) {
    uiHeld_ = true;
    return;
  }
  // The press is swallowed: held_ stays true but no target is set, so later drags and the release
  // reach no object.
  if (overUi_ && overUi_(position_)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  glm::vec3 origin, dir;
  cam->ScreenPointToRay(position_, origin, dir);
  for (const Physics::RaycastHit& hit : Physics::RaycastAll(origin, dir, cam->farClip, true)) {
    if (!Pickable(*hit.collider)) continue;
    pressed_ = &hit.collider->gameObject();
    Rigidbody* rb = hit.collider->attachedRigidbody();
    // Stored only when the body sits on another object; otherwise the same components would get
    // each hook twice.
    if (rb && &rb->gameObject() != pressed_.get()) pressedBody_ = &rb->gameObject();
    break;
  }
  Send([](Component& c) { c.OnPointerDown(); });
}

void PointerSystem::Release() {
  if (uiHeld_) {
    uiHeld_ = false;
    if (ui_) ui_->PointerUp(position_);
    return;
  }
  // Sent before the targets are cleared, because Send reads them.
  Send([](Component& c) { c.OnPointerUp(); });
  pressed_ = nullptr;
  pressedBody_ = nullptr;
}

bool PointerSystem::CancelHeld() {
  held_ = false;
  upThisFrame_ = true;
  const glm::vec2 at = position_;
  if (uiHeld_) position_ = glm::vec2(-1e9f);  // let go away from every widget: no click
  Release();
  // Restored so that mousePosition keeps reporting the last real place.
  position_ = at;
  return true;
}

void PointerSystem::Send(void (*hook)(Component&)) {
  // Read before the first hooks run, so a change they make to pressedBody_ does not redirect this
  // event.
  GameObject* body = pressedBody_.get();
  Notify(pressed_.get(), hook);
  Notify(body, hook);
}

// ---- Input ----

namespace Input {

glm::vec3 mousePosition() {
  PointerSystem* p = PointerSystem::Current();
  // With no pointer system the position reads as zero, and the button queries below give false.
  return p ? glm::vec3(p->position(), 0.0f) : glm::vec3(0.0f);
}
bool GetMouseButton(int button) {
  PointerSystem* p = PointerSystem::Current();
  return button == 0 && p && p->held();
}
bool GetMouseButtonDown(int button) {
  PointerSystem* p = PointerSystem::Current();
  return button == 0 && p && p->pressedThisFrame();
}
bool GetMouseButtonUp(int button) {
  PointerSystem* p = PointerSystem::Current();
  return button == 0 && p && p->releasedThisFrame();
}
void FeedPointer(const glm::vec2& screen, bool pressed) { Engine::Get().System<PointerSystem>().Feed(screen, pressed); }
void FeedWheel(const glm::vec2& screen, const glm::vec2& notches) {
  Engine::Get().System<PointerSystem>().FeedWheel(screen, notches);
}

}  // namespace Input

}  // namespace eng
