// Scenes: named sets of root objects, read from assets/Scenes/NAME.json (a list of objects
// in the template format) by the SceneReader that engine/resources installs. One scene is
// active at a time; a separate persistent scene holds the objects marked to survive scene
// loads. A scene can load in the background: its progress climbs to 0.9 and waits there
// while activation is held back.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Engine;
  std::string name_;
  std::vector<GameObject*> roots_;
};

// A background scene load, as handed to the code that asked for it.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  std::function<bool()> build_;  // builds the scene's objects once it may activate
  int framesLoading_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace eng
