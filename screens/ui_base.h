// PellUIBase<T>: the base of every screen (it reads the sound setting from data/, so it
// lives with the screens). T::Inst() only looks the screen up (it never
// creates one: screens come from their own OnCreate or from the object pool). A screen
// parked in the pool is inactive but alive, so Inst() keeps answering it from the cache.
//
// The base mutes the screen's own sounds by the player's sound setting each time the screen
// is shown, and hides the objects listed in m_listHide while it is shown.
#pragma once
#include <vector>

#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace mf {

template <class T>
class PellUIBase : public eng::Component {
 public:
  static T* Inst() {
    if (!g_Instance) g_Instance = eng::Engine::Get().FindObjectOfType<T>();
    return g_Instance.get();
  }

  // Mutes or unmutes every sound collected when the screen was created.
  void SetSfxMute(bool mute) {
    for (auto& source : m_audioSource)
      if (source) source->mute = mute;
  }

  // Only sounds on objects active at creation belong to the screen.
  void Awake() override {
    m_audioSource.clear();
    for (eng::AudioSource* s :
         this->gameObject().template GetComponentsInChildren<eng::AudioSource>(false))  // clang needs "template"
      m_audioSource.emplace_back(s);
  }

  void OnEnable() override {
    SetSfxMute(!UserManager::Inst()->IsSound());
    // Entries already hidden by someone else are dropped, so closing never shows them.
    for (size_t i = m_listHide.size(); i-- > 0;) {
      eng::GameObject* go = m_listHide[i].get();
      if (!go || go->destroying() || !go->activeSelf())
        m_listHide.erase(m_listHide.begin() + static_cast<std::ptrdiff_t>(i));
      else
        go->SetActive(false);
    }
  }

  void OnDisable() override {
    for (auto& entry : m_listHide)
      if (entry) entry->SetActive(true);
    m_listHide.clear();
  }

 protected:
  std::vector<eng::Ref<eng::GameObject>> m_listHide;  // hidden while this screen is shown

 private:
  static inline eng::Ref<T> g_Instance;
  std::vector<eng::Ref<eng::AudioSource>> m_audioSource;
};

}  // namespace mf
