/*
 * Runs an emitter in plays. Play resets the state and reseeds the generator, Update moves and ages
 * the living particles, removes the dead and then emits new ones, and Finish ends the play and
 * tells the object's components. Emission and ending are separate: after Stop without clear, or
 * past the duration, Update keeps running until the last particle has died.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace eng {
namespace {

constexpr glm::vec3 kWorldGravity(0.0f, -9.81f, 0.0f);
uint32_t g_seedCounter = 0x9E3779B9u;  // each play draws its own stream; the game's generator stays untouched

}  // namespace

// A state of zero would stay zero for good, which is why Play sets the lowest bit of the seed.
float ParticleSystem::Next01() {
  // xorshift32: cheap, and private to this system.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to, but not including, 1.
  return (rng_ >> 8) * (1.0f / 16777216.0f);
}

bool ParticleSystem::isEmitting() const { return playing_ && !stopRequested_ && (loop || time_ < duration); }

void ParticleSystem::Play() {
  // playing_ stays true while the last particles die after Stop, so Play does nothing until then.
  if (playing_) return;
  particles_.clear();
  playing_ = true;
  stopRequested_ = false;
  burstDone_ = false;
  cycle_ = 0;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  // Stepping the shared counter gives systems started in the same frame different streams;
  // unsigned overflow simply wraps.
  g_seedCounter = g_seedCounter * 1664525u + 1013904223u;
  rng_ = g_seedCounter | 1u;
}

void ParticleSystem::Stop(bool clear) {
  if (!playing_) return;
  stopRequested_ = true;
  if (clear) {
    particles_.clear();
    Finish();
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A deactivated effect is parked: it ends silently and restarts when it comes up again.
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  glm::vec3 origin = transform().position();
  // Normalizing a zero vector would give NaN, so zero stays zero and means no aim.
  glm::vec3 aim = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f);
  // Particles over the limit are dropped, not put off to a later frame.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // A uniform point in the unit ball by rejection, then its direction for the velocity.
    glm::vec3 p;
    do {
      p = glm::vec3(Next01(), Next01(), Next01()) * 2.0f - 1.0f;
    } while (glm::dot(p, p) > 1.0f);
    float len = glm::length(p);
    glm::vec3 out = len > 1e-4f ? p / len : glm::vec3(0, 1, 0);
    glm::vec3 dir = aim + out * spread;
    // Without an aim spread is ignored; otherwise a spread of 0 would leave no direction at all.
    if (glm::length(aim) == 0.0f) dir = out;
    if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
    Particle q;
    q.position = origin + p * shapeRadius;
    q.velocity = dir * speed;
    q.size = size;
    q.color = color;
    // The floor keeps the fade in Update from dividing by zero.
    q.lifetime = std::max(lifetime, 1e-3f);
    particles_.push_back(q);
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  float dt = Engine::Get().time().deltaTime;

  glm::vec3 g = kWorldGravity * gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    if (fadeOut) p.color.a = color.a * std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
  }
  // Removing the dead before emitting frees their places under maxParticles. New particles are
  // first moved and aged in the next Update.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());

  if (!stopRequested_) {
    if (!burstDone_) {
      // The burst waits for the first Update, so it leaves from where the emitter stands then, not
      // where it stood at Play.
      Emit(burst);
      burstDone_ = true;
    }
    float before = time_;
    time_ += dt;
    if (loop && duration > 0.0f) {
      // Each new cycle of a looping system fires its burst again.
      int cycle = int(std::floor(time_ / duration));
      // A long frame can cross several cycles: with duration 1, a step from 0.9 to 2.1 fires two
      // bursts.
      for (; cycle_ < cycle; ++cycle_) Emit(burst);
    }
    // A single play counts only the part of the frame inside its duration: duration 1, before 0.95
    // and dt 0.1 give 0.05.
    float window = loop ? dt : std::max(0.0f, std::min(time_, duration) - before);
    emitDebt_ += rate * window;
    // The fraction carries over: rate 10 at 0.016 s adds 0.16 a frame, so the seventh frame
    // reaches 1.12, emits one and keeps 0.12.
    int n = int(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
  }

  if (!isEmitting() && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  // Cleared before the callbacks, so a receiver can call Play and start anew.
  playing_ = false;
  if (stopAction != EStopAction::Callback) return;
  // Receivers may deactivate, re-use or destroy this object: collect first, then tell.
  std::vector<Ref<Component>> receivers;
  for (auto& c : gameObject().components()) receivers.push_back(c.get());
  for (auto& r : receivers)
    if (r) r->OnParticleSystemStopped();
}

void ParticleSystemRenderer::Awake() {
  // A material set before Awake wins over the path.
  if (!material_ && !materialPath.empty()) material_ = Material::Load(materialPath);
}

void ParticleSystemRenderer::SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

MF_REGISTER_COMPONENT(ParticleSystem, Field("duration", &ParticleSystem::duration),
                      Field("loop", &ParticleSystem::loop), Field("playOnAwake", &ParticleSystem::playOnAwake),
                      Field("burst", &ParticleSystem::burst), Field("rate", &ParticleSystem::rate),
                      Field("lifetime", &ParticleSystem::lifetime), Field("speed", &ParticleSystem::speed),
                      Field("size", &ParticleSystem::size), Field("color", &ParticleSystem::color),
                      Field("gravity", &ParticleSystem::gravity), Field("shapeRadius", &ParticleSystem::shapeRadius),
                      Field("direction", &ParticleSystem::direction), Field("spread", &ParticleSystem::spread),
                      Field("maxParticles", &ParticleSystem::maxParticles), Field("fadeOut", &ParticleSystem::fadeOut),
                      Field("stopAction", &ParticleSystem::stopAction));

MF_REGISTER_COMPONENT(ParticleSystemRenderer, Field("material", &ParticleSystemRenderer::materialPath));

}  // namespace eng
