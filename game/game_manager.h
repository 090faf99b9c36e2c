// GameManager: owns the level in play and decides its outcome from the counters the
// pieces report into. Every write of BallsMoved re-runs the decision: all bowls filled
// gives Clear, otherwise BallsMoved equal to AllBallCnt gives Fail; the first decision of
// a level is final. One second after it the clear, gift box or fail screen opens.
#pragma once
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace eng {
class Camera;
}

namespace mf {

class Level;

class GameManager : public GSingletonMono<GameManager> {
 public:
  enum class eState { None = 0, Clear = 1, Fail = 2 };

  GameManager();

  eng::Camera* mainCam() const { return mainCam_.get(); }
  eng::Camera* uiCam() const { return uiCam_.get(); }
  eng::Camera* blurCam() const { return blurCam_.get(); }
  Level* level() const { return level_.get(); }

  int curLv = 0;  // template number of the current level (1..30)
  bool gmMode = false;

  eState state() const { return _mState; }
  void SetState(eState value);
  float BallsMoved() const { return _ballsMoved; }
  void SetBallsMoved(float value);
  int BoomedBowl() const { return _mBoomedBowl; }
  void SetBoomedBowl(int v) { _mBoomedBowl = v; }
  int AllBallCnt = 0;
  int LvFailedCnt = 0;
  bool isMonoBalls() const { return _mMonoballs; }
  void SetIsMonoBalls(bool value);
  eng::Color ballColor{1.0f};
  float gmBallSize = 0.0f;
  int gmBallCount = 0;
  bool gmIsSameSize = false;
  bool stateChecked = false;

  // A clear is decided and its screen has not opened yet (the second after the decision):
  // the HUD's restart stays off so nothing can throw the clear away before it is shown.
  bool clearScreenDue() const { return clearScreenDue_; }

  void OnSetGM(float ballSize, int ballCnt, bool sameSize);
  void OnLevelup(bool isLvUp);
  void OnNextLv(bool isLvUp);
  void OnInitLevel();
  void OnLevelClear();
  void OnLevelClearGiftFill();
  void OnLevelFails();

  void Awake() override;
  void OnEnable() override;

 private:
  eng::Ref<eng::Camera> mainCam_, uiCam_, blurCam_;
  eng::Ref<Level> level_;
  eState _mState = eState::None;
  float _ballsMoved = 0.0f;
  int _mBoomedBowl = 0;
  bool _mMonoballs = false;
  bool clearScreenDue_ = false;
};

}  // namespace mf
