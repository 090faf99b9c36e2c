// ShopNode: one cell of the shop's grid. It shows a skin's picture and lets the player
// choose it once the skin has come out of a gift box; a locked cell shows the lock picture
// greyed, a padlock and how to win it ("Win it from a gift box"), and cannot be chosen. A
// cell with no skin behind it (index -1) is locked too but shows an empty slot reading
// "Coming soon", so it never looks like a skin to be won. Choosing a cell stores the
// selection at once. Cell children: "Image (item)" (the picture, with a "Text" shown while
// locked), "Image (Release)" (the available look, with the chosen "Checkmark"),
// "Image (Lock)" and "Image (Soon)".
#pragma once
#include <string>

#include "data/gift_reward_data.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace mf {

// The resource path of a skin's picture: "Atlas/InGame/ShopItem/Balls/Ball-3".
std::string ShopItemPicture(const std::string& type, int index);
// The locked look of a kind: "Atlas/InGame/ShopItem/Balls/Ball-Lock".
std::string ShopLockPicture(const std::string& type);

class ShopNode : public eng::Component {
 public:
  // Sets the cell up for a reward row, or for none (the default skin, or a cell beyond the
  // last reward of its kind, by `index`).
  void OnNodeSet(const GiftRewardData* itemdata);

  const std::string& stType() const { return stType_; }
  void SetStType(const std::string& t) { stType_ = t; }
  int index() const { return index_; }
  void SetIndex(int i) { index_ = i; }
  bool IsLock() const { return _isLock; }
  void SetIsLock(bool v);
  // Locked with no skin behind it: the "Coming soon" slot.
  bool IsComingSoon() const { return _isLock && index_ < 0; }

  std::string resLock;
  eng::Ref<eng::ui::Image> itemImg;
  std::string sprite;  // the picture loaded last
  eng::Ref<eng::ui::Toggle> toggle;
  eng::Ref<eng::GameObject> goRelease, goCheckMark, goLock, goSoon;
  eng::Color itemColor{1.0f};

 private:
  void Prepare();
  void OnValueChanged(bool on);

  std::string stType_ = "Ball";
  int index_ = 0;
  bool _isLock = false;
  bool listening_ = false;
};

}  // namespace mf
