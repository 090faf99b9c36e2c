#include "pieces/pin_lock.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "pieces/pin.h"
#include "services/haptics.h"

namespace mf {

namespace {

constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeWidth = 0.12f;  // world units across the pin's axis
constexpr float kDropSeconds = 0.5f;
constexpr float kDropDistance = 2.5f;

float Dt() { return eng::Engine::Get().time().deltaTime; }

}  // namespace

bool PinLock::locked() const {
  const Pin* key = keyPin.get();
  // The key is out once it has been let go after a pull: its fly-out has begun.
  return key && !(key->isPull && key->time > 0.0f);
}

void PinLock::Awake() {
  if (!keyPin)
    eng::log::Error("locked pin \"{0}\": no keyPin names its key; it pulls as a plain pin",
                    eng::ShortText(gameObject().name()));
  eng::GameObject* lock = gameObject().FindChild("Padlock");
  if (!lock) return;
  padlock_ = lock;
  // Beside the skins, under the holder: it stays where it hangs while the pin shakes.
  if (eng::Transform* holder = transform().parent()) lock->transform().SetParent(holder, true);
  lock->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // upright, however the pin lies
  shown_ = locked();
  lock->SetActive(shown_);
}

void PinLock::Update() {
  if (shown_ && !locked()) {
    shown_ = false;
    StartRoutine(Drop());
  }
}

void PinLock::OnRefused() {
  ++refusals_;
  if (shaking_) return;
  Haptics::Inst()->Impact(1);
  StartRoutine(Shake());
}

// The shown skin swings across the pin's axis and back; the pin and its collider stay put.
eng::Routine PinLock::Shake() {
  shaking_ = true;
  eng::Transform* skin = nullptr;
  for (eng::Transform* child : transform().children())
    if (child->gameObject()->activeSelf()) skin = child;
  eng::Ref<eng::GameObject> shown = skin ? skin->gameObject() : nullptr;
  const glm::vec3 rest = skin ? skin->localPosition() : glm::vec3(0.0f);
  for (float t = 0.0f; t < kShakeSeconds; t += Dt()) {
    const float fade = 1.0f - t / kShakeSeconds;
    if (shown) shown->transform().SetLocalPosition(rest + glm::vec3(kShakeWidth * fade * std::sin(t * 60.0f), 0, 0));
    co_await eng::NextFrame();
  }
  if (shown) shown->transform().SetLocalPosition(rest);
  shaking_ = false;
}

// The padlock falls away, turning, and is hidden.
eng::Routine PinLock::Drop() {
  eng::Ref<eng::GameObject> lock = padlock_;
  if (!lock) co_return;
  const glm::vec3 from = lock->transform().position();
  const glm::quat turn = lock->transform().rotation();
  for (float t = 0.0f; t < kDropSeconds && lock; t += Dt()) {
    const float k = t / kDropSeconds;
    lock->transform().SetPosition(from - glm::vec3(0.0f, kDropDistance * k * k, 0.0f));
    lock->transform().SetRotation(turn * glm::angleAxis(k * 1.5f, glm::vec3(0, 0, 1)));
    co_await eng::NextFrame();
  }
  if (lock) lock->SetActive(false);
}

}  // namespace mf

using mf::PinLock;

MF_REGISTER_COMPONENT(
    PinLock, eng::Member<PinLock>{"keyPin", [](PinLock& lock, const nlohmann::json& j, eng::TemplateReader& r,
                                               const std::string& path) {
                                    eng::ReadJson(j, lock.keyPin, r, path);
                                    if (r.failed()) return;
                                    if (j.is_null()) return r.Fail(path, "a locked pin needs its key pin");
                                    // Checked once the reference is resolved (it waits for the whole tree).
                                    PinLock* self = &lock;
                                    eng::TemplateReader* reader = &r;
                                    r.pending.push_back([self, reader, path] {
                                      if (self->keyPin && &self->keyPin->gameObject() == &self->gameObject())
                                        reader->Fail(path, "a pin cannot be its own key");
                                    });
                                  }});
