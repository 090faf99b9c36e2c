// SceneLoadManager: the singleton with the general background scene-loading routine. The
// load waits at 0.9 with its activation held back and is let through once it got there;
// the loaded scene then replaces the current one.
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "foundation/singleton.h"

namespace mf {

class SceneLoadManager : public GSingletonMono<SceneLoadManager> {
 public:
  float timeElapsed = 0.0f;                         // seconds since the load began
  std::shared_ptr<eng::SceneLoad> async_operation;  // the pending background load

  // Loads the named scene in the background and lets it replace the current scene.
  eng::Routine LoadScene(std::string strSceneName);
};

}  // namespace mf
