// ParticleSystem: a simple emitter of short-lived billboards (sparks, emoji bursts).
//
// One play lasts `duration` seconds of scaled game time: `burst` particles leave at its
// start and `rate` per second during it; a looping system starts over each `duration`.
// Particles live `lifetime` seconds, fly at `speed` (in `direction`, or every way when it is
// zero, scattered by `spread`), start inside a sphere of `shapeRadius` around the emitter
// and fall with `gravity` times the world's gravity. Positions are in world space, so
// moving the emitter later leaves flying particles where they are.
// A non-looping play stops once its duration is over and its last particle has died (or
// at Stop()): the system then sends OnParticleSystemStopped to every component of its object
// (the stop callback; stopAction "None" turns it off). With playOnAwake it plays each time
// its object comes up, which is how pooled effects restart.
//
// ParticleSystemRenderer: how the particles are drawn (a material, usually textured).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/resources/registry.h"

namespace eng {

struct Material;

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float size = 1.0f;  // world units, the billboard's side
  Color color{1.0f};  // current colour (alpha fades out over the life when fadeOut)
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  enum class EStopAction { None, Callback };

  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  int burst = 0;
  float rate = 10.0f;
  float lifetime = 1.0f;
  float speed = 5.0f;
  float size = 1.0f;
  Color color{1.0f};
  float gravity = 0.0f;
  float shapeRadius = 0.0f;
  glm::vec3 direction{0.0f};
  float spread = 1.0f;
  int maxParticles = 1000;
  bool fadeOut = true;
  EStopAction stopAction = EStopAction::Callback;

  // Starts a new play; a system that is playing goes on unchanged.
  void Play();
  // Ends emission; the play stops when the living particles have died. With clear the
  // particles vanish and the play stops at once.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  float time() const { return time_; }  // seconds into the current play
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  void Finish();
  float Next01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool stopRequested_ = false;
  bool burstDone_ = false;
  int cycle_ = 0;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 1;
};

class ParticleSystemRenderer : public Component {
 public:
  std::string materialPath;  // template field "material"

  void SetMaterial(std::shared_ptr<Material> material);
  // nullptr when none is set or its file is missing (the renderer draws plain squares then).
  const Material* material() const { return material_.get(); }
  std::shared_ptr<Material> sharedMaterial() const { return material_; }

  void Awake() override;

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace eng

MF_ENUM_NAMES(eng::ParticleSystem::EStopAction, "None", "Callback");
