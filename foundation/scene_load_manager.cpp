/*
 * Polls a background scene load once per frame until it is done, keeping its handle and elapsed
 * seconds in members that each call starts over.
 */
#include "foundation/scene_load_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/registry.h"

namespace mf {

eng::Routine SceneLoadManager::LoadScene(std::string strSceneName) {
  async_operation = eng::Engine::Get().LoadSceneAsync(strSceneName);
  timeElapsed = 0.0f;
  if (!async_operation) {
    eng::log::Error("scene \"{0}\" could not be loaded", strSceneName);
    co_return;
  }
  // Set before the first wait, so the scene cannot take over until the loop sees progress reach
  // 0.9.
  async_operation->allowSceneActivation = false;
  while (!async_operation->isDone()) {
    co_await eng::NextFrame();
    timeElapsed += eng::Engine::Get().time().deltaTime;
    if (async_operation->progress() < 0.9f)
      eng::log::Info("loading");
    else
      async_operation->allowSceneActivation = true;
  }
}

MF_REGISTER_COMPONENT(SceneLoadManager);

}  // namespace mf
