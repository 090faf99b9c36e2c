/*
 * Brings one shop cell into one of three looks: available, locked, or an empty slot for a skin yet
 * to come. OnNodeSet has Prepare find the children, weighs the player's owned count against the
 * reward row, and hands the result to SetIsLock, which redraws the cell. stType_ and index_ must
 * be set beforehand, because the paths, the lock test and the stored selection are built from
 * them. Later toggle events go through OnValueChanged, which saves the choice.
 */
#include "screens/shop_node.h"

#include "data/csv_manager.h"
#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/resources/registry.h"

namespace mf {

MF_REGISTER_COMPONENT(ShopNode);

namespace {

eng::Color Hex(const char* text) {
  eng::Color c{1.0f};
  eng::ParseColor(text, c);
  return c;
}

}  // namespace

std::string ShopItemPicture(const std::string& type, int index) {
  return eng::Format("Atlas/InGame/ShopItem/{0}s/{1}-{2}", type, type, index);
}

std::string ShopLockPicture(const std::string& type) { return "Atlas/InGame/ShopItem/" + type + "s/" + type + "-Lock"; }

void ShopNode::Prepare() {
  sprite = ShopItemPicture(stType_, 0);
  resLock = ShopLockPicture(stType_);
  eng::GameObject& go = gameObject();
  eng::GameObject* item = go.FindChild("Image (item)");
  itemImg = item ? item->GetComponent<eng::ui::Image>() : nullptr;
  toggle = go.GetComponent<eng::ui::Toggle>();
  goRelease = go.FindChild("Image (Release)");
  goLock = go.FindChild("Image (Lock)");
  goSoon = go.FindChild("Image (Soon)");
  goCheckMark = go.FindChild("Image (Release)/Checkmark");
  // Prepare runs on each OnNodeSet, so without listening_ a refreshed cell would gain a second
  // listener and save twice per tap.
  if (toggle && !listening_) {
    listening_ = true;
    toggle->onValueChanged.push_back([this](bool on) { OnValueChanged(on); });
  }
  if (goCheckMark) goCheckMark->SetActive(toggle && toggle->isOn);
}

void ShopNode::OnNodeSet(const GiftRewardData* itemdata) {
  Prepare();
  UserManager* user = UserManager::Inst();
  const bool ball = stType_ == "Ball";
  // Index 0 is open without a row. Otherwise the owned count must reach Reward_Index: with a
  // Reward_Index of 3, owning 2 keeps the cell locked and owning 3 opens it.
  if (index_ == 0)
    SetIsLock(false);
  else if (itemdata)
    SetIsLock((ball ? user->OwnedBallSkins() : user->OwnedStickSkins()) < itemdata->Reward_Index());
  else
    SetIsLock(true);
  if (toggle && index_ == (ball ? user->SelectedBall() : user->SelectedStick())) toggle->SetIsOn(true);
}

void ShopNode::SetIsLock(bool v) {
  _isLock = v;
  // IsComingSoon reads _isLock, so this has to follow the assignment above.
  const bool soon = IsComingSoon();
  if (toggle) toggle->interactable = !v;
  if (goRelease) goRelease->SetActive(!v);
  if (eng::GameObject* name = goRelease ? goRelease->FindChild("Name") : nullptr)
    if (auto* t = name->GetComponent<eng::ui::Text>()) t->text = CsvManager::Inst()->SkinNames().NameOf(stType_, index_);
  if (goLock) goLock->SetActive(v && !soon);
  // The empty slot covers the cell; the picture and its caption go under it.
  if (goSoon) goSoon->SetActive(soon);
  if (itemImg) itemImg->gameObject().SetActive(!soon);
  // resLock is filled by Prepare; before that call the locked path is still empty.
  sprite = v ? resLock : ShopItemPicture(stType_, index_);
  itemColor = Hex(v ? "#9C98B4" : "#FFFFFF");
  if (eng::ui::Image* img = itemImg.get()) {
    img->sprite = sprite;
    img->color = itemColor;
    if (eng::GameObject* label = img->gameObject().FindChild("Text")) label->SetActive(v);
  }
}

void ShopNode::OnValueChanged(bool on) {
  if (goCheckMark) goCheckMark->SetActive(on);
  // Turning off only hides the checkmark; the selection is written by the cell that turns on.
  if (!on) return;
  UserManager* user = UserManager::Inst();
  if (stType_ == "Ball")
    user->SetSelectedBall(index_);
  else
    user->SetSelectedStick(index_);
  user->OnSave();
}

}  // namespace mf
