/*
 * Turns what a tester types or toggles into changes of the running game. Handlers bound by name in
 * Awake read their fields, report bad input through Say and stop, or hand good values to the game
 * manager, the user data and the store. Jumping, restarting and skipping share one order: close
 * the end screens, delete the current level, call OnLevelup, then refill the fields from the new
 * state.
 */
#include "screens/cheat.h"

#include <charconv>
#include <cmath>

#include "data/csv_manager.h"
#include "data/game_screens.h"
#include "data/gift_reward_csv.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "engine/store/store.h"
#include "foundation/csv.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "services/dev_setting.h"

namespace mf {

MF_REGISTER_COMPONENT(Cheat, eng::Field("lvInput", &Cheat::lvInput), eng::Field("scoreInput", &Cheat::scoreInput),
                      eng::Field("_toggleMonoBalls", &Cheat::_toggleMonoBalls), eng::Field("picker", &Cheat::picker),
                      eng::Field("_toggleGmMode", &Cheat::_toggleGmMode),
                      eng::Field("input_ballSize", &Cheat::input_ballSize),
                      eng::Field("input_ballCount", &Cheat::input_ballCount), eng::Field("_rndSize", &Cheat::_rndSize),
                      eng::Field("ballCntInput", &Cheat::ballCntInput),
                      eng::Field("stickCntInput", &Cheat::stickCntInput), eng::Field("txtMessage", &Cheat::txtMessage));

namespace {

// Strips spaces and tabs at both ends, then one leading plus, which from_chars does not accept. A
// lone "+" is kept so that it fails to parse instead of turning into empty text.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t");
  std::string t = s.substr(first, last - first + 1);
  if (t.size() > 1 && t[0] == '+') t.erase(0, 1);
  return t;
}

// The rewards of one kind ("Ball" or "Stick") in the gift table: the most skins of it a player can own.
int RewardsOfKind(const char* kind) { return CsvManager::Inst()->GiftReward().RowsOfType(kind); }

const char* const kLevelBounds = "a whole number, 1 or more";
const char* const kScoreBounds = "a whole number";

// Built from the constant, so the message and the check in OnSetGM cannot drift apart.
std::string SizeBounds() { return eng::Format("above 0, at most {0}", Cheat::kMaxBallSize); }
std::string CountBounds() { return eng::Format("a whole number, 1 to {0}", Cheat::kMaxBallCount); }

}  // namespace

// The whole trimmed text must be consumed: " +12 " gives 12, while "12a" and "3.0" stop early and
// give nothing. A value too large for int sets ec and is refused as well.
std::optional<int> ParseWholeNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  int n = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return n;
}

// Follows the same whole-text rule as ParseWholeNumber. The isfinite test is needed because
// from_chars also accepts "inf" and "nan", which would otherwise get past later range checks.
std::optional<float> ParseDecimalNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  float f = 0.0f;
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), f);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(f)) return std::nullopt;
#else
  // No floating-point from_chars (libc++ 13, the browser build): the tables' float parser.
  if (t.empty() || !GValueParse::TryFloatParse(t, f) || !std::isfinite(f)) return std::nullopt;
#endif
  return f;
}

// Names are bound as complete strings, argument included, so "OnNext(true)" and "OnNext(false)"
// are two separate entries leading to one method.
void Cheat::Awake() {
  BindMethod("OnUpdateScore", [this] { OnUpdateScore(); });
  BindMethod("OnGoLv", [this] { OnGoLv(); });
  BindMethod("OnSetBall", [this] { OnSetBall(); });
  BindMethod("OnSetGM", [this] { OnSetGM(); });
  BindMethod("OnSetBallColor", [this] { OnSetBallColor(); });
  BindMethod("OnSetBg", [this] { OnSetBg(); });
  BindMethod("OnNext(true)", [this] { OnNext(true); });
  BindMethod("OnNext(false)", [this] { OnNext(false); });
  BindMethod("OnBallCntSet", [this] { OnBallCntSet(); });
  BindMethod("OnStcikCntSet", [this] { OnStcikCntSet(); });
  // The panel is part of every build; players never see it.
  if (!DevSettings::CheatsShown()) gameObject().SetActive(false);
}

