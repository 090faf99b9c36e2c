#include "game/in_game_init.h"

#include "data/game_screens.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/platform/platform.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "foundation/pool.h"
#include "foundation/scene_load_manager.h"
#include "game/game_audio.h"
#include "game/game_manager.h"
#include "services/iron_manager.h"

namespace mf {

void InGameInit::Awake() {
  using eng::Platform::Id;
  const Id platform = eng::Platform::Current();
  eng::Platform::SetTargetFrameRate(platform == Id::Android || platform == Id::IOS ? 60 : -1);

  // Entered straight from the editor or a tool the start-up screen has not run: the player's
  // data must be there before the game manager builds the first level.
  if (!UserManager::Inst()->isLoaded()) UserManager::Inst()->OnLoad();
  // The ads wrapper is brought up by the start-up screen as well; the game needs it either way.
  IronManager::Inst();

  GiftRewardManager::Inst();
  GameAudio::Inst();  // the music starts with play
  GameManager::Inst()->SetEnabled(true);
  SceneLoadManager::Inst()->SetEnabled(true);

  if (testMode) {
    UserManager::Inst()->SetLevel(testLv);
    UserManager::Inst()->OnSave();
  }

  GPoolManager* pool = GPoolManager::Inst();
  eng::Transform* popup = GameScreens::Get().PopupRoot();
  // The end-of-level screens arrive with the user-interface toolkit: until their templates
  // exist there is nothing to preload, and nothing to report.
  for (const char* screen : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"})
    if (eng::Templates::Exists(screen)) pool->PreLoad(screen, 1, popup);
  for (int i = 1; i <= 5; ++i) pool->PreLoad(eng::Format("Prefabs/Fx/Fx Emoji {0}", i), 1, nullptr);
}

MF_REGISTER_COMPONENT(InGameInit, eng::Field("testMode", &InGameInit::testMode),
                      eng::Field("testLv", &InGameInit::testLv));

}  // namespace mf
