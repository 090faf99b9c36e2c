/*
 * Holds one process-wide paused flag and tells enabled components when it changes. The flag is set
 * before the hooks run, so they already see the new state.
 */
#include "engine/core/application.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace eng::Application {

namespace {
bool g_paused = false;
}

void SetPaused(bool paused) {
  if (paused == g_paused) return;
  g_paused = paused;
  // Handles first: a hook may create or destroy components.
  std::vector<Ref<Component>> listeners;
  for (Component* c : Engine::Get().FindObjectsOfType<Component>())
    if (c->enabled()) listeners.emplace_back(c);
  // A listener destroyed by an earlier hook resolves to null and is skipped.
  for (auto& l : listeners)
    if (Component* c = l.get()) c->OnApplicationPause(paused);
}

bool IsPaused() { return g_paused; }

void Reset() { g_paused = false; }

}  // namespace eng::Application
