// PieceSteps: the pieces' part of each fixed physics step. A piece that acts on the balls
// touching it for as long as they touch (a belt carrying them, a spring pad throwing one
// that came to rest on it) registers while it is enabled; after each physics step its
// FixedStep runs, so a run plays the same at any frame rate.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace mf {

class SteppedPiece : public eng::Component {
 public:
  virtual void FixedStep() = 0;
  void OnEnable() override;
  void OnDisable() override;
};

class PieceSteps : public eng::EngineSystem {
 public:
  void FixedStep(float) override;
  std::vector<eng::Ref<SteppedPiece>> pieces;
};

}  // namespace mf
