/*
 * Plays one keyframed state at a time on one node. Play stores the node's local rest pose, Update
 * advances the clock and applies the sampled key on top of that pose, and Stop writes the pose
 * back. Each frame starts from the stored pose and not from the last frame, so offsets do not pile
 * up.
 */
#include "engine/fx/animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/short_text.h"

namespace eng {

AnimationKey AnimationState::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front();
  if (t >= keys.back().t) return keys.back();
  // The two returns above leave t strictly between the first and last key times, so the search
  // ends inside the list. Keys must be in time order.
  size_t i = 1;
  while (keys[i].t < t) ++i;
  const AnimationKey& a = keys[i - 1];
  const AnimationKey& b = keys[i];
  float span = b.t - a.t;
  // With keys at 0 and 0.1, t = 0.05 gives f = 0.5, so scales 1 and 1.2 blend to 1.1.
  float f = span > 0.0f ? (t - a.t) / span : 1.0f;
  AnimationKey k;
  k.t = t;
  k.position = glm::mix(a.position, b.position, f);
  k.scale = glm::mix(a.scale, b.scale, f);
  k.rotation = glm::mix(a.rotation, b.rotation, f);
  return k;
}

const AnimationState* Animation::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// The index test comes first because -1 means that nothing plays.
bool Animation::isPlaying(const std::string& name) const { return current_ >= 0 && states[current_].name == name; }

bool Animation::Play(const std::string& name, int) {
  const AnimationState* s = Find(name);
  if (!s) {
    log::Warning("{0}: no animation state \"{1}\"", ShortText(gameObject().name()), ShortText(name));
    return false;
  }
  Stop();  // a running state first puts its node back, so the rest pose stays true
  GameObject* node = s->target.empty() ? &gameObject() : gameObject().FindChild(s->target);
  if (!node) {
    log::Warning("{0}: animation state \"{1}\" has no node \"{2}\"", ShortText(gameObject().name()), ShortText(name),
                 ShortText(s->target));
    return false;
  }
  node_ = node;
  Transform& t = node->transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  restScale_ = t.localScale();
  // Kept as an index, so states must not be reordered or shortened while one plays.
  current_ = int(s - states.data());
  time_ = 0.0f;
  Apply(s->Sample(0.0f));
  return true;
}

void Animation::Apply(const AnimationKey& k) {
  GameObject* node = node_.get();
  // The node may be destroyed mid-state; the clock then runs on without effect until the state
  // ends.
  if (!node) return;
  Transform& t = node->transform();
  t.SetLocalPosition(restPosition_ + k.position);
  t.SetLocalScale(restScale_ * k.scale);
  // Multiplying on the right turns the node about its own rested axes.
  t.SetLocalRotation(restRotation_ * glm::quat(glm::radians(k.rotation)));
}

void Animation::Stop() {
  if (current_ < 0) return;
  current_ = -1;
  if (GameObject* node = node_.get()) {
    Transform& t = node->transform();
    t.SetLocalPosition(restPosition_);
    t.SetLocalRotation(restRotation_);
    t.SetLocalScale(restScale_);
  }
  node_.reset();
}

void Animation::Update() {
  if (current_ < 0) return;
  time_ += Engine::Get().time().deltaTime;
  const AnimationState& s = states[current_];
  if (time_ >= s.length())
    Stop();
  else
    Apply(s.Sample(time_));
}

// Without this, a node disabled mid-state would keep its displaced pose.
void Animation::OnDisable() { Stop(); }

MF_REGISTER_COMPONENT(Animation, Field("states", &Animation::states));

}  // namespace eng
