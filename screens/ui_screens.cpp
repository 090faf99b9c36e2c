/*
 * Answers the GameScreens interface by handing its calls to the screen singletons. Calls that
 * query, update or close a screen look it up first and do nothing, or answer null or false, when
 * it does not exist; calls that open one go to that screen's OnCreate. The popup root and the blur
 * use UiManager without such a check, so the manager has to exist before they are called.
 */
#include "screens/ui_screens.h"

#include "engine/core/game_object.h"
#include "screens/cheat.h"
#include "screens/gift_box.h"
#include "screens/hud_level.h"
#include "screens/ui_guide.h"
#include "screens/ui_hint.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "screens/ui_manager.h"

namespace mf {

eng::Transform* UiScreens::PopupRoot() { return UiManager::Inst()->tmPopup(); }

void UiScreens::SetPopupBlur(bool on) { UiManager::Inst()->OnBlurCamActive(on); }

eng::GameObject* UiScreens::FailScreen() {
  UILevelFail* s = UILevelFail::Inst();
  return s ? &s->gameObject() : nullptr;
}

eng::GameObject* UiScreens::ClearScreen() {
  UILevelClear* s = UILevelClear::Inst();
  return s ? &s->gameObject() : nullptr;
}

bool UiScreens::EndScreenShown() {
  // A screen that exists but is inactive does not count, and a missing one is simply not shown.
  auto shown = [](const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); };
  return shown(UILevelClear::Inst()) || shown(UILevelFail::Inst()) || shown(GiftBoxFilled::Inst()) ||
         shown(GiftBoxOpen::Inst());
}

void UiScreens::EnsureHud() {
  // The check lets callers ask repeatedly without creating a second HUD.
  if (!HudLevel::Inst()) HudLevel::OnCreate();
}

void UiScreens::UpdateHudLevel() {
  if (HudLevel* hud = HudLevel::Inst()) hud->OnUpdateLv();
}

void UiScreens::SetCheatMonoBallsToggle(bool on) {
  eng::Transform* popup = PopupRoot();
  eng::GameObject* panel = popup ? popup->gameObject()->FindChild("Cheat") : nullptr;
  if (Cheat* cheat = panel ? panel->GetComponent<Cheat>() : nullptr) cheat->SetMonoBallsToggle(on);
}

void UiScreens::OpenHint() { UIHint::OnCreate(); }

void UiScreens::OpenGiftBoxFilled() { GiftBoxFilled::OnCreate(); }

void UiScreens::CloseHint() {
  if (UIHint* hint = UIHint::Inst()) hint->OnClose();
}

void UiScreens::RemoveHintHand() {
  if (HandPointing* hand = HandPointing::Inst()) hand->OnDelete();
}

void UiScreens::ShowHintHand(HandSide side, const glm::vec3& targetPos) { HandPointing::OnCreate(side, targetPos); }

void UiScreens::ShowGuide(eng::GameObject* owner, const std::string& caption, const glm::vec3& from,
                          const glm::vec3& to) {
  UIGuide::OnCreate(owner, caption, from, to);
}

void UiScreens::CloseGuide() {
  if (UIGuide* guide = UIGuide::Inst()) guide->OnClose();
}

void InstallUiScreens() {
  // The function-local static is built on the first call and lives until the program exits, so the
  // installed pointer stays valid; a repeated call installs the same object.
  static UiScreens screens;
  GameScreens::Install(&screens);
}

}  // namespace mf
