#include "pieces/piece_steps.h"

#include <algorithm>

namespace mf {

void SteppedPiece::OnEnable() { eng::Engine::Get().System<PieceSteps>().pieces.emplace_back(this); }

void SteppedPiece::OnDisable() {
  if (auto* sys = eng::Engine::Get().FindSystem<PieceSteps>())
    std::erase_if(sys->pieces, [&](const eng::Ref<SteppedPiece>& p) { return !p || p.get() == this; });
}

void PieceSteps::FixedStep(float) {
  // A piece may switch another off (a ball it moves breaks a wall): walk a copy.
  std::vector<eng::Ref<SteppedPiece>> now = pieces;
  for (auto& p : now)
    if (p) p->FixedStep();
}

}  // namespace mf
