/*
 * Turns ball contacts into a countdown that ends in the wall's removal. Awake fits the collider
 * and slab to the fields and finds the label, then Start loads the counter from hits. After that
 * OnCollisionEnter filters contacts, records the striking ball in struck_, and either refreshes
 * the label or hands over to Break, whose broken_ flag shuts out later contacts.
 */
#include "pieces/breakable_wall.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/format.h"
#include "engine/fx/animation.h"
#include "engine/physics/physics.h"
#include "engine/text/text_label_3d.h"
#include "foundation/pool.h"
#include "game/game_audio.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/piece_fields.h"
#include "services/haptics.h"

namespace mf {

namespace {

constexpr float kDepth = 2.0f;  // as deep as the level's walls

}  // namespace

void BreakableWall::Awake() {
  if (auto* box = gameObject().GetComponent<eng::BoxCollider>()) box->size = glm::vec3(length, thickness, kDepth);
  if (eng::GameObject* model = gameObject().FindChild("Model"))
    model->transform().SetLocalScale(glm::vec3(length, thickness, kDepth * 0.9f));
  label_ = gameObject().GetComponentInChildren<eng::TextLabel3D>(true);
}

void BreakableWall::Start() {
  remaining_ = hits;
  ShowCount();
}

void BreakableWall::ShowCount() {
  if (eng::TextLabel3D* label = label_.get()) label->SetText(eng::Format("{0}", remaining_));
}

void BreakableWall::OnCollisionEnter(const eng::Collision& collision) {
  if (broken_ || !gameObject().activeInHierarchy()) return;
  eng::Rigidbody* rb = collision.rigidbody;
  if (!rb || !rb->gameObject().CompareTag("Ball") || !rb->gameObject().activeInHierarchy()) return;
  Ball* ball = rb->gameObject().GetComponent<Ball>();
  if (!ball) return;
  // Tested before the speed, so even a slow touch by a big ball breaks the wall, whatever count is
  // left.
  if (ball->type == Ball::Etype::Big) return Break();
  // Only motion along the wall's normal counts, from either face: on a level wall, a relative
  // velocity of (3, -0.6, 0) gives 0.6, a graze. Grazes are not recorded, so that ball can still
  // strike later.
  const float impact = std::fabs(glm::dot(collision.relativeVelocity, transform().up()));
  if (impact < kStrikeSpeed) return;
  // Each ball strikes once: its rebounds on the wall are the same landing.
  for (const Struck& s : struck_)
    if (s.ball.get() == ball && s.life == ball->lives()) return;
  // The life is stored too, because a pooled ball taken again is the same object but may strike
  // anew.
  struck_.push_back({ball, ball->lives()});
  remaining_ = remaining_ > 0 ? remaining_ - 1 : 0;
  if (remaining_ == 0) return Break();
  ShowCount();
  if (auto* anim = gameObject().GetComponent<eng::Animation>()) anim->Play("HitBlock", 0);
  Haptics::Inst()->Impact(0);
}

void BreakableWall::Break() {
  broken_ = true;
  remaining_ = 0;
  Level* level = GameManager::Inst()->level();
  // The burst hangs under the level, not the wall, which would hide it on going inactive.
  if (eng::GameObject* fx = GPoolManager::Inst()->Add("Prefabs/Fx/Fx BottleBurst", level ? &level->transform() : nullptr, true))
    fx->transform().SetPosition(transform().position() + glm::vec3(0.0f, 0.0f, 0.5f));
  GameAudio::Inst()->Play("WallBreak");
  Haptics::Inst()->Impact(2);
  // Leaving the world wakes what rested on the wall, so it falls through where the wall was.
  gameObject().SetActive(false);
}

MF_REGISTER_COMPONENT(BreakableWall, RangeField("hits", &BreakableWall::hits, 1, 99),
                      RangeField("length", &BreakableWall::length, 0.5f, 30.0f),
                      RangeField("thickness", &BreakableWall::thickness, 0.2f, 3.0f));

}  // namespace mf
