// Animation: named states of keyframed motion, played by name ("HitBlock").
//
// A state moves one node (its "target", a child path below the animation's object; empty
// means the object itself) through keys of position offset, scale factor and rotation
// (Euler degrees) relative to where the node rested when the state began. Between keys the
// values blend linearly; after `duration` (or the last key when duration is 0) the node is
// put back at rest and the state ends. Time is scaled game time.
//
//   { "type": "Animation", "states": [ { "name": "HitBlock", "duration": 0.25,
//       "keys": [ { "t": 0, "scale": [1, 1, 1] }, { "t": 0.1, "scale": [1.2, 0.8, 1.2] },
//                 { "t": 0.25, "scale": [1, 1, 1] } ] } ] }
#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/resources/registry.h"

namespace eng {

struct AnimationKey {
  float t = 0.0f;
  glm::vec3 position{0.0f};  // offset from rest
  glm::vec3 scale{1.0f};     // factor on the rest scale
  glm::vec3 rotation{0.0f};  // Euler degrees added to the rest rotation
};

struct AnimationState {
  std::string name;
  std::string target;  // child path; "" = the animation's own object
  float duration = 0.0f;
  std::vector<AnimationKey> keys;

  float length() const { return duration > 0.0f ? duration : (keys.empty() ? 0.0f : keys.back().t); }
  AnimationKey Sample(float t) const;
};

template <>
struct StructFields<AnimationKey> {
  static std::vector<Member<AnimationKey>> Fields() {
    return {Field("t", &AnimationKey::t), Field("position", &AnimationKey::position),
            Field("scale", &AnimationKey::scale), Field("rotation", &AnimationKey::rotation)};
  }
};
template <>
struct StructFields<AnimationState> {
  static std::vector<Member<AnimationState>> Fields() {
    return {Field("name", &AnimationState::name), Field("target", &AnimationState::target),
            Field("duration", &AnimationState::duration), Field("keys", &AnimationState::keys)};
  }
};

class Animation : public Component {
 public:
  std::vector<AnimationState> states;

  // Starts the named state from its beginning (a state already running starts over). The
  // layer is accepted for callers that name one; there is one layer. False, with a log line,
  // for an unknown name.
  bool Play(const std::string& name, int layer = 0);
  void Stop();  // puts the node back at rest
  bool isPlaying() const { return current_ >= 0; }
  bool isPlaying(const std::string& name) const;
  const AnimationState* Find(const std::string& name) const;

  void Update() override;
  void OnDisable() override;

 private:
  void Apply(const AnimationKey& k);

  int current_ = -1;
  float time_ = 0.0f;
  Ref<GameObject> node_;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restScale_{1.0f};
};

}  // namespace eng
