// CoinFlight: a handful of coins flying from one place of the interface to another (from the
// clear screen's coin box to the HUD's coin counter when a clear pays). Each coin bursts out
// a little, then arcs into the target; the value it carries is counted in as it lands, so a
// counter that shows `shown()` counts up coin by coin and reaches the total with the last.
// Only the picture moves: whoever pays has stored the coins already.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mf {

class CoinFlight : public eng::Component {
 public:
  // The picture and the sizes (canvas units) of a coin at its start and at its landing.
  std::string sprite = "UI/Coin";
  float startSize = 80.0f, endSize = 58.0f;
  // Called as each coin lands (a tick, a pulse of the counter).
  std::function<void()> onLand;

  // Flies coins for the rise from `before` to `after` from canvas point `from` to `to`
  // (lower-left origin). A flight still going lands at once first.
  void Launch(glm::vec2 from, glm::vec2 to, int before, int after);
  // Lands every coin now, quietly.
  void Finish();
  bool flying() const { return landed_ < int(coins_.size()); }
  int coinsInFlight() const { return int(coins_.size()) - landed_; }
  int shown() const { return shown_; }

  // One coin per this many coins paid, from 1 up to kMaxCoins.
  static int CoinsFor(int amount);
  static constexpr int kMaxCoins = 10;
  static constexpr float kGap = 0.07f;     // between two coins' starts
  static constexpr float kBurst = 0.15f;   // out of the box
  static constexpr float kFlight = 0.6f;   // then into the target

  void Update() override;
  void OnDisable() override { Finish(); }

 private:
  struct Coin {
    eng::Ref<eng::GameObject> go;
    glm::vec2 out{0.0f};  // where its burst ends
    float delay = 0.0f;
    bool landed = false;
  };
  void Land(Coin& c, bool announce);
  void Place(Coin& c, float age) const;

  std::vector<Coin> coins_;
  int landed_ = 0;
  glm::vec2 from_{0.0f}, to_{0.0f}, origin_{0.0f};  // origin_: the host's lower-left corner
  int before_ = 0, after_ = 0, shown_ = 0;
  float time_ = 0.0f;
};

}  // namespace mf
