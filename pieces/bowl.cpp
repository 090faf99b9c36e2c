#include "pieces/bowl.h"

#include <algorithm>
#include <vector>

#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/routine/routine.h"
#include "engine/text/text_label_3d.h"
#include "foundation/pool.h"
#include "game/game_audio.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "services/haptics.h"

namespace mf {
namespace {

Level* CurrentLevel() { return GameManager::Inst()->level(); }
eng::Transform* LevelNode() {
  Level* level = CurrentLevel();
  return level ? &level->transform() : nullptr;
}

// Sideways offset of the emoji burst from the bottle (behind it, towards depth -1).
constexpr glm::vec3 kEmojiOffset{0.0f, 0.0f, -1.0f};
// The burst blows from a point this far below the bottle, with this radius and force.
constexpr glm::vec3 kBoomOffset{0.0f, -3.5f, 0.0f};
constexpr float kBoomRadius = 5.0f;
constexpr float kBoomForce = 100.0f;
constexpr float kBoomUpwards = -1.0f;
// How far a bottle sinks for every ball counted.
constexpr float kSinkPerBall = 0.05f;

}  // namespace

Bowl* Bowl::OnCreate() {
  std::string path = eng::Format("Prefabs/Bowl/Bowl {0}", UserManager::Inst()->Bowl());
  eng::GameObject* go = eng::Templates::Instantiate(path, LevelNode());
  if (!go) return nullptr;
  Bowl* bowl = go->GetComponent<Bowl>();
  if (!bowl) eng::log::Error("{0}.json: the root object has no Bowl component", path);
  return bowl;
}

void Bowl::Awake() {
  // The lid waits hidden (its template node is inactive); it still knows its material, so
  // a fake bottle's lid can be re-materialed and read before it is ever shown.
  if (eng::MeshRenderer* lid = bottleCap.get(); lid && !lid->currentMaterial() && !lid->materialPath.empty())
    lid->SetMaterial(eng::Material::Load(lid->materialPath));
}

void Bowl::Start() {
  _text = gameObject().GetComponentInChildren<eng::TextLabel3D>();
  // The label stays put while the bottle sinks.
  if (_text) _text->transform().SetParent(transform().parent(), true);
  SetGetCnt(0);
  ShowPlate();
  if (targetCnt == 0) {
    if (auto fake = eng::Material::Load("Model/mFakeBottle")) {
      if (bottleCap) bottleCap->SetMaterial(fake);
      if (collar) collar->SetMaterial(fake);
    }
    if (trapMark) trapMark->SetActive(true);
    if (Level* level = CurrentLevel()) level->fakeBowl.push_back(this);
    isFilled = true;
  }
}

void Bowl::SetGetCnt(int value) {
  if (value == _mGetCnt || targetCnt < 1) return;
  _mGetCnt = value;
  if (_text) {
    _remainCnt = std::max(0, targetCnt - _mGetCnt);
    _text->SetText(_remainCnt >= 1 ? eng::Format("{0}", _remainCnt) : std::string());
    ShowPlate();
  }
  if (_mGetCnt != targetCnt) return;
  isFilled = true;
  // Full: the lid goes on, and the balls still coming bounce off it.
  if (lid) lid->SetActive(true);
  Haptics::Inst()->Notification(0);
  GameAudio::Inst()->Play("BottleFill");
  std::string fx = eng::Format("Prefabs/Fx/Fx Emoji {0}", eng::Random::Range(1, 6));
  if (eng::GameObject* go = GPoolManager::Inst()->Add(fx, LevelNode(), true)) {
    go->transform().SetParent(nullptr, true);
    go->transform().SetPosition(transform().position() + kEmojiOffset);
  }
}

void Bowl::OnMoveDown() {
  GameAudio::Inst()->PlayUnlessSounding("BallIn");
  SetGetCnt(GetCnt() + 1);
  transform().SetLocalPosition(transform().localPosition() +
                               transform().rotation() * glm::vec3(0.0f, -kSinkPerBall, 0.0f));
}

void Bowl::SetIsOnFloor(bool value) {
  if (value == _mIsOnsFloor) return;
  _mIsOnsFloor = value;
  if (!value) return;
  Level* level = CurrentLevel();
  bool fake =
      level && std::find(level->fakeBowl.begin(), level->fakeBowl.end(), eng::Ref<Bowl>(this)) != level->fakeBowl.end();
  GameManager* gm = GameManager::Inst();
  if (!fake) gm->SetBoomedBowl(gm->BoomedBowl() + 1);
  ShowBurst();
  OnBoom();
  for (eng::Collider* c : gameObject().GetComponentsInChildren<eng::Collider>()) c->SetEnabled(false);
  gameObject().SetActive(false);
  if (_text) _text->gameObject().SetActive(false);
}

void Bowl::ShowPlate() {
  if (!_text) return;
  if (eng::GameObject* plate = _text->gameObject().FindChild("Plate")) plate->SetActive(!_text->text().empty());
}

// Glass flies where the bottle stood; the effect gives itself back to the pool.
void Bowl::ShowBurst() {
  if (eng::GameObject* fx = GPoolManager::Inst()->Add("Prefabs/Fx/Fx BottleBurst", LevelNode(), true))
    fx->transform().SetPosition(transform().position() + glm::vec3(0.0f, -2.1f, 0.5f));
}

void Bowl::OnBoom() {
  SetGetCnt(GetCnt() + _remainCnt);
  GameManager* gm = GameManager::Inst();
  gm->SetBallsMoved(gm->BallsMoved() + static_cast<float>(_remainCnt));
  isFilled = true;
  // The bottle hides itself at once, which would stop its own routines: the level (or the
  // game manager when there is none) runs the burst to its end.
  eng::Component* owner = CurrentLevel();
  if (!owner) owner = gm;
  owner->StartRoutine(Boom(transform().position() + kBoomOffset));
}

// Uses nothing of the bottle itself, which is hidden while this runs.
eng::Routine Bowl::Boom(glm::vec3 boomPos) {
  std::vector<eng::Ref<eng::Collider>> hits;
  for (eng::Collider* c : eng::Physics::OverlapSphere(boomPos, kBoomRadius)) hits.emplace_back(c);
  for (auto& ref : hits) {
    if (eng::Collider* c = ref.get()) {
      if (auto* body = c->gameObject().GetComponent<eng::Rigidbody>())
        body->AddExplosionForce(kBoomForce, boomPos, kBoomRadius, kBoomUpwards);
      Ball* ball = c->gameObject().GetComponentInParent<Ball>();
      if (ball && !ball->IsMoved) {
        ball->IsMoved = true;
        ball->state = Ball::Estate::Goal;
        GameManager* gm = GameManager::Inst();
        gm->SetBallsMoved(gm->BallsMoved() + 1.0f);
      }
    }
    co_await eng::Seconds(0.01f);
  }
}

eng::GameObject* Bowl::FxEmoji() {
  Haptics::Inst()->Notification(0);
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/Fx/Fx Emoji", LevelNode());
  if (!go) return nullptr;
  go->transform().SetPosition(transform().position() + kEmojiOffset);
  if (auto* renderer = go->GetComponentInChildren<eng::ParticleSystemRenderer>()) {
    if (auto mat = eng::Material::Load(eng::Format("Emoji/emoji{0}", eng::Random::Range(1, 6))))
      renderer->SetMaterial(mat);
  }
  return go;
}

}  // namespace mf

using mf::Bowl;

MF_REGISTER_COMPONENT(Bowl, eng::Field("targetCnt", &Bowl::targetCnt), eng::Field("bottleCap", &Bowl::bottleCap),
                      eng::Field("collar", &Bowl::collar), eng::Field("lid", &Bowl::lid),
                      eng::Field("trapMark", &Bowl::trapMark));
