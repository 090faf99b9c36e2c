/*
 * Turns a press, drags and a release into a pin that slides along its parent's y axis and then
 * flies out. The press records where the pin is held, each drag adds the movement since the last
 * one if it goes the pull way, and the release starts the fly-out once isPull is set. PinLock and
 * PlayArea read isPull together with a time above zero as the pin being out. Dragging needs a
 * running level; the release does not check for one.
 */
#include "pieces/pin.h"

#include <cmath>

#include "data/game_screens.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "game/game_audio.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin_lock.h"
#include "pieces/stick.h"

namespace mf {
namespace {

bool LevelRunning() { return GameManager::Inst()->state() == GameManager::eState::None; }

}  // namespace

void Pin::Awake() {
  int k = UserManager::Inst()->SelectedStick();
  // Read before the skin is set up, because the cylinder below takes this length as its y scale.
  if (tmBasePin) pinLength = tmBasePin->transform().localScale().y;
  eng::Transform& tm = transform();
  for (eng::Transform* child : tm.children()) child->gameObject()->SetActive(false);
  eng::Transform* skin = k >= 0 ? tm.child(static_cast<size_t>(k)) : nullptr;
  if (!skin) return;  // a skin number this pin has no model for: the pin shows no stick
  skin->gameObject()->SetActive(true);
  if (k >= 1) {
    if (eng::Transform* cylinder = skin->Find("pPinCylinder")) {
      glm::vec3 s = cylinder->localScale();
      cylinder->SetLocalScale({s.x, pinLength, s.z});
    }
  }
  Stick* stick = skin->gameObject()->GetComponent<Stick>();
  if (stick && stick->isUpsideDown && dirX == EDir::Left)
    skin->SetLocalRotation(skin->localRotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

glm::vec3 Pin::PointerWorldPosition() const {
  eng::Camera* cam = GameManager::Inst()->mainCam();
  if (!cam) cam = eng::Camera::main();
  if (!cam) return transform().position();
  glm::vec3 screen = eng::Input::mousePosition();
  // The pointer has no depth of its own, so it borrows the pin's distance from the camera.
  screen.z = cam->WorldToScreenPoint(transform().position()).z;
  return cam->ScreenToWorldPoint(screen);
}

void Pin::OnPointerDown() {
  if (LevelRunning()) {
    // With this offset lastMousePos comes out at the pin's own position, so the first drag
    // measures only movement since the press.
    offset = transform().position() - PointerWorldPosition();
    lastMousePos = PointerWorldPosition() + offset;
  }
  GameScreens::Get().CloseHint();
  GameScreens::Get().RemoveHintHand();
}

void Pin::OnPointerDrag() {
  if (!LevelRunning()) return;
  dragPos = PointerWorldPosition() + offset;
  if (PinLock* lock = gameObject().GetComponent<PinLock>(); lock && lock->locked()) {
    // Held by its key: the pin shakes instead of sliding, and a pull after the key is out
    // starts from where the pointer is then.
    if (dragPos.x != lastMousePos.x || dragPos.y != lastMousePos.y) lock->OnRefused();
    lastMousePos = dragPos;
    return;
  }
  float dx = dragPos.x - lastMousePos.x;
  float dy = dragPos.y - lastMousePos.y;
  dragDirX = dx > 0.0f ? EDir::Right : EDir::Left;
  dragDirY = dy > 0.0f ? EDir::Up : EDir::Down;
  // A still pointer reads as Left and Down above; without this return it would mark a pin facing
  // that way as pulled.
  if (dx == 0.0f && dy == 0.0f) return;
  const bool wasPulled = isPull;
  glm::vec3 local = transform().localPosition();
  // For a Hor pin with dirX Right, x going from 1.0 to 1.3 adds 0.3 to local y. Going back to 1.1
  // adds nothing but still moves lastMousePos, so a return to 1.3 adds 0.2 more.
  switch (type) {
    case EType::Ver:
      if (dragDirY == dirY) {
        isPull = true;
        local.y += std::fabs(dy);
      }
      break;
    case EType::Hor:
      if (dragDirX == dirX) {
        isPull = true;
        local.y += std::fabs(dx);
      }
      break;
    case EType::None:
      if (dragDirX == dirX && dragDirY == dirY) {
        isPull = true;
        local.y += std::fabs(dy);
      }
      break;
  }
  transform().SetLocalPosition(local);
  lastMousePos = dragPos;
  if (isPull && !wasPulled)
    if (Level* lv = GameManager::Inst()->level()) lv->OnPinPulled();  // the first-time guide is done
}

void Pin::OnPointerUp() {
  if (!isPull) return;
  GameAudio::Inst()->Play("PinPull");
  StartRoutine(OnMove());
  // Lifts time above zero at the release, which is what unlocks a pin waiting on this one.
  time = eng::Engine::Get().time().deltaTime;
}

eng::Routine Pin::OnMove() {
  // At the default speed of 80 the two seconds carry the pin about 160 units along its parent's y.
  while (time < 2.0f) {
    float dt = eng::Engine::Get().time().deltaTime;
    time += dt;
    glm::vec3 local = transform().localPosition();
    local.y += dt * speed;
    transform().SetLocalPosition(local);
    co_await eng::NextFrame();
  }
}

}  // namespace mf

using mf::Pin;

MF_REGISTER_COMPONENT(Pin, eng::Field("pinType", &Pin::type), eng::Field("dirX", &Pin::dirX),
                      eng::Field("dirY", &Pin::dirY), eng::Field("speed", &Pin::speed),
                      eng::Field("tmBasePin", &Pin::tmBasePin));
