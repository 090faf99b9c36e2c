// Ball: a pooled marble. It turns physics contacts and trigger volumes into the ball's
// fate (in a bowl, on the floor, in a hole, swallowed by a minus block) and keeps every
// ball counted at most once in GameManager::BallsMoved. It also clones itself at multiply
// blocks, splits at dividers when big, and plays the odd contact sound and vibration.
//
// Template fields: "MaterialVariation" (bool), "_material" (material paths), "particleMaterial"
// (material path of the removal puff, "" = one of the ball's own), "audio" (sound paths).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/registry.h"
#include "engine/routine/routine.h"

namespace eng {
class MeshRenderer;
class Rigidbody;
class AudioSource;
}  // namespace eng

namespace mf {

class BallGen;
class Bowl;

class Ball : public eng::Component {
 public:
  enum class Etype { Normal = 0, Big = 1 };
  enum class Eborn { Origin = 0, Clone = 1 };
  enum class Estate { Idle = 0, Goal = 1, contactHole = 2 };

  Ball();

  // Plain stores: other pieces read and write them (the bowl's burst writes IsMoved/state).
  Etype type = Etype::Normal;          // Big when the drawn size exceeds 1.3
  Eborn born = Eborn::Origin;          // Clone until the ball leaves a "CloneExit" volume
  Estate state = Estate::Idle;         // Idle (moving), Goal (for good), contactHole (may leave)
  eng::Ref<BallGen> generator;         // sizes the ball; set by the taker before OnInitBall
  bool MaterialVariation = false;      // take a random material from _material
  std::vector<std::string> _material;  // candidate skin materials (resource paths)
  bool IsOnFloor = false;              // lying on the floor
  bool IsMoved = false;                // counted in GameManager::BallsMoved
  std::string particleMaterial;        // removal puff material; "" = one of the ball's own
  std::vector<std::string> audio;      // candidate contact sounds (resource paths)

  // Prepares a ball just taken from the pool.
  void OnInitBall(float _maxSize, bool isClone);
  // Clears physics and flags; the first step of OnInitBall.
  void OnReset();
  // Splits a big ball into small ones and gives it back to the pool.
  void OnDivide();
  // Allows sounds; called by name 0.5 s after initialisation.
  void soundAvailable();
  // Moves the ball and its rigid body to a world point at once (a teleport, not a slide).
  void PlaceAt(const glm::vec3& world);
  // The ball left the level's play area: it counts as settled (once) and goes back to the pool.
  void OnLeavePlayArea();
  // Every pin is out and nothing moves: a ball still uncounted counts as settled where it rests.
  void OnRestWhereItIs();
  // How many times the ball has been initialised; a routine that outlives one life of the
  // ball tells by this that the ball has been taken again.
  int lives() const { return _lives; }

  // Read-only views of the private state, for the bowl and for tests.
  bool IsInBowl() const { return _IsInBowl; }
  Bowl* hitbowl() const;
  bool isCloned() const { return _isCloned; }
  bool soundsAllowed() const { return isInited; }
  eng::MeshRenderer* meshRenderer() const;
  eng::AudioSource* audioSource() const;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void OnSoundPlay();
  void OnClone(int cloneQty);
  static eng::Routine OnCloneBall(eng::Ref<Ball> source, int cloneQty);
  // Counting helpers shared by every rule.
  void Settle(Estate s);
  void Unsettle();
  // Counts this ball into `bowl` when it is present and active.
  void CountInto(Bowl* bowl);
  void OnHitMinusBlock(const eng::Collision& collision);

  eng::Ref<eng::MeshRenderer> _meshRenderer;
  eng::Ref<Bowl> _hitbowl;
  bool _isCloned = false;
  bool _IsInBowl = false;
  eng::Ref<eng::Rigidbody> _rigid;
  std::vector<eng::Ref<eng::MeshRenderer>> _meshModel;
  eng::Ref<eng::AudioSource> _auidoSource;
  bool isInited = false;
  int _lives = 0;
};

}  // namespace mf

MF_ENUM_NAMES(mf::Ball::Etype, "Normal", "Big");
MF_ENUM_NAMES(mf::Ball::Eborn, "Origin", "Clone");
MF_ENUM_NAMES(mf::Ball::Estate, "Idle", "Goal", "contactHole");
