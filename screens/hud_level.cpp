/*
 * Runs the HUD shown during a level. Awake finds its labels and buttons by path, and LateUpdate
 * then keeps the coin counter and two of the buttons in step with the stored gold and the game
 * manager. While a clear waits for its screen, restart and shop do nothing, because either could
 * replace the cleared level. When coins are won, OnCoinsFly lends the counter to a CoinFlight, and
 * LateUpdate shows that flight's count until it stops flying.
 */
#include "screens/hud_level.h"

#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/end_of_level_screen.h"
#include "screens/shop.h"
#include "screens/ui_manager.h"
#include "screens/ui_setting.h"

namespace mf {

MF_REGISTER_COMPONENT(HudLevel);

HudLevel::HudLevel() {
  BindMethod("OnReset", [this] { OnReset(); });
  BindMethod("OnPause", [this] { OnPause(); });
  BindMethod("OnAppearance", [this] { OnAppearance(); });
}

HudLevel* HudLevel::OnCreate() {
  eng::Transform* hud = UiManager::Inst()->tmHud();
  eng::Transform* parent = hud ? hud->Find("Level") : nullptr;
  if (!parent) {
    eng::log::Error("HUD: the canvas has no \"HUD/Level\" to hold \"Prefabs/UI/Hud(Level)\"");
    return nullptr;
  }
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Hud(Level)", parent);
  if (!go) {
    eng::log::Error("HUD: {0}", eng::Templates::LastError());
    return nullptr;
  }
  return go->GetComponent<HudLevel>();
}

void HudLevel::Awake() {
  PellUIBase::Awake();
  // A part the template lacks leaves its reference empty; the code that uses these references
  // checks them first, so the HUD runs on without it.
  if (eng::GameObject* label = gameObject().FindChild("Text (SingleLv)"))
    singleLv = label->GetComponent<eng::ui::Text>();
  if (eng::GameObject* coins = gameObject().FindChild("Coin Counter/Text (Gold)"))
    gold_ = coins->GetComponent<eng::ui::Text>();
  if (eng::GameObject* b = gameObject().FindChild("Button (reset)")) reset_ = b->GetComponent<eng::ui::Button>();
  if (eng::GameObject* b = gameObject().FindChild("Button (shop)")) shop_ = b->GetComponent<eng::ui::Button>();
}

void HudLevel::OnUpdateLv() {
  if (eng::ui::Text* t = singleLv.get()) t->text = eng::Format("{0}", UserManager::Inst()->Level());
}

void HudLevel::LateUpdate() {
  const bool open = !GameManager::Inst()->clearScreenDue();
  for (eng::ui::Button* b : {reset_.get(), shop_.get()})
    if (b) b->interactable = open;
  // A running flight overrides the stored gold, which already holds the new total and would give
  // away the result before the coins land.
  const CoinFlight* flight = flight_.get();
  const int gold = flight && flight->flying() ? flight->shown() : UserManager::Inst()->Gold();
  // The text is formatted only when the number changes; the starting -1 differs from any balance
  // of zero or more, so the first frame writes the label.
  if (gold == shownGold_) return;
  shownGold_ = gold;
  if (eng::ui::Text* t = gold_.get()) t->text = eng::ui::FormatNumber("{0:N0}", gold);
}

void HudLevel::OnReset() {
  GameManager* gm = GameManager::Inst();
  if (gm->clearScreenDue()) return;  // the clear stands; its screen opens as usual
  // The old level is deleted before OnLevelup is called, and one already being destroyed is not
  // deleted twice. A restart also raises LvFailedCnt, so it counts like a failure.
  if (Level* lv = gm->level(); lv && !lv->gameObject().destroying()) lv->OnDelete();
  CloseEndOfLevelScreens();
  UiManager::Inst()->OnBlurCamActive(false);
  gm->OnLevelup(false);
  gm->LvFailedCnt += 1;
}

void HudLevel::OnCoinsFly(const eng::GameObject* from, int before, int after) {
  eng::GameObject* counter = gameObject().FindChild("Coin Counter");
  eng::GameObject* coin = gameObject().FindChild("Coin Counter/Coin");
  eng::ui::Geom start, end;
  if (!from || !coin || after <= before || !eng::ui::System().GeomOf(from, start) ||
      !eng::ui::System().GeomOf(coin, end))
    return;  // nothing to see: the counter shows the new total at once
  // The host and its landing callback are made once, by the first flight, and reused by later
  // ones; building them per call would pile up objects under the HUD.
  if (!flight_) {
    // Over everything else of the HUD, across the whole canvas.
    eng::GameObject* host = eng::GameObject::Create("Coin Flight", &transform());
    host->AddComponent<eng::ui::RectTransform>()->Stretch();
    flight_ = host->AddComponent<CoinFlight>();
    if (auto* img = coin->GetComponent<eng::ui::Image>()) flight_->sprite = img->sprite;
    eng::Ref<eng::GameObject> pulse = counter;
    // Runs when the flight reports a landing. The counter is held through a reference and tested,
    // as it may be gone by then.
    flight_->onLand = [this, pulse] {
      if (eng::GameObject* s = gameObject().FindChild("Sounds/Coin"))
        if (auto* source = s->GetComponent<eng::AudioSource>()) source->Play();
      if (pulse) eng::ui::Tween::Scale(pulse.get(), {1.12f, 1.12f}, {1.0f, 1.0f}, 0.15f, eng::ui::Ease::OutQuad);
    };
  }
  flight_->Launch(start.centre(), end.centre(), before, after);
  shownGold_ = -1;  // shown again from the flight's count this frame
}

void HudLevel::OnPause() { UISetting::OnCreate(); }
void HudLevel::OnAppearance() {
  // A skin changed in the shop builds the level again, which would throw a fresh clear away.
  if (!GameManager::Inst()->clearScreenDue()) Shop::OnCreate();
}

}  // namespace mf