// Without the "Btn" group there is nothing to open, so neither the callback nor the first fill is
// set up. Without the toggle the group stays hidden.
void Cheat::Start() {
  if (eng::GameObject* show = gameObject().FindChild("Button (showCheat)"))
    _toggle = show->GetComponent<eng::ui::Toggle>();
  goBtn = gameObject().FindChild("Btn");
  if (!goBtn) return;
  goBtn->SetActive(_toggle && _toggle->isOn);
  if (_toggle) {
    // The callback holds its own reference to the group and tests it on each change, since the
    // group may be destroyed before the toggle.
    eng::Ref<eng::GameObject> group = goBtn;
    _toggle->onValueChanged.push_back([this, group](bool on) {
      if (group) group->SetActive(on);
      if (on) ShowCurrentValues();
    });
  }
  ShowCurrentValues();
}

// Refills every field from live state; the score has no source here and goes back to 0. Missing
// fields are skipped.
void Cheat::ShowCurrentValues() {
  auto show = [](eng::ui::InputField* field, const std::string& text) {
    if (field) field->SetText(text);
  };
  UserManager* user = UserManager::Inst();
  GameManager* gm = GameManager::Inst();
  show(lvInput.get(), eng::Format("{0}", user->Level()));
  show(scoreInput.get(), "0");
  // The override once one is set; before that what the level's first ordinary generator makes.
  float size = gm->gmBallSize;
  int count = gm->gmBallCount;
  // Size and count are replaced as a pair: if either override is unset, both come from the
  // generator. With no level or no ordinary generator, a value that is not positive shows as an
  // empty field.
  if (size <= 0.0f || count <= 0) {
    Level* lv = gm->level();
    for (BallGen* g : lv ? lv->gameObject().GetComponentsInChildren<BallGen>(true) : std::vector<BallGen*>{})
      if (!g->isBigBallGen) {
        size = g->maxRadius;
        count = g->genQty;
        break;
      }
  }
  show(input_ballSize.get(), size > 0.0f ? eng::Format("{0}", size) : "");
  show(input_ballCount.get(), count > 0 ? eng::Format("{0}", count) : "");
  show(ballCntInput.get(), eng::Format("{0}", user->MyBallCnt()));
  show(stickCntInput.get(), eng::Format("{0}", user->MyStickCnt()));
}

void Cheat::ClearMessage() {
  _message.clear();
  if (txtMessage) txtMessage->text.clear();
}

void Cheat::Say(const std::string& text) {
  _message = text;
  if (txtMessage) txtMessage->text = text;
  eng::log::Info("cheat: {0}", text);
}

// A missing field reads as empty text, so it is refused with a message like any other bad entry.
// Only the form is checked here; callers test the range.
std::optional<int> Cheat::ReadInt(eng::ui::InputField* field, const char* what, const std::string& bounds) {
  const std::string text = field ? field->text : "";
  auto n = ParseWholeNumber(text);
  if (!n) Say(eng::Format("{0}: \"{1}\" is not a whole number ({2})", what, text, bounds));
  return n;
}

std::optional<float> Cheat::ReadFloat(eng::ui::InputField* field, const char* what, const std::string& bounds) {
  const std::string text = field ? field->text : "";
  auto f = ParseDecimalNumber(text);
  if (!f) Say(eng::Format("{0}: \"{1}\" is not a number ({2})", what, text, bounds));
  return f;
}

void Cheat::CloseEndScreens() {
  if (eng::GameObject* fail = GameScreens::Get().FailScreen()) eng::Destroy(fail);
  if (eng::GameObject* clear = GameScreens::Get().ClearScreen()) eng::Destroy(clear);
}

void Cheat::OnUpdateScore() {
  ClearMessage();
  GameScreens::Get().SetPopupBlur(false);
  ReadInt(scoreInput.get(), "score", kScoreBounds);  // read and checked; the number changes nothing
}

// The end screens close before the field is read, so they are gone even when the entry is refused.
void Cheat::OnGoLv() {
  ClearMessage();
  CloseEndScreens();
  auto n = ReadInt(lvInput.get(), "level", kLevelBounds);
  if (!n) return;
  if (*n <= 0)
    return Say(eng::Format("level: {0} is out of bounds ({1}): the end screens were closed, no level was built", *n,
                           kLevelBounds));
  GameManager* gm = GameManager::Inst();
  if (Level* lv = gm->level()) lv->OnDelete();
  // OnLevelup(true) is the advancing call, so the level before the wanted one is stored: typing 7
  // saves 6 first.
  UserManager::Inst()->SetLevel(*n - 1);
  UserManager::Inst()->OnSave();
  gm->OnLevelup(true);
  ShowCurrentValues();
}

