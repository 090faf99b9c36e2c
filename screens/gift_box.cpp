#include "screens/gift_box.h"

#include <algorithm>
#include <cmath>

#include "data/csv_manager.h"
#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/ad_gateway.h"
#include "screens/gift_confetti.h"
#include "screens/screen_motion.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"
#include "services/haptics.h"

namespace mf {

MF_REGISTER_COMPONENT(GiftBoxFilled, eng::Field("goButtons", &GiftBoxFilled::goButtons));
MF_REGISTER_COMPONENT(GiftBoxOpen);

namespace {

void Stretch(eng::GameObject& screen) {
  if (auto* rt = screen.GetComponent<eng::ui::RectTransform>()) rt->Stretch();
}

void Close(eng::GameObject& screen) {
  if (!screen.destroying()) eng::Destroy(&screen);
}

void SetScale(eng::GameObject* go, float s) {
  if (go) go->transform().SetLocalScale(glm::vec3(s, s, 1.0f));
}

void SetOffset(eng::GameObject* go, glm::vec2 at) {
  if (auto* rt = go ? go->GetComponent<eng::ui::RectTransform>() : nullptr) rt->anchoredPosition = at;
}

void SetAlpha(eng::GameObject* go, float a) {
  if (auto* g = go ? go->GetComponent<eng::ui::CanvasGroup>() : nullptr) g->alpha = a;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- the full gift box ----

GiftBoxFilled::GiftBoxFilled() {
  BindMethod("OnGetReward", [this] { OnGetReward(); });
  BindMethod("OnContinue", [this] { OnContinue(); });
}

GiftBoxFilled* GiftBoxFilled::OnCreate() {
  if (GiftBoxFilled* open = Inst(); open && !open->gameObject().destroying()) return nullptr;
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/GiftBoxFilled", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<GiftBoxFilled>() : nullptr;
}

void GiftBoxFilled::OnEnable() {
  PellUIBase::OnEnable();
  Stretch(gameObject());
  _isGetReward = false;
  if (Level* lv = GameManager::Inst()->level(); lv && !lv->gameObject().destroying()) {
    UiManager::Inst()->KeepLevelBehind();
    lv->OnDelete();
  }
  // The cleared level stays behind the box, blurred, as it does behind the other end screens
  // (a blur already on, from a clear screen this box replaced, keeps what it shows).
  UiManager::Inst()->OnBlurCamActive(true);
  OnButtonActivate();
  PlayPopupEntrance(gameObject());
}

void GiftBoxFilled::Update() {
  // The box rattles in short bursts, as if something inside wants out.
  shakeTime_ += eng::Engine::Get().time().deltaTime;
  const float phase = std::fmod(shakeTime_, 1.2f);
  const float rattle = phase < 0.4f ? std::sin(phase * 50.0f) * (1.0f - phase / 0.4f) : 0.0f;
  if (eng::GameObject* icon = gameObject().FindChild("Panel/Box/Icon"))
    if (auto* rt = icon->GetComponent<eng::ui::RectTransform>()) rt->anchoredPosition = glm::vec2(14.0f * rattle, 0.0f);
}

void GiftBoxFilled::OnButtonActivate() {
  const bool video = ads::RewardedVideoAvailable();
  for (auto& b : goButtons)
    if (b) b->SetActive(false);
  if (goButtons.size() >= 2 && goButtons[0] && goButtons[1]) {
    goButtons[0]->SetActive(!_isGetReward && video);
    goButtons[1]->SetActive(!_isGetReward && !video);
  }
  if (OnBtnDisplay) StopRoutine(OnBtnDisplay);
  OnBtnDisplay = StartRoutine(rewardButtonDisplay());
}

eng::Routine GiftBoxFilled::rewardButtonDisplay() {
  co_await eng::Seconds(3.0f);
  OnBtnDisplay = 0;
  if (goButtons.size() >= 3 && goButtons[2]) {
    goButtons[2]->SetActive(true);
    eng::ui::Tween::Scale(goButtons[2].get(), {0.6f, 0.6f}, {1.0f, 1.0f}, 0.3f, eng::ui::Ease::OutBack);
  }
}

void GiftBoxFilled::OnGetReward() {
  FirebaseManager::Inst()->OnSendEventAds("af_rewarded_ad_eligible");
  ads::ShowRewardedVideo(this, [this](bool error) { OnCallBack(error); });
}

void GiftBoxFilled::OnCallBack(bool _error) {
  if (_error) return;  // the box stays shut and its buttons keep working
  _isGetReward = true;
  OnButtonActivate();
  UserManager* user = UserManager::Inst();
  user->SetMyGiftPoint(0.0f);
  const GiftRewardData* current = GiftRewardManager::Inst()->gift();
  if (!current) return;
  const GiftRewardData won = *current;  // the next gift replaces the manager's current one
  {
    // The reward, its counters, the next gift and the emptied meter (also in the kept
    // clear, which a start then settles with 0 points) reach the disk together.
    UserManager::SaveGroup together;
    user->OnKeepClearGiftPoint(0.0f);
    user->OnSaveMyReward(won);
    if (user->CurGift() < DataManager::Inst()->GiftRewardCount()) GiftRewardManager::Inst()->OnSetNextReward();
    user->OnSave();
  }
  if (GiftBoxOpen* open = GiftBoxOpen::OnCreate()) open->OnDisplayItem(won);
  Close(gameObject());
}

void GiftBoxFilled::OnContinue() {
  if (OnBtnDisplay) StopRoutine(OnBtnDisplay);
  OnBtnDisplay = 0;
  FirebaseManager::Inst()->OnSendEventAds("af_inters_ad_eligible");
  if (_isGetReward)
    OnNextLv();
  else
    ads::ShowInterstitial(this, [this] { OnNextLv(); });
}

void GiftBoxFilled::OnNextLv() {
  _isGetReward = false;
  {
    UserManager::SaveGroup together;  // the emptied meter, the next level, the clear's end
    UserManager::Inst()->SetMyGiftPoint(0.0f);  // the same gift, earned again from nothing
    UiManager::Inst()->OnBlurCamActive(false);
    GameManager::Inst()->OnLevelup(true);
  }
  Close(gameObject());
}

// ---- the opened gift ----

GiftBoxOpen::GiftBoxOpen() {
  BindMethod("OnNextLv", [this] { OnNextLv(); });
}

GiftBoxOpen* GiftBoxOpen::OnCreate() {
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/GiftBoxOpen", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<GiftBoxOpen>() : nullptr;
}

void GiftBoxOpen::OnEnable() {
  PellUIBase::OnEnable();
  Stretch(gameObject());
  eng::GameObject* img = gameObject().FindChild("Panel/Image (unlockItem)");
  _rewardImg = img ? img->GetComponent<eng::ui::Image>() : nullptr;
  _tmTxt = gameObject().FindChild("Panel/Animation");
  PlayPopupEntrance(gameObject());
}

void GiftBoxOpen::OnDisplayItem(const GiftRewardData& gift) {
  // The skin's shop picture (resource paths are looked up without regard to case).
  if (_rewardImg)
    _rewardImg->sprite = eng::Format("Atlas/ingame/ShopItem/{0}s/{1}-{2}", gift.Type(), gift.Type(), gift.Reward_Index());
  if (_tmTxt)
    for (eng::Transform* child : _tmTxt->transform().children())
      child->gameObject()->SetActive(child->gameObject()->name() == "Image (" + gift.Type() + ")");
  if (eng::GameObject* label = gameObject().FindChild("Panel/Text (item)"))
    if (auto* t = label->GetComponent<eng::ui::Text>())
      t->text = eng::Format("NEW {0} {1}", CsvManager::Inst()->SkinNames().NameOf(gift.Type(), gift.Reward_Index()),
                            gift.Type());
  revealTime_ = 0.0f;
  burst_ = false;
  if (eng::GameObject* reveal = gameObject().FindChild("Panel/Reveal")) reveal->SetActive(true);
  ShowReveal(0.0f);
}

void GiftBoxOpen::Update() {
  if (revealTime_ < 0.0f) return;
  revealTime_ += eng::Engine::Get().time().deltaTime;
  ShowReveal(revealTime_);
  if (revealTime_ >= kRevealEnd) revealTime_ = -1.0f;  // the last frame showed the end state
}

void GiftBoxOpen::ShowReveal(float t) {
  eng::GameObject* reveal = gameObject().FindChild("Panel/Reveal");
  eng::GameObject* skin = _rewardImg ? &_rewardImg->gameObject() : nullptr;
  eng::GameObject* glow = _tmTxt.get();
  if (t < kOpenAt) {
    // Shut: the box trembles harder and swells a little as the moment comes.
    const float k = t / kOpenAt;
    const float shake = (3.0f + 16.0f * k) * std::sin(t * 70.0f);
    if (reveal) {
      SetOffset(reveal->FindChild("Body"), glm::vec2(shake, -38.0f));
      SetOffset(reveal->FindChild("Lid"), glm::vec2(shake * 1.3f, 66.0f + 6.0f * k * std::abs(std::sin(t * 35.0f))));
      SetScale(reveal, 1.0f + 0.08f * k);
    }
    SetScale(skin, 0.0f);
    SetScale(glow, 0.0f);
    return;
  }
  if (!burst_) BurstOpen();
  const float u = t - kOpenAt;
  if (reveal) {
    // The lid flies up and away, the body sinks and fades, the box's own glow goes.
    eng::GameObject* lid = reveal->FindChild("Lid");
    SetOffset(lid, glm::vec2(260.0f * u, 66.0f + 1500.0f * u - 1800.0f * u * u));
    SetAlpha(lid, 1.0f - Clamp01(u / 0.45f));
    eng::GameObject* body = reveal->FindChild("Body");
    SetOffset(body, glm::vec2(0.0f, -38.0f - 60.0f * u));
    SetAlpha(body, 1.0f - Clamp01(u / 0.25f));
    SetScale(reveal->FindChild("Glow"), 1.0f - Clamp01(u / 0.3f));
    SetScale(reveal, 1.08f);
    if (t >= kRevealEnd) reveal->SetActive(false);
  }
  if (eng::GameObject* flash = gameObject().FindChild("Flash"))
    if (auto* img = flash->GetComponent<eng::ui::Image>()) img->color.a = 0.9f * (1.0f - Clamp01(u / 0.35f));
  // The skin springs up from small to full size, its glow swelling out behind it.
  const float grow = Clamp01(u / (kRevealEnd - kOpenAt));
  const float springy = eng::ui::Eased(eng::ui::Ease::OutBack, grow);
  SetScale(skin, kSkinStartScale + (1.0f - kSkinStartScale) * springy);
  SetScale(glow, eng::ui::Eased(eng::ui::Ease::OutQuad, Clamp01(u / 0.6f)) * (1.0f + 0.06f * std::sin(u * 6.0f) * (1.0f - grow)));
}

void GiftBoxOpen::BurstOpen() {
  burst_ = true;
  if (eng::GameObject* c = gameObject().FindChild("Confetti"))
    if (auto* confetti = c->GetComponent<GiftConfetti>()) {
      // From the box: 310 below the top of the 860-high panel, which sits 10 below the
      // screen's centre, so 110 above that centre.
      confetti->Burst(glm::vec2(0.0f, 110.0f));
    }
  if (eng::GameObject* s = gameObject().FindChild("Sounds/Fanfare"))
    if (auto* fanfare = s->GetComponent<eng::AudioSource>()) fanfare->Play();
  Haptics::Inst()->Impact(2);
}

void GiftBoxOpen::OnNextLv() {
  UiManager::Inst()->OnBlurCamActive(false);
  GameManager::Inst()->OnLevelup(true);
  Close(gameObject());
}

}  // namespace mf
