#include "app/autoplay_then.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/scripted_pointer.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "screens/ad_gateway.h"
#include "screens/gift_box.h"
#include "screens/hud_level.h"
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

// A press and a release at the button's centre, through the engine's pointer path.
void Press(eng::ui::Button& b) {
  glm::vec4 r(0.0f);
  if (!eng::ui::System().ScreenRect(&b.gameObject(), r)) return;
  eng::ScriptedPointer pointer;
  pointer.PressScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}).Release();
  pointer.Run(kDt);
}

}  // namespace

const std::vector<std::string>& ThenActionNames() {
  static const std::vector<std::string> names = {"next", "double",   "retry", "restart", "hint",
                                                 "skip", "settings", "gift",  "decline"};
  return names;
}

bool IsThenAction(const std::string& name) {
  const auto& n = ThenActionNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

ThenResult PlayThen(const std::vector<std::string>& actions, float secondsPerAction) {
  ThenResult result;
  const int limit = static_cast<int>(secondsPerAction / kDt);
  for (const std::string& action : actions) {
    int presses = 0, quiet = 0;
    bool done = false;
    for (int frame = 0; frame < limit && !done; ++frame) {
      if (ads::Showing()) {
        // A player waits out the countdown and closes the ad with its own button.
        ads::PressClose();
        quiet = 0;
        Step();
        continue;
      }
      if (presses > 0 && ++quiet >= kSettleFrames) {
        if (Done(action)) {
          done = true;
          break;
        }
        if (presses >= kMaxPresses) break;
      }
      eng::ui::Button* b = ButtonFor(action);
      if (b && (presses == 0 || quiet >= kSettleFrames) && eng::ui::System().Pressable(b)) {
        Press(*b);
        ++presses;
        quiet = 0;
        continue;
      }
      Step();
    }
    if (!done) {
      result.error = presses == 0 ? eng::Format("the \"{0}\" button never became pressable", action)
                                  : eng::Format("pressing \"{0}\" {1} times did not move the game on", action, presses);
      return result;
    }
  }
  result.ok = true;
  return result;
}

}  // namespace mf
