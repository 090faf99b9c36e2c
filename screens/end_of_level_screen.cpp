#include "screens/end_of_level_screen.h"

#include "engine/resources/registry.h"
#include "foundation/pool.h"
#include "screens/ui_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(EndOfLevelScreen);

void CloseEndOfLevelScreens() {
  eng::Transform* popup = UiManager::Inst()->tmPopup();
  if (!popup) return;
  std::vector<eng::Transform*> kids = popup->children();
  for (eng::Transform* t : kids) {
    eng::GameObject* go = t->gameObject();
    if (go->destroying() || !go->activeSelf() || !go->GetComponent<EndOfLevelScreen>()) continue;
    // A pooled screen is parked again; a screen made from its template is closed for good.
    if (go->GetComponent<GPoolResID>())
      GPoolManager::Inst()->Delete(go, popup);
    else
      eng::Destroy(go);
  }
}

}  // namespace mf
