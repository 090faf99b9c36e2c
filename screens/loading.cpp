#include "screens/loading.h"

#include <algorithm>

#include "data/csv_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/resources/registry.h"
#include "foundation/pool.h"
#include "services/analytics.h"
#include "services/iron_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(Loading, eng::Field("uiProgress", &Loading::uiProgress),
                      eng::Field("txtLoading", &Loading::txtLoading), eng::Field("scene", &Loading::sceneName));

void Loading::Awake() {
  SetBar(0.0f);
  using eng::Platform::Id;
  const Id platform = eng::Platform::Current();
  eng::Platform::SetTargetFrameRate(platform == Id::Android || platform == Id::IOS ? 60 : -1);
  // The services come up first, so the first level event finds attribution started.
  GaManager::Inst()->SetEnabled(true);
  AppsFlyerManager::Inst()->SetEnabled(true);
  IronManager::Inst()->SetEnabled(true);
}

void Loading::Start() {
  if (eng::Platform::Current() != eng::Platform::Id::IOS)
    eng::log::Info("tracking authorization not looked up: the platform is not iOS");
  StartRoutine(LoadNextScene());
}

void Loading::RequestAuthorizationTracking() {
  if (eng::Platform::Current() != eng::Platform::Id::IOS)
    eng::log::Warning("the iOS tracking authorization dialog cannot be requested: the platform is not iOS");
}

eng::Routine Loading::LoadNextScene() {
  StartRoutine(StartLoad(sceneName));
  co_await eng::NextFrame();
}

eng::Routine Loading::StartLoad(std::string strSceneName) {
  eng::Engine& engine = eng::Engine::Get();
  _asyncLoad = engine.LoadSceneAsync(strSceneName);
  _timer = 0.0f;
  if (!_asyncLoad) {
    // The scene reader has written the one log line naming the file; the player sees that
    // the game cannot go on instead of a bar that never fills.
    SetStatus("The game could not be loaded.\nPlease reinstall it.");
    co_return;
  }
  _asyncLoad->allowSceneActivation = false;

  // One table per frame, so the screen keeps drawing.
  while (CsvManager::Inst()->csvMgr().Load()) {
    SetStatus(kStatusTables);
    co_await eng::NextFrame();
  }

  // The player's data after the tables: restoring owned rewards looks rows up in them.
  UserManager* user = UserManager::Inst();
  user->OnLoad();
  co_await eng::Until([user] { return user->isLoaded(); });

  GiftRewardManager::Inst()->SetEnabled(true);

  // Levels later take their balls from the pool instead of creating them mid-play.
  GPoolManager::Inst()->PreLoad_noCoroutine(eng::Format("Prefabs/Balls/Ball {0}", user->SelectedBall()), kPreloadBalls,
                                            nullptr);

  if (_asyncLoad->isDone()) co_return;
  co_await eng::NextFrame();

  // The bar eases towards the load's progress, restarting its easing each time it catches
  // up; once the load waits at 0.9 it eases to full, and only then may the scene activate.
  for (;;) {
    _timer += engine.time().deltaTime;
    SetStatus(kStatusLoading);
    const float p = _asyncLoad->progress();
    const float step = std::min(_timer, 1.0f);
    if (p < 0.9f) {
      SetBar(Bar() + (p - Bar()) * step);
      if (Bar() >= p) _timer = 0.0f;
    } else {
      SetBar(Bar() + (1.0f - Bar()) * step);
      if (1.0f - Bar() < 1e-6f) {
        SetBar(1.0f);
        _asyncLoad->allowSceneActivation = true;
        if (onBarFull) onBarFull();
        co_return;
      }
    }
    if (_asyncLoad->isDone()) co_return;
    co_await eng::NextFrame();
  }
}

void Loading::SetStatus(const std::string& text) {
  if (txtLoading) txtLoading->text = text;
}

float Loading::Bar() const { return uiProgress ? uiProgress->value() : 0.0f; }

void Loading::SetBar(float v) {
  if (uiProgress) uiProgress->SetValue(v);
}

}  // namespace mf
