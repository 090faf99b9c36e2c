// GiftConfetti: a burst of paper confetti over the interface when a gift box opens. Each
// burst throws kPieces coloured strips out of one point of this object's rectangle (the host
// stretches it over the screen); they fly up and out, tumble (their width flickers as they
// turn), fall and fade, and are gone after kLife seconds of scaled game time.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mf {

class GiftConfetti : public eng::Component {
 public:
  static constexpr int kPieces = 48;
  static constexpr float kLife = 1.4f;
  static constexpr float kGravity = 1900.0f;  // canvas units per second squared

  // Throws a burst from `from`, an offset from the centre of this object's rectangle.
  void Burst(glm::vec2 from);
  int bursts() const { return bursts_; }
  int piecesFlying() const { return int(pieces_.size()); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Piece {
    eng::Ref<eng::GameObject> go;
    glm::vec2 position{0.0f}, velocity{0.0f};
    glm::vec2 size{0.0f};
    float spin = 0.0f, age = 0.0f;
  };
  float Next01();
  void Place(Piece& p) const;

  std::vector<Piece> pieces_;
  int bursts_ = 0;
  uint32_t rng_ = 12345u;
};

}  // namespace mf
