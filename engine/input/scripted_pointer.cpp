/*
 * Builder calls append steps to a queue and keep the last one in last_, from which the next move,
 * hold or release starts. Each engine frame takes one step off the front through PlayNext, which
 * hands a screen point to PointerSystem::Feed. Construction registers the object as the pointer
 * system's script and Run registers it again, so of several scripts the one being run is played.
 */
#include "engine/input/scripted_pointer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/pointer_system.h"
#include "engine/render/camera.h"

namespace eng {

ScriptedPointer::ScriptedPointer() { Engine::Get().System<PointerSystem>().SetScript(this); }

ScriptedPointer::~ScriptedPointer() {
  // Cleared only while this script is still the registered one, so a script set later stays in
  // place.
  if (PointerSystem* p = PointerSystem::Current())
    if (p->script() == this) p->SetScript(nullptr);
}

ScriptedPointer& ScriptedPointer::Press(const glm::vec3& world) {
  last_ = {world, true, true};
  steps_.push_back(last_);
  return *this;
}

ScriptedPointer& ScriptedPointer::PressScreen(const glm::vec2& screen) {
  last_ = {glm::vec3(screen, 0.0f), false, true};
  steps_.push_back(last_);
  return *this;
}

ScriptedPointer& ScriptedPointer::Move(const glm::vec3& world, int frames) {
  frames = std::max(1, frames);
  glm::vec3 from = last_.world ? last_.point : world;  // from a screen point: jump there
  // Starts at i = 1 because the step before already covered the start: from x = 0 to x = 2 in 4
  // frames queues 0.5, 1, 1.5 and 2.
  for (int i = 1; i <= frames; ++i) steps_.push_back({from + (world - from) * (float(i) / frames), true, true});
  last_ = {world, true, true};
  return *this;
}

ScriptedPointer& ScriptedPointer::MoveScreen(const glm::vec2& screen, int frames) {
  frames = std::max(1, frames);
  glm::vec3 to(screen, 0.0f);
  glm::vec3 from = last_.world ? to : last_.point;
  for (int i = 1; i <= frames; ++i) steps_.push_back({from + (to - from) * (float(i) / frames), false, true});
  last_ = {to, false, true};
  return *this;
}

ScriptedPointer& ScriptedPointer::Hold(int frames) {
  for (int i = 0; i < frames; ++i) steps_.push_back({last_.point, last_.world, true});
  return *this;
}

ScriptedPointer& ScriptedPointer::Release() {
  last_.pressed = false;
  steps_.push_back(last_);
  return *this;
}

void ScriptedPointer::Run(float dt) {
  Engine::Get().System<PointerSystem>().SetScript(this);
  while (!done()) Engine::Get().Frame(dt);
}

void ScriptedPointer::PlayNext(PointerSystem& pointer) {
  if (steps_.empty()) return;
  Step s = steps_.front();
  steps_.pop_front();
  glm::vec2 screen(s.point);
  if (s.world) {
    Camera* cam = Camera::main();
    // The step has already left the queue, so without a camera it is skipped and Run still ends.
    if (!cam) return;  // nowhere to point from
    screen = glm::vec2(cam->WorldToScreenPoint(s.point));
  }
  pointer.Feed(screen, s.pressed);
}

}  // namespace eng
