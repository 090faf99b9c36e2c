/*
 * Runs the help panel from its two buttons to its closing, and animates the separate hand that
 * points at a marker. The hint path goes through an interstitial to OnHintShow, which asks the
 * level's marker for the hand; the skip path deletes the level, plays a rewarded video and moves
 * on in rewardCallBack. Both end in OnClose. The hand outlives the panel and moves by itself in
 * Update until OnDelete.
 */
#include "screens/ui_hint.h"

#include <cmath>

#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/hint.h"
#include "screens/ad_gateway.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"

namespace mf {

MF_REGISTER_COMPONENT(UIHint);
MF_REGISTER_COMPONENT(HandPointing);

// ---- the panel ----

UIHint* UIHint::OnCreate() {
  // A panel that is already being destroyed does not count as open, so a new one can replace it at
  // once.
  if (UIHint* open = Inst(); open && !open->gameObject().destroying()) return nullptr;
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Hint", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<UIHint>() : nullptr;
}

void UIHint::OnEnable() {
  PellUIBase::OnEnable();
  if (auto* rt = gameObject().GetComponent<eng::ui::RectTransform>()) rt->Stretch();
  btnHint = gameObject().FindChild("Button (hint)");
  btnSkip = gameObject().FindChild("Button (skip)");
  goSkipNotAvailable = gameObject().FindChild("Button (skip) not ready");
  // OnEnable runs at every activation; without wired_ the handlers would pile up and one click
  // would ask for several ads.
  if (!wired_) {
    wired_ = true;
    if (btnHint)
      if (auto* b = btnHint->GetComponent<eng::ui::Button>()) b->onClick.push_back([this] { OnHint(); });
    if (btnSkip)
      if (auto* b = btnSkip->GetComponent<eng::ui::Button>()) b->onClick.push_back([this] { OnSkip(); });
  }
  // Decided once, as the panel opens: a video that loads later does not change the offer.
  const bool video = ads::RewardedVideoAvailable();
  if (btnSkip) btnSkip->SetActive(video);
  if (goSkipNotAvailable) goSkipNotAvailable->SetActive(!video);
}

void UIHint::OnHint() {
  FirebaseManager::Inst()->OnSendEventAds("af_inters_ad_eligible", "interAds", "press btn");
  ads::ShowInterstitial(this, [this] { OnHintShow(); });
}

void UIHint::OnHintShow() {
  // The level is looked up only now, after the ad, since the one present at the click may have
  // gone. Passing true lets an inactive marker be found too.
  if (Level* lv = GameManager::Inst()->level(); lv && !lv->gameObject().destroying())
    if (Hint* marker = lv->gameObject().GetComponentInChildren<Hint>(true)) marker->OnHandPointing();
  // Closes even when no level or marker was found, so the panel cannot stay stuck open.
  OnClose();
}

void UIHint::OnSkip() {
  GameManager* gm = GameManager::Inst();
  // Reset at the click, so the failure count is cleared whether or not the video succeeds.
  gm->LvFailedCnt = 0;
  // The level goes at once, before the video covers it.
  if (Level* lv = gm->level(); lv && !lv->gameObject().destroying()) lv->OnDelete();
  FirebaseManager::Inst()->OnSendEventAds("af_rewarded_ad_eligible", "reward ads", "press btn");
  ads::ShowRewardedVideo(this, [this](bool error) { rewardCallBack(error); });
}

void UIHint::rewardCallBack(bool _error) {
  // An error only drops the analytics event. The event comes before OnLevelup so that it carries
  // the number of the level being skipped.
  if (!_error)
    FirebaseManager::Inst()->OnSendEvent("Custom", "skip_level_", eng::Format("{0}", UserManager::Inst()->Level()),
                                         false);
  // Runs after an error as well: OnSkip has already deleted the level, and stopping here would
  // leave the player without one.
  GameManager::Inst()->OnLevelup(true);
  OnClose();
}

void UIHint::OnClose() {
  if (!gameObject().destroying()) eng::Destroy(&gameObject());
}

// ---- the hand ----

HandPointing* HandPointing::OnCreate(eDir dir, const glm::vec3& targetPos) {
  if (HandPointing* shown = Inst(); shown && !shown->gameObject().destroying()) return nullptr;
  const char* side = dir == eDir::Right ? "Right" : "Left";
  UiManager* ui = UiManager::Inst();
  eng::GameObject* go = eng::Templates::Instantiate(eng::Format("Prefabs/UI/HandPointing ({0})", side), ui->tmPopup());
  if (!go) return nullptr;
  // The root is placed once; Update moves just its children, so the hand bobs around this fixed
  // point.
  ui->OnPositionToViewPortPoint(&go->transform(), targetPos, true);
  return go->GetComponent<HandPointing>();
}

void HandPointing::OnDelete() {
  if (!gameObject().destroying()) eng::Destroy(&gameObject());
}

void HandPointing::Update() {
  // The hand taps towards the marker about once a second.
  time_ += eng::Engine::Get().time().deltaTime;
  // push swings between 0 and 1: 0.5 at the start, 1 after a quarter second, 0 after three
  // quarters.
  const float push = 0.5f + 0.5f * std::sin(time_ * 6.2832f);
  if (eng::GameObject* hand = gameObject().FindChild("Hand"))
    if (auto* rt = hand->GetComponent<eng::ui::RectTransform>()) {
      // A mirrored hand has a negative x scale, so its sideways travel is flipped: at push 1 the
      // offset is (18, -18), or (-18, -18) when mirrored.
      const float sx = hand->transform().localScale().x < 0.0f ? -1.0f : 1.0f;
      rt->anchoredPosition = glm::vec2(sx * 18.0f * push, -18.0f * push);
    }
  // The ring shrinks as the hand pushes: scale 1.2 at push 0, 0.7 at push 1.
  if (eng::GameObject* ring = gameObject().FindChild("Ring"))
    ring->transform().SetLocalScale(glm::vec3(0.7f + 0.5f * (1.0f - push)));
}

}  // namespace mf
