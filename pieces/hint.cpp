/*
 * Hands the marker's side and world position to the game screens.
 */
#include "pieces/hint.h"

#include "data/game_screens.h"

namespace mf {

void Hint::OnHandPointing() {
  // The cast goes by number, so eDir and HandSide must keep matching values.
  GameScreens::Get().ShowHintHand(static_cast<GameScreens::HandSide>(HandDir), transform().position());
}

}  // namespace mf

using mf::Hint;

MF_REGISTER_COMPONENT(Hint, eng::Field("HandDir", &Hint::HandDir));
