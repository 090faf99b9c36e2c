/*
 * Fills and runs the skin shop popup. OnEnable gathers the tabs and their scroll views into two
 * lists paired by position, then passes each tab through OnToggleChange, which shows or hides its
 * view and has SetUpCells fill the grid of a tab that is on. OnEnable also notes the selected
 * skins, and OnClose compares them with the selection at that time to decide whether the level
 * must be rebuilt.
 */
#include "screens/shop.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/screen_motion.h"
#include "screens/shop_node.h"
#include "screens/ui_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(Shop);

namespace {

// The first object called `name` in the shop's tree (the template nests its parts in a panel).
eng::GameObject* FindNamed(eng::GameObject& root, const std::string& name) {
  eng::GameObject* found = nullptr;
  root.Walk([&](eng::GameObject* g) {
    if (g->name() == name) found = g;
    return !found;
  });
  return found;
}

}  // namespace

Shop::Shop() {
  BindMethod("OnClose", [this] { OnClose(); });
}

Shop* Shop::OnCreate() {
  eng::GameObject* go = eng::Templates::Instantiate("Prefabs/UI/Store", UiManager::Inst()->tmPopup());
  return go ? go->GetComponent<Shop>() : nullptr;
}

void Shop::OnEnable() {
  PellUIBase::OnEnable();
  if (auto* rt = gameObject().GetComponent<eng::ui::RectTransform>()) rt->Stretch();
  eng::ParseColor("#FFFFFF", activeColor);
  eng::ParseColor("#A589D6", deactiveColor);
  eng::GameObject* toggles = FindNamed(gameObject(), "Toggles");
  if (eng::GameObject* coins = FindNamed(gameObject(), "MyCoin"))
    coinLabel_ = coins->GetComponentInChildren<eng::ui::Text>(true);

  _toggleList.clear();
  if (toggles)
    for (eng::Transform* child : toggles->transform().children())
      if (auto* tg = child->gameObject()->GetComponent<eng::ui::Toggle>()) {
        // Added before the wired_ test, because the list is rebuilt on each showing while the
        // listeners from the first one stay attached.
        _toggleList.emplace_back(tg);
        if (wired_) continue;  // shown again: the tabs are listened to already
        eng::Ref<eng::ui::Toggle> ref = tg;
        tg->onValueChanged.push_back([this, ref](bool) {
          if (ref) OnToggleChange(ref.get());
        });
      }
  wired_ = true;
  // Only the scroll views shown now belong to tabs (every tab is shown in the template).
  _scrollArray.clear();
  for (eng::ui::ScrollRect* s : gameObject().GetComponentsInChildren<eng::ui::ScrollRect>(false))
    _scrollArray.emplace_back(s);
  _scrollList = _scrollArray;
  // Nothing has been toggled yet, so the handler is called by hand to hide the views of tabs that
  // are off and fill the one that is on.
  for (size_t i = 0; i < _toggleList.size(); ++i)
    if (_toggleList[i]) OnToggleChange(_toggleList[i].get());

  UserManager* user = UserManager::Inst();
  if (coinLabel_) coinLabel_->text = eng::ui::FormatNumber("{0:N0}", user->Gold());
  // Must be read before the player can pick a skin: OnClose takes these as the starting selection.
  cashedBall = user->SelectedBall();
  cashedStick = user->SelectedStick();
  PlayPopupEntrance(gameObject());
}

void Shop::OnToggleChange(eng::ui::Toggle* tg) {
  const auto at = std::find_if(_toggleList.begin(), _toggleList.end(), [&](auto& t) { return t.get() == tg; });
  if (at == _toggleList.end()) return;
  const size_t i = static_cast<size_t>(at - _toggleList.begin());
  // Tab i controls scroll view i, so tabs and views must stand in the same order in the template;
  // a tab without a view only changes its label colour.
  if (i < _scrollList.size() && _scrollList[i]) {
    eng::GameObject& view = _scrollList[i]->gameObject();
    view.SetActive(tg->isOn);
    if (tg->isOn) _currentTap = &view;
  }
  if (auto* label = tg->gameObject().GetComponentInChildren<eng::ui::Text>(true))
    label->color = tg->isOn ? activeColor : deactiveColor;
  if (tg->isOn) SetUpCells();
}

void Shop::SetUpCells() {
  eng::GameObject* tab = _currentTap.get();
  if (!tab) return;
  size_t position = 0;
  for (; position < _scrollList.size(); ++position)
    if (_scrollList[position] && &_scrollList[position]->gameObject() == tab) break;
  // The view's position sets the kind: 1 is Stick, and anything else, including a view not found,
  // counts as Ball.
  _type = position == 1 ? eType::Stick : eType::Ball;
  const std::string t = TypeName(_type);
  eng::GameObject* content = tab->FindChild("Viewport/Content");
  if (!content) return;

  DataManager* data = DataManager::Inst();
  const int rows = data->GiftRewardCount();
  // Kept across cells so each one resumes after the last row taken. With rows Ball, Stick, Ball on
  // the Ball tab, the first cell is the default, the second takes row 0, the third skips row 1 and
  // takes row 2, and a fourth finds none and gets index -1.
  int p = 0;  // scan position in the gift table
  bool defaultGiven = false;
  for (eng::Transform* child : content->transform().children())
    for (ShopNode* cell : child->gameObject()->GetComponentsInChildren<ShopNode>(false)) {
      cell->SetStType(t);
      const GiftRewardData* row = nullptr;
      if (!defaultGiven) {
        defaultGiven = true;
        cell->SetIndex(0);
      } else {
        for (; p < rows && !row; ++p) {
          const GiftRewardData* r = data->GetGiftReward(p);
          if (r && r->Type() == t) row = r;
        }
        cell->SetIndex(row ? row->Reward_Index() : -1);
      }
      // One member serves all cells and is overwritten for the next, so the pointer describes this
      // cell only during the call. The default cell and the leftover ones both get null; their
      // indices, 0 and -1, tell them apart.
      rewardData = row ? *row : GiftRewardData{};
      cell->OnNodeSet(row ? &rewardData : nullptr);
    }
}

void Shop::OnClose() {
  // A second close while the popup is being destroyed would otherwise build the level again.
  if (gameObject().destroying()) return;
  UserManager* user = UserManager::Inst();
  // Only the final selection matters: picking another skin and then the first one again leaves the
  // level untouched.
  if (cashedBall != user->SelectedBall() || cashedStick != user->SelectedStick()) {
    // The level in play is built again so its balls and pins wear the new skins.
    GameManager* gm = GameManager::Inst();
    if (Level* lv = gm->level(); lv && !lv->gameObject().destroying()) lv->OnDelete();
    gm->OnLevelup(false);
  }
  eng::Destroy(&gameObject());
}

}  // namespace mf