void Cheat::OnSetBall() {
  if (_toggleMonoBalls) GameManager::Inst()->SetIsMonoBalls(_toggleMonoBalls->isOn);
}

void Cheat::SetMonoBallsToggle(bool on) {
  if (_toggleMonoBalls) _toggleMonoBalls->SetIsOn(on, false);
}

// Checks run in field order and return at the first failure, but gmMode is already switched by
// then. The overrides are set only once both numbers pass, and OnSetBallColor then restarts the
// level so that it is built with them.
void Cheat::OnSetGM() {
  ClearMessage();
  GameManager* gm = GameManager::Inst();
  gm->gmMode = _toggleGmMode && _toggleGmMode->isOn;
  auto size = ReadFloat(input_ballSize.get(), "ball size", SizeBounds());
  if (!size) return;
  if (*size <= 0.0f) return Say(eng::Format("ball size: {0} is out of bounds ({1})", *size, SizeBounds()));
  auto count = ReadInt(input_ballCount.get(), "ball count", CountBounds());
  if (!count) return;
  if (*count < 1 || *count > kMaxBallCount)
    return Say(eng::Format("ball count: {0} is out of bounds ({1})", *count, CountBounds()));
  // An oversized ball is cut, not refused: 2 goes on as 1.3, and the flag keeps the notice for the
  // end.
  const bool cut = *size > kMaxBallSize;
  gm->OnSetGM(std::min(*size, kMaxBallSize), *count, _rndSize && _rndSize->isOn);
  OnSetBallColor();
  // Said after the restart, which leaves the panel's line alone.
  if (cut) Say(eng::Format("ball size: {0} is above {1} ({2}): cut to {1}", *size, kMaxBallSize, SizeBounds()));
}

// Restarts the level even when there is no picker; OnSetGM relies on this for its restart.
void Cheat::OnSetBallColor() {
  if (picker) GameManager::Inst()->ballColor = picker->CurrentColor();
  OnNext(true);
}

// Recolours the level in place, without a rebuild, so play goes on.
void Cheat::OnSetBg() {
  Level* lv = GameManager::Inst()->level();
  if (!lv || !picker) return;
  lv->bgColor = picker->CurrentColor();
  lv->OnSetBg();
}

// isReset is the opposite of OnLevelup's argument: true replays the current level, false moves on
// to the next.
void Cheat::OnNext(bool isReset) {
  CloseEndScreens();
  GameScreens::Get().SetPopupBlur(false);
  GameManager* gm = GameManager::Inst();
  if (Level* lv = gm->level()) lv->OnDelete();
  gm->OnLevelup(!isReset);
  ShowCurrentValues();
}

// The kind selects the user counter, with anything but "Ball" going to the sticks, and the same
// number is written to the store under key, so kind and key must match. If the table had 20 rows,
// entering 25 would store 25 and only add a notice.
void Cheat::SetSkinCount(eng::ui::InputField* field, const char* what, const char* kind, const char* key) {
  ClearMessage();
  const std::string bounds = "a whole number, 0 or more";
  auto n = ReadInt(field, what, bounds);
  if (!n) return;
  if (*n < 0) return Say(eng::Format("{0}: {1} is out of bounds ({2})", what, *n, bounds));
  if (std::string(kind) == "Ball")
    UserManager::Inst()->SetMyBallCnt(*n);
  else
    UserManager::Inst()->SetMyStickCnt(*n);
  eng::Store::SetInt(key, *n);
  eng::Store::Save();
  // A count above the gift table is kept as set; the shop and the gift box use the table's rows.
  const int most = RewardsOfKind(kind);
  if (*n > most)
    Say(eng::Format("{0}: {1} kept; the gift table has {2}, so the shop unlocks {2}", what, *n, most));
}

void Cheat::OnBallCntSet() { SetSkinCount(ballCntInput.get(), "ball skins", "Ball", "usr_myBallCnt"); }

void Cheat::OnStcikCntSet() { SetSkinCount(stickCntInput.get(), "stick skins", "Stick", "usr_myStickCnt"); }

}  // namespace mf
