#include "app/autoplay_then.h"

#include <algorithm>
#include <functional>
#include <string>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/scripted_pointer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "screens/ad_gateway.h"
#include "screens/gift_box.h"
#include "screens/hud_level.h"
#include "screens/shop.h"
#include "screens/shop_node.h"
#include "screens/ui_hint.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "screens/ui_setting.h"

namespace mf {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 30;  // frames without an ad after a press before judging it
constexpr int kMaxPresses = 3;     // a press that changed nothing (an ad that failed to show) is repeated

void Step() { eng::Engine::Get().Frame(kDt); }

bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

eng::ui::Button* ButtonAt(eng::GameObject* go) { return go ? go->GetComponent<eng::ui::Button>() : nullptr; }

eng::ui::Button* ButtonFor(const std::string& action) {
  if (action == "next")
    if (GiftBoxOpen* open = GiftBoxOpen::Inst(); Shown(open))
      return ButtonAt(open->gameObject().FindChild("Panel/Button (next)"));
  if (action == "gift" || action == "decline") {
    GiftBoxFilled* box = GiftBoxFilled::Inst();
    if (!Shown(box)) return nullptr;
    const size_t i = action == "gift" ? 0 : 2;
    return i < box->goButtons.size() ? ButtonAt(box->goButtons[i].get()) : nullptr;
  }
  if (action == "next" || action == "double") {
    UILevelClear* clear = UILevelClear::Inst();
    if (!Shown(clear)) return nullptr;
    const size_t i = action == "next" ? 2 : 0;
    return i < clear->goButtons.size() ? ButtonAt(clear->goButtons[i].get()) : nullptr;
  }
  if (action == "retry") {
    UILevelFail* fail = UILevelFail::Inst();
    return Shown(fail) ? ButtonAt(fail->gameObject().FindChild("Panel/Button (retry)")) : nullptr;
  }
  if (action == "hint" || action == "skip") {
    UIHint* hint = UIHint::Inst();
    if (!Shown(hint)) return nullptr;
    return ButtonAt(action == "hint" ? hint->btnHint.get() : hint->btnSkip.get());
  }
  if (action == "restart" || action == "settings") {
    HudLevel* hud = HudLevel::Inst();
    const char* name = action == "restart" ? "Button (reset)" : "Button (setting)";
    return Shown(hud) ? ButtonAt(hud->gameObject().FindChild(name)) : nullptr;
  }
  return nullptr;
}

// Whether the action has had its effect.
bool Done(const std::string& action) {
  if (action == "next") return !Shown(UILevelClear::Inst()) && !Shown(GiftBoxOpen::Inst());
  if (action == "gift") return Shown(GiftBoxOpen::Inst());
  if (action == "decline") return !Shown(GiftBoxFilled::Inst());
  if (action == "retry") return !Shown(UILevelFail::Inst());
  if (action == "hint" || action == "skip") return !Shown(UIHint::Inst());
  if (action == "settings") return Shown(UISetting::Inst());
  return true;  // double and restart: one press, and any ad it brought is over
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

std::string Offers(const std::string& screen, const std::vector<std::string>& actions) {
  return eng::Format("{0} is showing: its action{1} {2}", screen, actions.size() == 1 ? " is" : "s are", Listed(actions));
}

// What is in front of the player and the actions of --then it offers, for an error line.
std::string ScreenUp() {
  if (ads::Showing()) return "an ad is showing and would not close";
  if (Shown(GiftBoxOpen::Inst())) return Offers("the opened gift", {"next"});
  if (Shown(GiftBoxFilled::Inst())) return Offers("the gift box", {"gift", "decline"});
  if (Shown(Shop::Inst())) return Offers("the shop", {"shop:ball", "shop:stick", "shop:ball:N", "shop:stick:N"});
  if (Shown(UISetting::Inst())) return Offers("the settings screen", {"sound"});
  if (UILevelClear* clear = UILevelClear::Inst(); Shown(clear)) {
    const bool offer = !clear->goButtons.empty() && clear->goButtons[0] && clear->goButtons[0]->activeSelf();
    return Offers("the level clear screen", offer ? std::vector<std::string>{"next", "double"}
                                                 : std::vector<std::string>{"next"});
  }
  if (Shown(UILevelFail::Inst())) return Offers("the level fail screen", {"retry"});
  GameManager* gm = GameManager::Inst();
  if (gm->clearScreenDue())
    return "the level is cleared and its screen is about to open; the HUD's restart and shop wait for it";
  if (Shown(UIHint::Inst())) return Offers("the hint panel", {"hint", "skip", "restart", "settings", "shop"});
  if (gm->state() == GameManager::eState::None)
    return "the level is in play: its actions are the HUD's restart, settings and shop";
  return "no screen is showing";
}

// Whether the element is shown and nothing covers its centre (it may still be disabled).
bool Reachable(eng::ui::Selectable* b) {
  glm::vec4 r(0.0f);
  if (!b || !b->isActiveAndEnabled() || !eng::ui::System().ScreenRect(&b->gameObject(), r)) return false;
  eng::GameObject* hit = eng::ui::System().HitTest({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
  return hit && hit->GetComponentInParent<eng::ui::Selectable>() == b;
}

// A press and a release at the element's centre, through the engine's pointer path.
void Press(eng::ui::Selectable& b) {
  glm::vec4 r(0.0f);
  if (!eng::ui::System().ScreenRect(&b.gameObject(), r)) return;
  eng::ScriptedPointer pointer;
  pointer.PressScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}).Release();
  pointer.Run(kDt);
}

// One press of the game's buttons: waits (up to `limit` frames) until `find` gives an
// element that can be pressed, presses it, closes any ad that follows, and presses again
// when nothing happened, until `done` says it had its effect.
struct PressStep {
  std::string what;  // for the error line
  std::function<eng::ui::Selectable*()> find;
  std::function<bool()> done;
  // A player taps a button that shows disabled too (the HUD's restart between a clear and
  // its screen): the tap does nothing, and that is the step.
  bool tapDisabled = false;
};

bool RunPress(const PressStep& step, int limit, std::string& error) {
  int presses = 0, quiet = 0;
  for (int frame = 0; frame < limit; ++frame) {
    if (ads::Showing()) {
      // A player waits out the countdown and closes the ad with its own button.
      ads::PressClose();
      quiet = 0;
      Step();
      continue;
    }
    if (presses > 0 && ++quiet >= kSettleFrames) {
      if (step.done()) return true;
      if (presses >= kMaxPresses) break;
    }
    eng::ui::Selectable* b = step.find();
    const bool pressable =
        eng::ui::System().Pressable(b) || (step.tapDisabled && presses == 0 && Reachable(b) && !b->IsInteractable());
    if (b && (presses == 0 || quiet >= kSettleFrames) && pressable) {
      Press(*b);
      ++presses;
      quiet = 0;
      continue;
    }
    Step();
  }
  error = presses == 0
              ? eng::Format("the \"{0}\" button never became pressable: {1}", step.what, ScreenUp())
              : eng::Format("pressing \"{0}\" {1} times did not move the game on: {2}", step.what, presses, ScreenUp());
  return false;
}

// ---- the shop: "shop" opens it, "shop:stick" shows a tab, "shop:ball:3" chooses a skin
// and closes it ----

struct ShopAction {
  bool valid = false;
  std::string tab;  // "" (the tab it opens on), "Ball" or "Stick"
  int skin = -1;    // -1: choose nothing and leave the shop open
};

ShopAction ParseShopAction(const std::string& action) {
  ShopAction a;
  if (action == "shop") {
    a.valid = true;
    return a;
  }
  for (const char* tab : {"ball", "stick"}) {
    const std::string prefix = std::string("shop:") + tab;
    if (action.rfind(prefix, 0) != 0) continue;
    a.tab = tab[0] == 'b' ? "Ball" : "Stick";
    const std::string rest = action.substr(prefix.size());
    if (rest.empty()) {
      a.valid = true;
    } else if (rest.size() >= 2 && rest.size() <= 4 && rest[0] == ':' &&
               rest.find_first_not_of("0123456789", 1) == std::string::npos) {
      a.skin = std::stoi(rest.substr(1));
      a.valid = true;
    }
  }
  return a;
}

eng::ui::Toggle* ShopTab(const std::string& tab) {
  Shop* shop = Shop::Inst();
  eng::GameObject* go = Shown(shop) ? shop->gameObject().FindChild("Panel/Toggles/" + tab) : nullptr;
  return go ? go->GetComponent<eng::ui::Toggle>() : nullptr;
}

ShopNode* ShopCell(int skin) {
  Shop* shop = Shop::Inst();
  eng::GameObject* tab = Shown(shop) ? shop->_currentTap.get() : nullptr;
  if (!tab) return nullptr;
  for (ShopNode* cell : tab->GetComponentsInChildren<ShopNode>(false))
    if (cell->index() == skin) return cell;
  return nullptr;
}

// Drags the tab's grid, as a thumb would, until the cell sits inside its viewport.
void ScrollIntoView(ShopNode& cell) {
  auto* scroll = cell.gameObject().GetComponentInParent<eng::ui::ScrollRect>();
  if (!scroll || !scroll->viewport) return;
  for (int attempt = 0; attempt < 6; ++attempt) {
    glm::vec4 view(0.0f), r(0.0f);
    if (!eng::ui::System().ScreenRect(&scroll->viewport->gameObject(), view) ||
        !eng::ui::System().ScreenRect(&cell.gameObject(), r))
      return;
    const float viewMid = view.y + view.w * 0.5f, cellMid = r.y + r.w * 0.5f;
    const float margin = r.w * 0.6f;
    if (cellMid > view.y + margin && cellMid < view.y + view.w - margin) return;
    const float move = std::clamp(viewMid - cellMid, -view.w * 0.4f, view.w * 0.4f);
    const glm::vec2 from(view.x + view.z * 0.5f, viewMid - move * 0.5f);
    eng::ScriptedPointer pointer;
    pointer.PressScreen(from).MoveScreen(from + glm::vec2(0.0f, move), 20).Hold(10).Release();
    pointer.Run(kDt);
    for (int f = 0; f < 20; ++f) Step();
  }
}

bool PlayShop(const ShopAction& a, int limit, std::string& error) {
  if (!Shown(Shop::Inst())) {
    PressStep open{"shop",
                   [] {
                     HudLevel* hud = HudLevel::Inst();
                     return Shown(hud) ? ButtonAt(hud->gameObject().FindChild("Button (shop)")) : nullptr;
                   },
                   [] { return Shown(Shop::Inst()); }};
    if (!RunPress(open, limit, error)) return false;
  }
  if (!a.tab.empty()) {
    eng::ui::Toggle* tab = ShopTab(a.tab);
    if (!tab) {
      error = eng::Format("the shop has no \"{0}\" tab", a.tab);
      return false;
    }
    if (!tab->isOn && !RunPress({"shop tab " + a.tab, [&] { return ShopTab(a.tab); },
                                 [&] { return ShopTab(a.tab) && ShopTab(a.tab)->isOn; }},
                                limit, error))
      return false;
  }
  if (a.skin < 0) return true;
  ShopNode* cell = ShopCell(a.skin);
  if (!cell) {
    error = eng::Format("the shop's {0} tab has no skin {1}", a.tab, a.skin);
    return false;
  }
  if (cell->IsLock()) {
    error = eng::Format("the {0} skin {1} is locked: it has not come out of a gift box yet", a.tab, a.skin);
    return false;
  }
  ScrollIntoView(*cell);
  const std::string what = eng::Format("shop {0} {1}", a.tab, a.skin);
  if (!cell->toggle->isOn &&
      !RunPress({what, [&] { return ShopCell(a.skin) ? ShopCell(a.skin)->toggle.get() : nullptr; },
                 [&] { return ShopCell(a.skin) && ShopCell(a.skin)->toggle->isOn; }},
                limit, error))
    return false;
  PressStep close{"shop done",
                  [] {
                    Shop* shop = Shop::Inst();
                    return Shown(shop) ? ButtonAt(shop->gameObject().FindChild("Panel/Button (done)")) : nullptr;
                  },
                  [] { return !Shown(Shop::Inst()); }};
  return RunPress(close, limit, error);
}

// The settings screen's sound switch, pressed until the stored setting has flipped.
bool PlaySoundSwitch(int limit, std::string& error) {
  const bool before = UserManager::Inst()->IsSound();
  PressStep flip{"sound switch",
                 [] {
                   UISetting* screen = UISetting::Inst();
                   return Shown(screen) ? static_cast<eng::ui::Selectable*>(screen->tSound.get()) : nullptr;
                 },
                 [before] { return UserManager::Inst()->IsSound() != before; }};
  return RunPress(flip, limit, error);
}

}  // namespace

const std::vector<std::string>& ThenActionNames() {
  static const std::vector<std::string> names = {"next",     "double", "retry", "restart", "hint",   "skip",
                                                 "settings", "sound",  "gift",  "decline"};
  return names;
}

bool IsThenAction(const std::string& name) {
  const auto& n = ThenActionNames();
  return std::find(n.begin(), n.end(), name) != n.end() || ParseShopAction(name).valid;
}

ThenResult PlayThen(const std::vector<std::string>& actions, float secondsPerAction) {
  ThenResult result;
  const int limit = static_cast<int>(secondsPerAction / kDt);
  for (const std::string& action : actions) {
    if (ShopAction shop = ParseShopAction(action); shop.valid) {
      if (!PlayShop(shop, limit, result.error)) return result;
      continue;
    }
    if (action == "sound") {
      if (!PlaySoundSwitch(limit, result.error)) return result;
      continue;
    }
    PressStep step{action, [&] { return static_cast<eng::ui::Selectable*>(ButtonFor(action)); },
                   [&] { return Done(action); }, action == "restart"};
    if (!RunPress(step, limit, result.error)) return result;
  }
  result.ok = true;
  return result;
}

}  // namespace mf
