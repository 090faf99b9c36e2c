// Small builders for physics tests: balls, boxes, open boxes, and a listener that records the
// physics and pointer events its object hears.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

// Records every event in order as "kind:otherObject".
class EventLog : public eng::Component {
 public:
  std::vector<std::string> events;
  std::vector<eng::Collision> collisions;
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("contact:" + c.gameObject->name());
    collisions.push_back(c);
  }
  void OnTriggerEnter(eng::Collider& other) override { events.push_back("enter:" + other.gameObject().name()); }
  void OnTriggerExit(eng::Collider& other) override { events.push_back("exit:" + other.gameObject().name()); }
  void OnPointerDown() override { events.push_back("down"); }
  void OnPointerDrag() override { events.push_back("drag"); }
  void OnPointerUp() override { events.push_back("up"); }
  int Count(const std::string& e) const {
    int n = 0;
    for (auto& s : events) n += s == e;
    return n;
  }
};

// A ball like the game's: uniform scale = diameter, sphere of radius 0.5.
inline eng::GameObject* MakeBall(const std::string& name, const glm::vec3& at, float diameter = 0.5f,
                                 eng::Transform* parent = nullptr) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  go->transform().SetLocalScale(glm::vec3(diameter));
  go->AddComponent<eng::Rigidbody>();
  go->AddComponent<eng::SphereCollider>();
  return go;
}

inline eng::GameObject* MakeBox(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                                bool trigger = false) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->transform().SetPosition(at);
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return go;
}

// An open-topped static container: floor at y = 0, inner width x depth, walls `height` tall.
inline eng::GameObject* MakeContainer(const std::string& name, float width, float depth, float height,
                                      float wall = 0.2f) {
  eng::GameObject* go = eng::GameObject::Create(name);
  auto add = [&](glm::vec3 centre, glm::vec3 size) {
    auto* b = go->AddComponent<eng::BoxCollider>();
    b->center = centre;
    b->size = size;
  };
  float w = width + 2 * wall, d = depth + 2 * wall;
  add({0, -wall / 2, 0}, {w, wall, d});
  add({-(width + wall) / 2, height / 2, 0}, {wall, height, d});
  add({(width + wall) / 2, height / 2, 0}, {wall, height, d});
  add({0, height / 2, -(depth + wall) / 2}, {w, height, wall});
  add({0, height / 2, (depth + wall) / 2}, {w, height, wall});
  return go;
}

inline float Speed(eng::GameObject* go) { return glm::length(go->GetComponent<eng::Rigidbody>()->velocity()); }

}  // namespace mf::test
