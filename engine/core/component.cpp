/*
 * Carries a component's calls to the engine and its scheduler, which run the hooks, routines and
 * delayed calls. Methods bound by name are kept in the component itself, and CallMethod looks them
 * up there.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include "engine/core/component_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Component::~Component() = default;

const char* Component::typeName() const {
  if (const std::string* name = ComponentTypes::Name(typeid(*this))) return name->c_str();
  return typeid(*this).name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = Engine::Get();
  // The flag is already stored, but hooks wait while the owner is inactive or the engine is
  // building.
  if (!owner_ || !owner_->activeInHierarchy() || e.building()) return;
  if (enabled)
    e.Enable(*this);
  else
    e.Disable(*this, Engine::Routines::Keep);  // disabling one component leaves its routines running
}

RoutineId Component::StartRoutine(Routine routine) {
  // An id of 0 tells the caller that nothing was started.
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::Warning("StartRoutine: '{0}' is inactive; the routine does not run", owner_ ? owner_->name() : "");
    return 0;
  }
  return Engine::Get().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Get().scheduler().Stop(id); }
void Component::StopAllRoutines() { Engine::Get().scheduler().StopAll(this); }

void Component::Invoke(const std::string& method, float seconds) {
  Engine& e = Engine::Get();
  // The scheduler gets an absolute time: a delay of 2 asked for at 10 is due at 12.
  e.scheduler().Invoke(this, method, e.time().time + seconds);
}
void Component::CancelInvoke(const std::string& method) { Engine::Get().scheduler().CancelInvoke(this, &method); }
// Null stands for every method name, where the overload above passes one.
void Component::CancelInvoke() { Engine::Get().scheduler().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const {
  return Engine::Get().scheduler().IsInvoking(this, method);
}

bool Component::CallMethod(const std::string& method) {
  auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  // Calling through the map entry would destroy the running function if it were replaced.
  auto fn = it->second;  // the method may rebind itself
  fn();
  return true;
}

}  // namespace eng
