/*
 * Takes a ball from its set-up to its place in the level's count. OnInitBall readies a new or
 * pooled ball; collisions and triggers then settle it, and removal hands it back to the pool. The
 * shared total is the game manager's BallsMoved: IsMoved records that this ball's 1.0 is in it,
 * Settle adds it and Unsettle takes it back. Cloning and dividing raise AllBallCnt before the new
 * balls appear, since the level's outcome depends on the two numbers being equal.
 */
#include "pieces/ball.h"

#include <glm/glm.hpp>

#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "foundation/pool.h"
#include "foundation/saturating.h"
#include "game/game_audio.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "pieces/math_block.h"
#include "services/haptics.h"

namespace mf {

namespace {

// Exactly 1.3 is still Normal, and only Normal balls are multiplied by a block.
constexpr float kBigSize = 1.3f;  // above this a ball is Big
constexpr float kMinSize = 0.3f;  // smallest random ball

eng::Transform* LevelNode() {
  Level* lv = GameManager::Inst()->level();
  return lv ? &lv->transform() : nullptr;
}

std::string BallResId() { return eng::Format("Prefabs/Balls/Ball {0}", UserManager::Inst()->SelectedBall()); }

// Draws r in 0..9.
int DrawTen() { return eng::Random::Range(0, 10); }

// Once an outcome is decided, collisions and cloning stop; hole contacts still count.
bool Running() { return GameManager::Inst()->state() == GameManager::eState::None; }

// Goes through SetBallsMoved so that the outcome is decided anew; state() may differ once this
// returns.
void AddBallsMoved(float delta) {
  GameManager* gm = GameManager::Inst();
  gm->SetBallsMoved(gm->BallsMoved() + delta);
}

// The removal puff takes the ball's colour (or the template's puff material).
void SetFirstParticleMaterial(eng::GameObject& fx, std::shared_ptr<eng::Material> m) {
  if (auto* r = fx.GetComponentInChildren<eng::ParticleSystemRenderer>(true)) r->SetMaterial(std::move(m));
}

void PlayHitAnimation(eng::GameObject& block) {
  if (auto* anim = block.GetComponent<eng::Animation>()) anim->Play("HitBlock", 0);
}

const std::string& TagOf(const eng::Collider* c) {
  static const std::string none;
  return c ? c->gameObject().tag() : none;
}

}  // namespace

Ball::Ball() {
  BindMethod("soundAvailable", [this] { soundAvailable(); });
}

Bowl* Ball::hitbowl() const { return _hitbowl.get(); }
eng::MeshRenderer* Ball::meshRenderer() const { return _meshRenderer.get(); }
eng::AudioSource* Ball::audioSource() const { return _auidoSource.get(); }

// Wipes what a pooled ball still carries from its last use. IsMoved is cleared without taking
// anything off BallsMoved, so a count made earlier stays.
void Ball::OnReset() {
  _rigid = gameObject().GetComponent<eng::Rigidbody>();
  if (eng::Rigidbody* rb = _rigid.get()) {
    // Balls stay in the puzzle's plane until an "Exit" volume lets them go.
    rb->freezePositionX = false;
    rb->freezePositionY = false;
    rb->freezePositionZ = true;
    rb->freezeRotation = false;
    rb->SetVelocity(glm::vec3(0.0f));
  }
  _hitbowl = nullptr;
  isInited = false;
  _isCloned = false;
  _IsInBowl = false;
  IsOnFloor = false;
  IsMoved = false;
}

void Ball::OnInitBall(float _maxSize, bool isClone) {
  OnReset();
  // Lets a clone routine still running for the ball's previous use notice that the ball has been
  // taken again.
  ++_lives;

  // Only the variants still shown are candidates, so a reused ball keeps its look.
  _meshModel.clear();
  for (eng::MeshRenderer* r : gameObject().GetComponentsInChildren<eng::MeshRenderer>()) _meshModel.emplace_back(r);
  if (!_meshModel.empty()) {
    int a = eng::Random::Range(0, static_cast<int>(_meshModel.size()));
    _meshRenderer = _meshModel[a];
    for (int i = 0; i < static_cast<int>(_meshModel.size()); ++i) {
      eng::GameObject& variant = _meshModel[i]->gameObject();
      if (&variant == &gameObject()) continue;  // never hide the ball itself
      variant.SetActive(i == a);
    }
  }

  if (!GameManager::Inst()->isMonoBalls() && MaterialVariation && !_material.empty() && _meshRenderer) {
    int b = eng::Random::Range(0, static_cast<int>(_material.size()));
    if (auto m = eng::Material::Load(_material[b])) _meshRenderer->SetMaterial(m);
  }

  born = isClone ? Eborn::Clone : Eborn::Origin;
  state = Estate::Idle;

  float size = _maxSize;
  // The generator must be set before OnInitBall, as OnCloneBall and OnDivide do. Without one the
  // size is _maxSize itself.
  if (BallGen* gen = generator.get(); gen && gen->isRandomSize) size = eng::Random::Range(kMinSize, _maxSize);
  type = size > kBigSize ? Etype::Big : Etype::Normal;
  transform().SetLocalScale(glm::vec3(size));

  _auidoSource = gameObject().GetComponent<eng::AudioSource>();
  if (eng::AudioSource* src = _auidoSource.get()) {
    src->mute = !UserManager::Inst()->IsSound();
    if (!audio.empty()) src->SetClip(audio[eng::Random::Range(0, static_cast<int>(audio.size()))]);
  }
  Invoke("soundAvailable", 0.5f);
}

void Ball::soundAvailable() { isInited = true; }

void Ball::PlaceAt(const glm::vec3& world) {
  transform().SetPosition(world);
  if (auto* rb = gameObject().GetComponent<eng::Rigidbody>(); rb && gameObject().activeInHierarchy())
    rb->MovePosition(world);
}

void Ball::OnLeavePlayArea() {
  if (!gameObject().activeInHierarchy()) return;
  // Counted once: a ball already counted keeps its 1.0, like a ball swallowed by a minus block.
  if (!IsMoved) Settle(Estate::Goal);
  // Cleared directly and not through Unsettle, which would take the ball's 1.0 off again.
  IsMoved = false;
  _IsInBowl = false;
  GPoolManager::Inst()->Delete(&gameObject(), nullptr);
}

void Ball::OnRestWhereItIs() {
  if (!gameObject().activeInHierarchy() || IsMoved) return;
  Settle(Estate::Goal);
}

void Ball::OnSoundPlay() {
  eng::AudioSource* src = _auidoSource.get();
  if (!src || src->isPlaying()) return;
  // Passes two draws in ten. Settle asks with the same odds, so at most about 4 settles in 100 are
  // heard; a trigger asks six times in ten, which gives about 12 in 100.
  if (DrawTen() < 8) return;
  if (!isInited) return;
  src->mute = !UserManager::Inst()->IsSound();
  if (!src->mute) src->Play();
}

// Callers check IsMoved first; a second call would count the ball twice. The flags are set before
// the count because that write can decide the level.
void Ball::Settle(Estate s) {
  IsMoved = true;
  state = s;
  AddBallsMoved(1.0f);
  if (DrawTen() >= 8) {
    Haptics::Inst()->Impact(0);
    OnSoundPlay();
  }
}

// The state is left to the caller: OnTriggerExit puts it back to Idle, while the bowl branches go
// on to Settle.
void Ball::Unsettle() {
  IsMoved = false;
  AddBallsMoved(-1.0f);
}

// The bowl passes on from ball to ball through _hitbowl, which the next ball to touch this one
// reads. An inactive bowl is remembered but not told of the ball.
void Ball::CountInto(Bowl* bowl) {
  if (!bowl) return;
  _hitbowl = bowl;
  if (bowl->gameObject().activeInHierarchy()) bowl->OnMoveDown();
}

void Ball::OnCollisionEnter(const eng::Collision& collision) {
  if (!gameObject().activeInHierarchy() || !Running()) return;
  const std::string& tag = TagOf(collision.collider);

  if (tag == "Floor") {
    if (state != Estate::Goal && !IsMoved) {
      IsOnFloor = true;
      Settle(Estate::Goal);
    }
  } else if (tag == "MathBlock") {
    if (!IsMoved) OnHitMinusBlock(collision);
  } else if (tag == "Bowl") {
    // Goal is final for collisions, so a ball that has come to rest on the floor or in a bowl is
    // not counted into a bowl again.
    if (state == Estate::Goal) return;
    // A ball counted while in a hole gives its 1.0 back before the bowl takes it, then Settle adds
    // it again: BallsMoved goes 5, 4, 5.
    if (state == Estate::contactHole && IsMoved) Unsettle();
    _IsInBowl = true;
    // The bowl counts the ball before BallsMoved changes, so the decision made at that
    // write already sees the bowl filled by this very ball.
    CountInto(collision.collider->gameObject().GetComponentInParent<Bowl>());
    if (!IsMoved) Settle(Estate::Goal);
  } else if (tag == "Ball") {
    if (state == Estate::Goal) return;
    Ball* other = collision.collider->gameObject().GetComponent<Ball>();
    if (!other) return;
    if (other->_IsInBowl) {
      // Touching a ball that lies in a bowl counts as lying in that bowl.
      if (state == Estate::contactHole && IsMoved) Unsettle();
      _IsInBowl = true;
      CountInto(other->_hitbowl.get());
      if (!IsMoved) Settle(Estate::Goal);
    }
    // Hole contact spreads through touching balls: this one is counted too, and can still move on
    // to a bowl because its state is not Goal.
    if (other->state == Estate::contactHole && !IsMoved) Settle(Estate::contactHole);
    // Floor contact spreads the same way, but only to an Idle ball; one just settled above no
    // longer qualifies.
    if (other->IsOnFloor && !IsOnFloor && state == Estate::Idle) {
      IsOnFloor = true;
      if (!IsMoved) Settle(Estate::Goal);
    }
  }
}

void Ball::OnHitMinusBlock(const eng::Collision& collision) {
  MathBlock* block = collision.collider->gameObject().GetComponentInParent<MathBlock>();
  if (!block || block->type != MathBlock::Etype::Minus) return;

  glm::vec3 at = collision.contacts.empty() ? transform().position() : collision.contacts[0].point;
  if (eng::GameObject* fx = GPoolManager::Inst()->Add("Prefabs/Fx/Fx BallDestroy", LevelNode(), true)) {
    fx->transform().SetPosition(at);
    std::shared_ptr<eng::Material> puff;
    if (!particleMaterial.empty())
      puff = eng::Material::Load(particleMaterial);
    else if (eng::MeshRenderer* r = _meshRenderer.get(); r && r->currentMaterial())
      puff = std::make_shared<eng::Material>(*r->currentMaterial());
    if (puff) SetFirstParticleMaterial(*fx, puff);
  }

  // A swallowed ball counts as done; otherwise BallsMoved could not reach AllBallCnt, and a level
  // with unfilled bowls would not end.
  Settle(Estate::Goal);
  block->SetMathCnt(block->MathCnt() - 1);
  // The ball is gone; the 1.0 it added to BallsMoved stays.
  IsMoved = false;
  _IsInBowl = false;
  GPoolManager::Inst()->Delete(&gameObject(), nullptr);
}

void Ball::OnTriggerEnter(eng::Collider& other) {
  if (!gameObject().activeInHierarchy()) return;
  if (DrawTen() >= 4) {
    Haptics::Inst()->Impact(0);
    OnSoundPlay();
  }
  const std::string& tag = other.gameObject().tag();
  if (tag == "Exit") {
    if (eng::Rigidbody* rb = _rigid.get()) {
      rb->freezePositionX = rb->freezePositionY = rb->freezePositionZ = false;
      rb->freezeRotation = false;
    }
  } else if (tag == "MathBlock") {
    // A ball multiplies once per use, and a clone not at all until a CloneExit volume turns it
    // into an Origin ball; otherwise clones appearing inside the block could multiply again at
    // once.
    if (!_isCloned && Running() && born == Eborn::Origin && type == Etype::Normal) {
      _isCloned = true;
      if (MathBlock* block = other.gameObject().GetComponentInParent<MathBlock>()) {
        OnClone(block->MathCnt());
        PlayHitAnimation(block->gameObject());
        GameAudio::Inst()->PlayUnlessSounding("Multiply");
      }
    }
  } else if (tag == "Hole") {
    if (state != Estate::contactHole && !IsMoved) {
      // Counted as in Settle but without its haptic and sound draw, and taken back if the ball
      // leaves the hole.
      IsMoved = true;
      state = Estate::contactHole;
      AddBallsMoved(1.0f);
    }
  }
}

void Ball::OnTriggerExit(eng::Collider& other) {
  if (!gameObject().activeInHierarchy()) return;
  const std::string& tag = other.gameObject().tag();
  if (tag == "CloneExit") {
    if (born == Eborn::Clone) born = Eborn::Origin;
  } else if (tag == "Hole") {
    // A ball that reached Goal in the meantime keeps its count. The others return to Idle and can
    // be counted afresh.
    if (state == Estate::contactHole && IsMoved) {
      Unsettle();
      state = Estate::Idle;
    }
  }
}

void Ball::OnClone(int cloneQty) {
  GameManager* gm = GameManager::Inst();
  // Added in full before the first clone is made. The source stays in play, so with 10 balls a
  // block of 3 gives 13; raising the total clone by clone would let BallsMoved catch up with it
  // early and decide a fail.
  gm->AllBallCnt = SaturatingAdd(gm->AllBallCnt, cloneQty);
  // The clones are made by the level, not by this ball: a minus block right below the
  // multiply block may park this ball before its last clone is out, and the total already
  // counts every clone.
  eng::Component* owner = gm->level();
  if (!owner) owner = gm;
  owner->StartRoutine(OnCloneBall(this, cloneQty));
}

// The clones appear around the source ball while it is in play, and where it was last seen
// once it has gone back to the pool.
eng::Routine Ball::OnCloneBall(eng::Ref<Ball> source, int cloneQty) {
  // What the routine needs from the source is copied before the first wait, as the ball may be
  // pooled or reused by then. A changed _lives means the ball is in another use, and its position
  // is no longer followed.
  const int life = source->_lives;
  const float r = source->transform().localScale().x * 0.6f;
  const float ownSize = source->transform().localScale().x;
  const eng::Ref<BallGen> generator = source->generator;
  const std::string resId = BallResId();
  eng::Transform* parent = LevelNode();
  glm::vec3 p = source->transform().position();
  for (int i = 0; i < cloneQty; ++i) {
    if (source && source->_lives == life && source->gameObject().activeInHierarchy())
      p = source->transform().position();
    eng::GameObject* go = GPoolManager::Inst()->Add(resId, parent, true);
    Ball* clone = go ? go->GetComponent<Ball>() : nullptr;
    if (clone) {
      glm::vec3 u = eng::Random::InsideUnitSphere();
      clone->PlaceAt(p + glm::vec3(u.x * r, u.y * r, p.z));
      clone->generator = generator;
      BallGen* gen = generator.get();
      clone->OnInitBall(gen ? gen->maxRadius : ownSize, true);
    }
    co_await eng::Seconds(0.01f);
  }
}

void Ball::OnDivide() {
  const float s = transform().localScale().x;
  // A scale of 1.5 gives 15 pieces; the ball itself goes, so AllBallCnt grows by 14.
  const int n = static_cast<int>(s * 10.0f);
  const std::string resId = BallResId();
  eng::Transform* parent = LevelNode();
  GameManager* gm = GameManager::Inst();

  gm->AllBallCnt += n - 1;
  // The pieces are counted in this ball's place, so its own 1.0 comes off.
  if (IsMoved) AddBallsMoved(-1.0f);
  // The generator makes small balls from now on, for the rest of this level.
  BallGen* gen = generator.get();
  if (gen) {
    gen->isRandomSize = true;
    // With s = 1.5 the limit is 0.6, so pieces come out between 0.3 and 0.6; without a generator
    // each is 0.6.
    gen->maxRadius = s * 0.4f;
  }
  if (DrawTen() >= 8) Haptics::Inst()->Impact(2);

  const glm::vec3 p = transform().position();
  for (int i = 0; i < n; ++i) {
    eng::GameObject* go = GPoolManager::Inst()->Add(resId, parent, true);
    Ball* piece = go ? go->GetComponent<Ball>() : nullptr;
    if (!piece) continue;
    glm::vec3 u = eng::Random::InsideUnitSphere();
    piece->PlaceAt(p + glm::vec3(u.x * s, u.y * s, p.z));
    piece->generator = generator;
    piece->OnInitBall(gen ? gen->maxRadius : s * 0.4f, false);
    if (eng::Rigidbody* rb = piece->_rigid.get())
      rb->AddExplosionForce(100.0f, piece->transform().position(), s, -1.0f);
  }
  GPoolManager::Inst()->Delete(&gameObject(), nullptr);
}

MF_REGISTER_COMPONENT(Ball, eng::Field("MaterialVariation", &Ball::MaterialVariation),
                      eng::Field("_material", &Ball::_material),
                      eng::Field("particleMaterial", &Ball::particleMaterial), eng::Field("audio", &Ball::audio));

}  // namespace mf
