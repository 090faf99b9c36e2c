// Loading: the start-up screen. On creation it brings up the analytics and ad services, which
// live on into the in-game scene. Before its first frame it starts loading "InGame" in the
// background with activation held back, and meanwhile loads the tables one per frame ("level
// data loading"), the player's data and the gift rewards, and parks 500 balls of the selected
// skin in the pool in one frame. Then the bar eases towards the load's progress ("loading..")
// and, once full, lets the in-game scene replace this one. A missing in-game scene leaves an
// error text on the screen (and one log line) instead of a bar that never fills.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace mf {

class Loading : public eng::Component {
 public:
  static constexpr int kPreloadBalls = 500;
  static constexpr const char* kStatusTables = "level data loading";
  static constexpr const char* kStatusLoading = "loading..";

  eng::Ref<eng::ui::Slider> uiProgress;
  eng::Ref<eng::ui::Text> txtLoading;
  std::string sceneName = "InGame";  // template field "scene": what the start-up loads

  void Awake() override;
  void Start() override;

  // Only logs off iOS: the tracking-authorization dialog exists on iOS alone.
  void RequestAuthorizationTracking();

  // Called the moment the bar has eased to full, before the in-game scene comes in (the
  // window's milestones time the start-up with it); empty by default.
  static inline std::function<void()> onBarFull;

  eng::Routine LoadNextScene();
  eng::Routine StartLoad(std::string strSceneName);

  // The pending background load (tests watch it); empty before the start and when missing.
  const std::shared_ptr<eng::SceneLoad>& pendingLoad() const { return _asyncLoad; }

 private:
  void SetStatus(const std::string& text);
  float Bar() const;
  void SetBar(float v);

  std::shared_ptr<eng::SceneLoad> _asyncLoad;
  float _timer = 0.0f;
};

}  // namespace mf
