#include "pieces/hint.h"

#include "screens/screen_seams.h"

namespace mf {

void Hint::OnHandPointing() { screens::ShowHintHand(static_cast<int>(HandDir), transform().position()); }

}  // namespace mf

using mf::Hint;

MF_REGISTER_COMPONENT(Hint, eng::Field("HandDir", &Hint::HandDir));
