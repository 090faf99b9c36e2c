/*
 * Each update turns the sound setting, a showing ad and the end screens into mixer levels. Effects
 * are looked up by name among the children of one sounds object made on waking. Without that
 * object, playing does nothing but the levels are still set.
 */
#include "game/game_audio.h"

#include "data/game_screens.h"
#include "data/user_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/resources/template.h"
#include "engine/sdk/ad_sdk.h"

namespace mf {

void GameAudio::Awake() {
  GSingletonMono::Awake();
  sounds_ = eng::Templates::Instantiate("Prefabs/Sounds", &transform());  // logs when missing
  SetLevels(false);  // no fade from full level before the first sample
  if (eng::AudioSource* m = music()) m->Play();
}

eng::AudioSource* GameAudio::Source(const std::string& name) const {
  eng::GameObject* go = sounds_ ? sounds_->FindChild(name) : nullptr;
  return go ? go->GetComponent<eng::AudioSource>() : nullptr;
}

void GameAudio::Play(const std::string& effect) {
  if (eng::AudioSource* s = Source(effect)) {
    // Mute is refreshed only here, so a source takes up a changed sound setting at its next play.
    s->mute = !UserManager::Inst()->IsSound();
    if (!s->mute) s->Play();
  }
}

void GameAudio::PlayUnlessSounding(const std::string& effect) {
  eng::AudioSource* s = Source(effect);
  if (s && !s->isPlaying()) Play(effect);
}

float GameAudio::MusicTarget() const {
  // The order matters: sound off or a showing ad gives 0 even under an end screen, which alone
  // gives 0.3.
  if (!UserManager::Inst()->IsSound()) return 0.0f;
  const eng::sdk::AdSdk* ads = eng::sdk::AdSdk::Find();
  if (ads && ads->IsShowing()) return 0.0f;
  return GameScreens::Get().EndScreenShown() ? kEndScreenLevel : 1.0f;
}

void GameAudio::Update() { SetLevels(true); }

void GameAudio::SetLevels(bool fade) {
  auto& audio = eng::Engine::Get().System<eng::AudioSystem>();
  audio.SetBusLevel(eng::AudioBus::Effects, UserManager::Inst()->IsSound() ? 1.0f : 0.0f, fade);
  audio.SetBusLevel(eng::AudioBus::Music, MusicTarget(), fade);
}

}  // namespace mf
