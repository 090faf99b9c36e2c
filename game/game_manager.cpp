#include "game/game_manager.h"

#include "data/data_manager.h"
#include "data/game_screens.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "foundation/pool.h"
#include "foundation/saturating.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "services/analytics.h"
#include "services/haptics.h"

namespace mf {

GameManager::GameManager() {
  BindMethod("OnLevelClear", [this] { OnLevelClear(); });
  BindMethod("OnLevelClearGiftFill", [this] { OnLevelClearGiftFill(); });
  BindMethod("OnLevelFails", [this] { OnLevelFails(); });
}

void GameManager::Awake() {
  GSingletonMono::Awake();
  // The first level for the stored level number exists the moment the manager does.
  OnNextLv(true);
}

void GameManager::OnEnable() {
  mainCam_ = eng::Camera::main();
  if (eng::Camera* cam = mainCam_.get()) {
    if (cam->stack.size() >= 1) blurCam_ = cam->stack[0];
    if (cam->stack.size() >= 2) uiCam_ = cam->stack[1];
  }
}

void GameManager::SetState(eState value) {
  if (value == _mState) return;
  _mState = value;
  const int level = UserManager::Inst()->Level();
  if (value == eState::Fail) {
    LvFailedCnt += 1;
    FirebaseManager::Inst()->OnSendEvent("LevelPorogress", "end_level_", eng::Format("{0}", level), false);
    Invoke("OnLevelFails", 1.0f);
  } else if (value == eState::Clear) {
    Haptics::Inst()->Notification(0);
    FirebaseManager::Inst()->OnSendEvent("LevelPorogress", "end_level_", eng::Format("{0}", level), true);
    LvFailedCnt = 0;
    if (eng::GameObject* failScreen = GameScreens::Get().FailScreen()) {
      GameScreens::Get().SetPopupBlur(false);
      eng::Destroy(failScreen);
    }
    // No current gift (the table is used up or missing) counts as not filled; a 0-point gift
    // gives an infinite quotient and opens the gift box. Once every gift is won the manager
    // keeps the last row as its gift, so a gift left to win is asked for as well (else a cheap
    // last gift would open the box after every clear).
    UserManager* user = UserManager::Inst();
    const GiftRewardData* gift = GiftRewardManager::Inst()->gift();
    const bool giftLeft = gift && user->MyRewardCnt() < DataManager::Inst()->GiftRewardCount();
    const bool giftFilled = giftLeft && (user->MyGiftPoint() + 1.0f) / gift->GetPoint() >= 1.0f;
    // The clear is kept before any screen opens: a clear that fills the meter pays no coins
    // and leaves the meter full (the box comes again with the next clear if the game closes
    // first); any other clear pays the level's coins and adds a point while a gift is ahead.
    const Level* lv = level_.get();
    const int coins = giftFilled || !lv ? 0 : lv->clearCoin;
    user->OnKeepClear(coins, giftLeft ? user->MyGiftPoint() + 1.0f : user->MyGiftPoint());
    clearScreenDue_ = true;
    Invoke(giftFilled ? "OnLevelClearGiftFill" : "OnLevelClear", 1.0f);
  }
}

void GameManager::SetBallsMoved(float value) {
  _ballsMoved = value;
  Level* lv = level_.get();
  size_t filled = 0, total = 0;
  if (lv) {
    total = lv->bowlList.size();
    for (auto& b : lv->bowlList)
      if (b && b->isFilled) ++filled;
  }
  if (stateChecked) return;
  bool allFilled = filled == total;
  if (allFilled || _ballsMoved == static_cast<float>(AllBallCnt)) {
    stateChecked = true;
    SetState(allFilled ? eState::Clear : eState::Fail);
  }
}

void GameManager::SetIsMonoBalls(bool value) {
  if (value == _mMonoballs) return;
  _mMonoballs = value;
  GameScreens::Get().SetCheatMonoBallsToggle(value);
}

void GameManager::OnSetGM(float ballSize, int ballCnt, bool sameSize) {
  if (!gmMode) return;
  gmBallSize = ballSize;
  gmBallCount = ballCnt;
  gmIsSameSize = sameSize;
  eng::log::Info("ball size: {0}/ ball count: {1}", ballSize, ballCnt);
}

void GameManager::OnLevelup(bool isLvUp) {
  if (isLvUp) {
    // Moving on ends the pending clear: its record goes in the save that raises the level
    // (the screens pay the clear in the same save group).
    UserManager* user = UserManager::Inst();
    user->SetLevel(SaturatingAdd(user->Level(), 1));
    user->OnForgetClear();
    user->OnSave();
    eng::log::Info("next lv : {0}", user->Level());
  }
  OnNextLv(isLvUp);
}

void GameManager::OnInitLevel() {
  AllBallCnt = 0;
  _ballsMoved = 0.0f;
  _mBoomedBowl = 0;
  stateChecked = false;
}

void GameManager::OnNextLv(bool isLvUp) {
  // A new level cancels the end-of-level screen still due for the old one, and the old
  // level goes if nobody removed it yet: one level plays at a time.
  CancelInvoke("OnLevelClear");
  CancelInvoke("OnLevelClearGiftFill");
  CancelInvoke("OnLevelFails");
  clearScreenDue_ = false;
  if (!isLvUp && UserManager::Inst()->pendingClear()) {
    // The cleared level is built again without being left through its screen (the testers'
    // reset): that clear is given up, so no later start pays it.
    UserManager::Inst()->OnForgetClear();
    UserManager::Inst()->OnSave();
  }
  if (Level* old = level_.get(); old && !old->gameObject().destroying()) old->OnDelete();
  OnInitLevel();
  level_ = isLvUp ? Level::OnCreate() : Level::OnRemake();
  if (Level* lv = level_.get()) {
    for (BallGen* gen : lv->gameObject().GetComponentsInChildren<BallGen>()) {
      if (gmMode && !gen->isBigBallGen) {
        gen->maxRadius = gmBallSize;
        gen->genQty = gmBallCount;
        gen->isRandomSize = !gmIsSameSize;
      }
      gen->OnGenBall();
    }
  }
  GameScreens::Get().EnsureHud();
  SetState(eState::None);
  GameScreens::Get().UpdateHudLevel();
}

void GameManager::OnLevelFails() {
  if (_mState != eState::Fail) return;
  GameScreens::Get().SetPopupBlur(true);
  Haptics::Inst()->Notification(2);
  GPoolManager::Inst()->Add("Prefabs/UI/Level Fail", GameScreens::Get().PopupRoot(), true);
}

void GameManager::OnLevelClear() {
  clearScreenDue_ = false;
  if (_mState != eState::Clear) return;
  GPoolManager::Inst()->Add("Prefabs/UI/Level Clear", GameScreens::Get().PopupRoot(), true);
}

void GameManager::OnLevelClearGiftFill() {
  clearScreenDue_ = false;
  if (_mState == eState::Clear) GameScreens::Get().OpenGiftBoxFilled();
}

}  // namespace mf
