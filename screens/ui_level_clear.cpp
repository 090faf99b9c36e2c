#include "screens/ui_level_clear.h"

#include <algorithm>

#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/fx/animation.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/number_format.h"
#include "engine/ui/tween.h"
#include "foundation/pell_config.h"
#include "foundation/pool.h"
#include "foundation/saturating.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/ad_gateway.h"
#include "screens/hud_level.h"
#include "screens/screen_motion.h"
#include "screens/ui_level_fail.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"

namespace mf {

MF_REGISTER_COMPONENT(UILevelClear, eng::Field("goButtons", &UILevelClear::goButtons));

namespace {
void PlaySound(eng::GameObject& screen, const char* name) {
  if (eng::GameObject* s = screen.FindChild(std::string("Sounds/") + name))
    if (auto* source = s->GetComponent<eng::AudioSource>()) source->Play();
}
void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

UILevelClear::UILevelClear() {
  BindMethod("OnDouble", [this] { OnDouble(); });
  BindMethod("OnGoNext", [this] { OnGoNext(); });
}

UILevelClear* UILevelClear::OnCreate() {
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Level Clear", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<UILevelClear>() : nullptr;
}

void UILevelClear::OnEnable() {
  PellUIBase::OnEnable();
  _isGetReward = false;
  if (auto* rt = gameObject().GetComponent<eng::ui::RectTransform>()) rt->Stretch();
  transform().SetLocalScale(glm::vec3(1.0f));
  GiftMeter meter;
  meter.Find(gameObject());
  giftBox_ = meter.box;
  giftBoxFull_ = meter.full;
  _slider = meter.slider;
  _text = meter.text;
  getCoin_ = gameObject().FindChild("Panel/GetCoin");
  coinText_ = getCoin_ ? getCoin_->GetComponentInChildren<eng::ui::Text>(true) : nullptr;

  GameManager* gm = GameManager::Inst();
  if (gm->state() != GameManager::eState::Clear) return;  // a pool preload, or a showing that came too late
  Level* level = gm->level();
  const int clearCoin = level ? level->clearCoin : 0;  // read before the level goes at the end of the frame
  float points = 0.0f;
  const bool giftAhead = GiftMeter::GiftAhead(points) && points > 0.0f;  // and so the blur comes on
  if (level && !level->gameObject().destroying()) {
    // The blur below then shows the filled bottles, not the emptied scene.
    if (giftAhead) UiManager::Inst()->KeepLevelBehind();
    level->OnDelete();
  }

  if (giftAhead) {
    meter.ShowFull(false);
    UiManager::Inst()->OnBlurCamActive(true);
    UserManager* user = UserManager::Inst();
    _previousPoint = user->MyGiftPoint() / points;
    meter.Show(_previousPoint);
    // The point this clear adds was kept with the clear at its decision; the meter shows it.
    const auto& pending = user->pendingClear();
    user->SetMyGiftPoint(pending ? pending->giftPoint : user->MyGiftPoint() + 1.0f);
    _curPoint = user->MyGiftPoint() / points;
    timeScale = 0.0f;
    pointUpdate = StartRoutine(OnUpdatePoint());
  } else {
    // Every gift collected (or no row for the stored gift): the meter rests, points stay.
    meter.ShowFull(true);
    _curPoint = 0.0f;
  }
  _clearCoin = clearCoin;
  if (eng::GameObject* title = gameObject().FindChild("Panel/Banner/Text (Title)"))
    if (auto* t = title->GetComponent<eng::ui::Text>())
      t->text = eng::Format("LEVEL {0}", UserManager::Inst()->Level());
  PlaySound(gameObject(), "Clear");
  PlayPopupEntrance(gameObject());
  if (_curPoint < 1.0f) {
    coinCounting = StartRoutine(updateCoin(0, _clearCoin));
    OnButtonActivate();
  }
}

void UILevelClear::OnButtonActivate() {
  const bool video = ads::RewardedVideoAvailable();
  for (auto& b : goButtons) SetShown(b, false);
  const int level = UserManager::Inst()->Level();
  if (!_isGetReward && level >= PellConfig::ShowCoinReward && goButtons.size() >= 2) {
    SetShown(goButtons[0], video);
    if (video && goButtons[0])
      if (auto* label = goButtons[0]->GetComponentInChildren<eng::ui::Text>(true))
        label->text = eng::Format("Get x{0} Coins", PellConfig::CoinMulti);
    SetShown(goButtons[1], !video);
  }
  StartRoutine(continueButtonDisplay());
}

eng::Routine UILevelClear::continueButtonDisplay() {
  const float wait = UserManager::Inst()->Level() <= 2 ? 3.0f : PellConfig::BtnDisplayTime;
  co_await eng::Seconds(wait);
  if (goButtons.size() >= 3 && goButtons[2]) {
    goButtons[2]->SetActive(true);
    eng::ui::Tween::Scale(goButtons[2].get(), {0.6f, 0.6f}, {1.0f, 1.0f}, 0.3f, eng::ui::Ease::OutBack);
  }
}

eng::Routine UILevelClear::OnUpdatePoint() {
  while (timeScale < 1.0f) {
    timeScale += 2.0f * eng::Engine::Get().time().deltaTime;
    const float f = std::clamp(timeScale, 0.0f, 1.0f);
    const float value = _previousPoint + (_curPoint - _previousPoint) * f;
    if (eng::ui::Slider* s = _slider.get()) s->SetValue(value, false);
    if (eng::ui::Text* t = _text.get()) t->text = eng::ui::FormatNumber("{0:P0}", _slider ? _slider->value() : value);
    co_await eng::NextFrame();
  }
  timeScale = 0.0f;
}

eng::Routine UILevelClear::updateCoin(int start, int end) {
  // Large rewards start the count at four fifths, so it never drags on.
  const int from = end > 60 ? static_cast<int>(static_cast<float>(end) * 0.8f) : start;
  for (int i = from; i <= end; ++i) {
    if (i == end && getCoin_)
      if (auto* anim = getCoin_->GetComponent<eng::Animation>()) anim->Play("DoubleCoin", 0);
    if (eng::ui::Text* t = coinText_.get()) t->text = eng::Format("+{0}", i);
    Tick();
    co_await eng::Seconds(0.05f);
  }
}

void UILevelClear::Tick() { PlaySound(gameObject(), "CoinTick"); }

void UILevelClear::OnDouble() {
  FirebaseManager::Inst()->OnSendEventAds("af_rewarded_ad_eligible", "reward ads", "press btn");
  ads::ShowRewardedVideo(this, [this](bool error) { OnCallback(error); });
}

void UILevelClear::OnCallback(bool _error) {
  if (_error) return;
  _isGetReward = true;
  OnButtonActivate();
  if (coinCounting) StopRoutine(coinCounting);
  const int before = _clearCoin;
  _clearCoin = SaturatingMul(_clearCoin, PellConfig::CoinMulti);
  coinCounting = StartRoutine(updateCoin(before, _clearCoin));
}

void UILevelClear::OnGoNext() {
  FirebaseManager::Inst()->OnSendEventAds("af_inters_ad_eligible", "interAds", "press btn");
  if (_isGetReward || UserManager::Inst()->Level() <= 2) {
    OnNextLv();
    return;
  }
  ads::ShowInterstitial(this, [this] { OnNextLv(); });
}

void UILevelClear::OnNextLv() {
  _isGetReward = false;
  if (coinCounting) StopRoutine(coinCounting);
  if (pointUpdate) StopRoutine(pointUpdate);
  coinCounting = pointUpdate = 0;
  UserManager* user = UserManager::Inst();
  const int goldBefore = user->Gold();
  {
    // The coins, the gift point, the next level and the end of the kept clear reach the disk
    // in one transaction: a closed game never pays the clear twice nor loses it.
    UserManager::SaveGroup together;
    if (_clearCoin != 0) user->AddGold(_clearCoin);
    user->OnSave();
    UiManager::Inst()->OnBlurCamActive(false);
    GameManager::Inst()->OnLevelup(true);
  }
  // The paid coins fly from the coin box into the HUD's counter, which counts them in.
  if (HudLevel* hud = HudLevel::Inst())
    hud->OnCoinsFly(getCoin_ ? getCoin_->FindChild("Coin") : nullptr, goldBefore, user->Gold());
  GPoolManager::Inst()->Delete(&gameObject(), UiManager::Inst()->tmPopup());
}

}  // namespace mf
