#include "app/milestones.h"

#include "engine/core/engine.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/loading.h"

namespace mf {

bool IsMilestone(const std::string& name) { return name == "startup-drawn" || name == "level-playable"; }

bool MilestoneReached(const std::string& name) {
  eng::Engine& e = eng::Engine::Get();
  if (name == "startup-drawn") return e.FindObjectOfType<Loading>() != nullptr;
  if (name == "level-playable")
    return GameManager::IsValid() && GameManager::Inst()->level() &&
           GameManager::Inst()->state() == GameManager::eState::None;
  return false;
}

}  // namespace mf
