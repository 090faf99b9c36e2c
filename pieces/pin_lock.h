// PinLock: makes a pin wait for another. It sits beside the `Pin` on a locked pin and names
// its key pin; until the key has been pulled out (let go and flying), dragging the locked
// pin moves nothing: the pin gives a small shake and a short buzz, and a padlock hangs on
// it. Once the key is out the padlock drops off and the pin pulls as any other.
//
// The padlock is the template's child "Padlock" of the pin; the lock moves it beside the
// pin's stick skins (under the pin's holder), since the pin's own children are its skins.
//
// Template fields: "keyPin" (path from the level's root to the key's Pin, such as
// "Pins/Pin 1/Pin"; required, and not the locked pin itself).
#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace mf {

class Pin;

class PinLock : public eng::Component {
 public:
  eng::Ref<Pin> keyPin;

  // True while the key pin is still in: the locked pin does not slide.
  bool locked() const;
  // A drag of the locked pin that the lock held back: it shakes.
  void OnRefused();
  // Drags held back since the level started.
  int refusals() const { return refusals_; }
  // The padlock while it hangs on the pin (nullptr once it has dropped).
  eng::GameObject* padlock() const { return shown_ ? padlock_.get() : nullptr; }

  void Awake() override;
  void Update() override;

 private:
  eng::Routine Shake();
  eng::Routine Drop();

  eng::Ref<eng::GameObject> padlock_;
  bool shown_ = false;
  bool shaking_ = false;
  int refusals_ = 0;
};

}  // namespace mf
