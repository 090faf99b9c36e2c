/*
 * Runs the settings popup on top of the values stored in UserManager. OnEnable finds the switches,
 * attaches their handlers and copies the stored values into them; from then on a handler copies
 * its switch back to the store and saves. Both answers to the rating question save as well and
 * then close the popup by destroying its object.
 */
#include "screens/ui_setting.h"

#include <ctime>

#include "data/user_manager.h"
#include "engine/platform/platform.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(UISetting);

UISetting::UISetting() {
  BindMethod("OnRate", [this] { OnRate(); });
  BindMethod("OnSetReviewDay", [this] { OnSetReviewDay(); });
  BindMethod("OnClose", [this] { OnClose(); });
}

UISetting* UISetting::OnCreate() {
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Setting", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<UISetting>() : nullptr;
}

void UISetting::OnEnable() {
  PellUIBase::OnEnable();
  if (auto* rt = gameObject().GetComponent<eng::ui::RectTransform>()) rt->Stretch();
  auto toggleUnder = [this](const char* name) -> eng::ui::Toggle* {
    eng::GameObject* row = gameObject().FindChild(std::string("Panel/") + name);
    return row ? row->GetComponentInChildren<eng::ui::Toggle>(true) : nullptr;
  };
  UserManager* user = UserManager::Inst();
  // A tSound already found means the handlers are attached, so enabling the popup again does not
  // add them a second time.
  if (!tSound) {
    tSound = toggleUnder("Sound");
    tHaptic = toggleUnder("Haptics");
    if (tSound) tSound->onValueChanged.push_back([this](bool) { OnSound(); });
    if (tHaptic) tHaptic->onValueChanged.push_back([this](bool) { OnHaptic(); });
  }
  if (tSound) tSound->SetIsOn(user->IsSound());
  if (tHaptic) tHaptic->SetIsOn(user->AvailableHaptic());
  ShowSoundIcon();
  url = "market://details?id=" + eng::Platform::PackageId();
}

void UISetting::OnSound() {
  UserManager* user = UserManager::Inst();
  // Writes only a real change; when the switch already matches the stored value, the call just
  // saves and refreshes the icon.
  if (tSound && tSound->isOn != user->IsSound()) user->SetIsSound(tSound->isOn);
  user->OnSave();
  ShowSoundIcon();
}

void UISetting::ShowSoundIcon() {
  const bool on = UserManager::Inst()->IsSound();
  eng::GameObject* icon = gameObject().FindChild("Panel/Sound/Icon");
  if (!icon) return;
  // Off, the speaker loses its waves and gets a cross instead.
  if (auto* speaker = icon->GetComponent<eng::ui::Image>()) speaker->SetEnabled(on);
  if (eng::GameObject* muted = icon->FindChild("Muted")) muted->SetActive(!on);
}

void UISetting::OnHaptic() {
  UserManager* user = UserManager::Inst();
  if (tHaptic && tHaptic->isOn != user->AvailableHaptic()) user->SetAvailableHaptic(tHaptic->isOn);
  user->OnSave();
}

void UISetting::OnRate() {
  UserManager* user = UserManager::Inst();
  // Marked and saved before the store page opens, so the answer is kept even if the player never
  // returns to the game.
  if (!user->IsReviewd()) user->SetIsReviewd(true);
  user->OnSave();
  eng::Platform::OpenLink(url);
  OnClose();
}

int ReviewDayAfter(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // May run past the end of the month: 30 January gives 32, which mktime turns into 1 February, so
  // the result is 1.
  local.tm_mday += 2;
  // Lets mktime work out daylight saving for the new date; the old flag could shift the hour
  // across a clock change and, close to midnight, the day too.
  local.tm_isdst = -1;
  std::mktime(&local);  // carries the day over into the next month
  return local.tm_mday;
}

void UISetting::OnSetReviewDay() {
  // Saved at once: the next save may be far off, and nothing is saved at quit.
  UserManager* user = UserManager::Inst();
  user->SetDayOfReview(ReviewDayAfter(std::time(nullptr)));
  user->OnSave();
  OnClose();
}

void UISetting::OnClose() {
  // A second close request can arrive while the object is already going away; the check keeps it
  // from being destroyed twice.
  if (!gameObject().destroying()) eng::Destroy(&gameObject());
}

}  // namespace mf
