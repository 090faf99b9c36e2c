#include "screens/ui_screens.h"

#include "screens/ui_manager.h"

namespace mf {

eng::Transform* UiScreens::PopupRoot() { return UiManager::Inst()->tmPopup(); }

void UiScreens::SetPopupBlur(bool on) { UiManager::Inst()->OnBlurCamActive(on); }

void InstallUiScreens() {
  static UiScreens screens;
  GameScreens::Install(&screens);
}

}  // namespace mf
