#include "pieces/play_area.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/resources/registry.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"

namespace mf {
namespace {

constexpr float kStillSpeed = 0.25f;  // a ball slower than this counts as not moving

}  // namespace

bool PlayArea::Contains(const glm::vec3& world) const {
  const glm::vec3 c = transform().position();
  return std::abs(world.x - c.x) <= halfSize.x && std::abs(world.y - c.y) <= halfSize.y;
}

Level* PlayArea::OwnLevel() {
  Level* level = gameObject().GetComponentInParent<Level>();
  return level == GameManager::Inst()->level() ? level : nullptr;
}

bool PlayArea::EveryPinOut(Level& level) {
  for (Pin* pin : level.gameObject().GetComponentsInChildren<Pin>())
    if (!pin->isPull || pin->time <= 0.0f) return false;  // still in, or still held by the pointer
  return true;
}

void PlayArea::Update() {
  Level* level = OwnLevel();
  if (!level || GameManager::Inst()->state() != GameManager::eState::None) return;

  std::vector<Ball*> balls = level->gameObject().GetComponentsInChildren<Ball>();
  std::vector<eng::Ref<Ball>> lost;
  float fastest = 0.0f;
  for (Ball* b : balls) {
    if (!Contains(b->transform().position())) {
      lost.emplace_back(b);
      continue;
    }
    // Counted balls may roll about on the floor as long as they like; only the uncounted
    // ones have to be still before they are counted where they are.
    if (b->IsMoved) continue;
    if (auto* rb = b->gameObject().GetComponent<eng::Rigidbody>())
      fastest = std::max(fastest, glm::length(rb->velocity()));
  }
  for (auto& b : lost)
    if (b && GameManager::Inst()->state() == GameManager::eState::None) b->OnLeavePlayArea();

  if (fastest >= kStillSpeed || !lost.empty() || !EveryPinOut(*level)) {
    quiet_ = 0.0f;
    return;
  }
  quiet_ += eng::Engine::Get().time().deltaTime;
  if (quiet_ < restSeconds) return;
  std::vector<eng::Ref<Ball>> resting;
  for (Ball* b : balls)
    if (!b->IsMoved) resting.emplace_back(b);
  for (auto& b : resting)
    if (b && GameManager::Inst()->state() == GameManager::eState::None) b->OnRestWhereItIs();
}

MF_REGISTER_COMPONENT(PlayArea, eng::Field("halfSize", &PlayArea::halfSize),
                      eng::Field("restSeconds", &PlayArea::restSeconds));

}  // namespace mf
