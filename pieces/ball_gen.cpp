#include "pieces/ball_gen.h"

#include <cmath>

#include <glm/glm.hpp>

#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/registry.h"
#include "foundation/pool.h"
#include "foundation/saturating.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/debug_gizmo.h"

namespace mf {

namespace {
// Every generator carries a debugGizmo; without one it scatters as a fresh gizmo would.
constexpr float kDefaultSpawnRadius = 3.0f;
}  // namespace

void BallGen::OnGenBall() {
  GameManager* gm = GameManager::Inst();
  gm->AllBallCnt = SaturatingAdd(gm->AllBallCnt, genQty);
  StartRoutine(Genball());
}

eng::Routine BallGen::Genball() {
  // Radius, skin and parent are fixed for the whole run: a skin change mid-run does not
  // change the balls still to come.
  const debugGizmo* gizmo = gameObject().GetComponent<debugGizmo>();
  const float r = gizmo ? gizmo->radius : kDefaultSpawnRadius;
  const std::string resId = eng::Format("Prefabs/Balls/Ball {0}", UserManager::Inst()->SelectedBall());
  Level* lv = GameManager::Inst()->level();
  eng::Ref<eng::GameObject> parentNode = lv ? &lv->gameObject() : nullptr;

  for (int i = 0; i < genQty; ++i) {
    eng::GameObject* parent = parentNode.get();
    eng::GameObject* go = GPoolManager::Inst()->Add(resId, parent ? &parent->transform() : nullptr, true);
    if (Ball* ball = go ? go->GetComponent<Ball>() : nullptr) {
      ball->generator = this;
      ball->OnInitBall(maxRadius, false);
      const glm::vec3 here = transform().position();
      glm::vec3 at = here;
      if (isRandomPos) {
        // Lower half of a disc below the generator; the depth offset is the generator's own
        // depth (0 in every level), as balls always were placed.
        glm::vec3 u = eng::Random::InsideUnitSphere();
        at += glm::vec3(u.x * r, -std::fabs(u.y * r), here.z);
      }
      ball->PlaceAt(at);
    } else if (go) {
      eng::log::Error("{0}.json: /components: the ball template has no Ball component", resId);
    }
    co_await eng::NextFrame();
  }
}

MF_REGISTER_COMPONENT(BallGen, eng::Field("maxRadius", &BallGen::maxRadius),
                      eng::Field("isRandomSize", &BallGen::isRandomSize),
                      eng::Field("isRandomPos", &BallGen::isRandomPos), eng::Field("genQty", &BallGen::genQty),
                      eng::Field("isBigBallGen", &BallGen::isBigBallGen));

}  // namespace mf
