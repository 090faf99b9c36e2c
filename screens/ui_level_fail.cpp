/*
 * Fills the gift meter that the clear and fail popups both use, and runs the popup shown after a
 * failed level. Find collects the meter's widgets, GiftAhead tells whether a gift is still to be
 * won, and ShowFull and Show draw the answer. The fail screen only displays the stored points; its
 * OnReset removes the level, lifts the blur, starts play again and hands the popup back to the
 * pool.
 */
#include "screens/ui_level_fail.h"

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/number_format.h"
#include "foundation/pool.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/screen_motion.h"
#include "screens/ui_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(UILevelFail);

// ---- gift meter ----

void GiftMeter::Find(eng::GameObject& screen) {
  // Accepts two layouts: the box under "Panel" is preferred, then one directly under the screen.
  box = screen.FindChild("Panel/GiftBox");
  if (!box) box = screen.FindChild("GiftBox");
  full = screen.FindChild("Panel/GiftBox (full)");
  if (!full) full = screen.FindChild("GiftBox (full)");
  slider = box ? box->GetComponentInChildren<eng::ui::Slider>(true) : nullptr;
  eng::GameObject* label = slider ? slider->gameObject().FindChild("Text") : nullptr;
  text = label ? label->GetComponent<eng::ui::Text>() : nullptr;
}

bool GiftMeter::GiftAhead(float& points) {
  // A stored gift number outside the table has no row: that counts as every gift collected.
  const GiftRewardData* gift = GiftRewardManager::Inst()->gift();
  // Needs both a row and an uncollected gift: with 10 rows, a count of 9 passes and 10 does not.
  const bool ahead = gift && UserManager::Inst()->MyRewardCnt() < DataManager::Inst()->GiftRewardCount();
  // Written even when the result is false, and 0 without a row, so callers must check it before
  // dividing.
  points = gift ? gift->GetPoint() : 0.0f;
  return ahead;
}

void GiftMeter::ShowFull(bool isFull) {
  if (box) box->SetActive(!isFull);
  if (full) full->SetActive(isFull);
}

void GiftMeter::Show(float value) {
  if (eng::ui::Slider* s = slider.get()) s->SetValue(value, false);
  // The label reads the value back from the slider, so text and bar agree even if the slider
  // adjusts it. Without a slider the raw value is printed.
  const float shown = slider ? slider->value() : value;
  if (eng::ui::Text* t = text.get()) t->text = eng::ui::FormatNumber("{0:P0}", shown);
}

// ---- fail screen ----

UILevelFail::UILevelFail() {
  BindMethod("OnReset", [this] { OnReset(); });
}

UILevelFail* UILevelFail::OnCreate() {
  if (Inst()) return nullptr;
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Level Fail", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<UILevelFail>() : nullptr;
}

void UILevelFail::OnEnable() {
  PellUIBase::OnEnable();
  if (auto* rt = gameObject().GetComponent<eng::ui::RectTransform>()) rt->Stretch();
  // The popup object is reused, so a scale left from an earlier showing is put back to 1.
  transform().SetLocalScale(glm::vec3(1.0f));
  GiftMeter meter;
  meter.Find(gameObject());
  _slider = meter.slider;
  _text = meter.text;
  GameManager* gm = GameManager::Inst();
  // In other states the widgets are found but nothing is shown: no blur, sound or entrance.
  if (gm->state() != GameManager::eState::Fail) return;

  UiManager::Inst()->OnBlurCamActive(true);
  float points = 0.0f;
  const bool ahead = GiftMeter::GiftAhead(points);
  meter.ShowFull(!ahead);
  if (ahead) {
    // Shown as it stands: a failed level adds no gift point. A 0-point gift shows full.
    const float ratio = points > 0.0f ? UserManager::Inst()->MyGiftPoint() / points : 1.0f;
    // With 2 points of 5 the ratio is 0.4, shown as 40 percent.
    meter.Show(ratio);
  }
  if (eng::GameObject* coin = gameObject().FindChild("Panel/GetCoin"))
    if (auto* label = coin->GetComponentInChildren<eng::ui::Text>(true)) label->text = "+0";
  if (eng::GameObject* title = gameObject().FindChild("Panel/Banner/Text (Title)"))
    if (auto* t = title->GetComponent<eng::ui::Text>())
      t->text = eng::Format("LEVEL {0}", UserManager::Inst()->Level());
  if (eng::GameObject* s = gameObject().FindChild("Sounds/Fail"))
    if (auto* source = s->GetComponent<eng::AudioSource>()) source->Play();
  PlayPopupEntrance(gameObject());
}

void UILevelFail::OnReset() {
  GameManager* gm = GameManager::Inst();
  // The failed level goes before OnLevelup(false) runs, unless it is already being destroyed. The
  // blur switched on in OnEnable must be lifted here too, as OnClose does not do it.
  if (Level* lv = gm->level(); lv && !lv->gameObject().destroying()) lv->OnDelete();
  UiManager::Inst()->OnBlurCamActive(false);
  gm->OnLevelup(false);
  OnClose();
}

// Goes to the pool instead of being destroyed, which is why OnEnable sets the scale, meter and
// texts anew.
void UILevelFail::OnClose() { GPoolManager::Inst()->Delete(&gameObject(), UiManager::Inst()->tmPopup()); }

}  // namespace mf
