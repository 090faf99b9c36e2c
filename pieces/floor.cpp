#include "pieces/floor.h"

#include "engine/physics/physics.h"
#include "engine/resources/registry.h"
#include "game/game_manager.h"
#include "pieces/bowl.h"

namespace mf {

void Floor::OnTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().CompareTag("Bowl")) return;
  if (GameManager::Inst()->state() != GameManager::eState::None) return;
  // A bottle is caught once: its collider stays off afterwards.
  other.SetEnabled(false);
  if (Bowl* bowl = other.gameObject().GetComponent<Bowl>()) bowl->SetIsOnFloor(true);
}

MF_REGISTER_COMPONENT(Floor);

}  // namespace mf
