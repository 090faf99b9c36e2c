// Level: the component on a level template's root. It picks the template for the player's
// level number, creates the bowls the template marks, colours the background and floor,
// opens the hint panel for a player who failed the level before, shows the first-time guide
// of a kind of piece the player has not been taught yet, and removes the whole level again
// (giving its balls back to the pool).
#pragma once
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mf {

class Bowl;

class Level : public eng::Component {
 public:
  struct stBowl {
    eng::Ref<eng::GameObject> tmBowl;  // marks where the bowl stands
    int missionCnt = 0;                // balls the bowl needs; 0 = fake bowl
  };

  std::vector<stBowl> Bowls;
  std::vector<eng::Ref<Bowl>> bowlList;  // every bowl created at level start, in Bowls order
  std::vector<eng::Ref<Bowl>> fakeBowl;  // bowls with target 0 (they add themselves)
  eng::Color bgColor{0.8f, 0.85f, 0.95f, 1.0f};
  int clearCoin = 0;

  static Level* OnCreate();
  // For the level checker: level number n beyond the game's last plays its own template
  // "Level n" (a level being made) instead of a random one; 0 = as the game does.
  static void SetDesignTemplate(int n);
  // Level n, asked for by number (--level n): beyond the game's last, a level being made plays
  // its own template when there is one. True when it does.
  static bool TryDesignTemplate(int n);
  static Level* OnRemake();
  void OnDelete();
  void OnSetBg();

  void Start() override;  // level start: bowls, background, hint panel, first-time guide
  // A pin of this level has begun to slide out: the guide shown is done.
  void OnPinPulled();

  // The kind of piece whose guide this level shows until the first pull; empty when none.
  const std::string& guideKind() const { return guideKind_; }

 private:
  void OnShowGuide();

  std::string guideKind_;
};

}  // namespace mf
