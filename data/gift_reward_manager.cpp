#include "data/gift_reward_manager.h"

#include "data/data_manager.h"
#include "data/game_screens.h"
#include "data/user_manager.h"
#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "foundation/pool.h"

namespace mf {

MF_REGISTER_COMPONENT(GiftRewardManager);

void GiftRewardManager::Start() {
  int cur = UserManager::Inst()->CurGift();
  _gift = DataManager::Inst()->GetGiftReward(cur);
  eng::log::Info("current gift {0}", cur);
}

void GiftRewardManager::OnSetNextReward() {
  UserManager* user = UserManager::Inst();
  DataManager* data = DataManager::Inst();
  if (user->CurGift() >= data->GiftRewardCount()) return;
  user->SetCurGift(user->CurGift() + 1);
  if (const GiftRewardData* next = data->GetGiftReward(user->CurGift())) _gift = next;
  user->OnSave();
  eng::log::Info("next gift {0}", user->CurGift());
}

void GiftRewardManager::OnGifboxFilled() {
  // The screens are reached through GameScreens, which answers nothing until those
  // screens exist. The clear screen was taken under the popup root, so it parks there again.
  if (eng::GameObject* clear = GameScreens::Get().ClearScreen())
    GPoolManager::Inst()->Delete(clear, clear->transform().parent());
  GameScreens::Get().OpenGiftBoxFilled();
}

}  // namespace mf
