#include "data/user_manager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "data/csv_manager.h"
#include "data/data_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/template.h"
#include "engine/store/store.h"
#include "foundation/pell_config.h"
#include "foundation/saturating.h"

namespace mf {
namespace {

constexpr const char* kGold = "usr_gold";
constexpr const char* kLevel = "usr_level";
constexpr const char* kBowl = "usr_bowl";
constexpr const char* kHaptic = "usr_haptic";
constexpr const char* kSound = "usr_sound";
constexpr const char* kReviewed = "usr_reviewed";
constexpr const char* kDayOfReview = "usr_dayOfReview";
constexpr const char* kCurGift = "usr_curGift";
constexpr const char* kGiftPoint = "usr_GiftPoint";
constexpr const char* kMyRewardCnt = "usr_myRewardCnt";
constexpr const char* kMyBallCnt = "usr_myBallCnt";
constexpr const char* kMyStickCnt = "usr_myStickCnt";
constexpr const char* kSelectBall = "usr_SelectBall";
constexpr const char* kSelectStick = "usr_SelectStick";
constexpr const char* kMyRewardEntry = "usr_myReward_{0}";
// The clear waiting to be settled: written together when a level is cleared, removed in the
// same save that pays it.
constexpr const char* kClearLevel = "usr_clearLevel";
constexpr const char* kClearCoin = "usr_clearCoin";
constexpr const char* kClearGiftPoint = "usr_clearGiftPoint";
// The first-time guides done: their kinds of piece, separated by ",", written when done.
constexpr const char* kGuidesDone = "usr_guidesDone";

// Save groups open (UserManager::SaveGroup) and whether a save was asked for inside them.
int g_saveGroups = 0;
bool g_saveHeld = false;

// Hands the store's changes to the disk writer, or holds them for the end of the group.
void SaveStore() {
  if (g_saveGroups > 0) {
    g_saveHeld = true;
    return;
  }
  eng::Store::Save();
}

void RetryStore() {
  if (g_saveGroups > 0) {
    g_saveHeld = true;
    return;
  }
  eng::Store::RetryFailedSave();
}

std::string BoolText(bool v) { return v ? "True" : "False"; }

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// "True"/"False" in any letter case, surrounding white space allowed.
std::optional<bool> ParseBool(const std::string& text) {
  std::string t = Trimmed(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

// A decimal 32-bit integer, surrounding white space and a leading sign allowed.
std::optional<int> ParseInt(const std::string& text) {
  std::string t = Trimmed(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return std::nullopt;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    v = v * 10 + (t[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// Stored booleans are texts; an unreadable one takes the default, with one line naming it.
bool ReadBool(const char* key, const std::string& fallbackText, bool fallback) {
  std::string text = eng::Store::GetString(key, fallbackText);
  if (auto v = ParseBool(text)) return *v;
  eng::log::Warning("user data: {0} holds \"{1}\", not True or False; using {2}", key, eng::ShortText(text),
                    BoolText(fallback));
  return fallback;
}

// A key stored with another kind than asked for reads as its default, with one line naming it.
int ReadInt(const char* key, int fallback) {
  if (eng::Store::HasKey(key) && eng::Store::GetInt(key, 0) == 0 && eng::Store::GetInt(key, 1) == 1) {
    eng::log::Warning("user data: {0} is not stored as an integer; using {1}", key, fallback);
    return fallback;
  }
  return eng::Store::GetInt(key, fallback);
}

float ReadFloat(const char* key, float fallback) {
  if (eng::Store::HasKey(key) && eng::Store::GetFloat(key, 0.0f) == 0.0f && eng::Store::GetFloat(key, 1.0f) == 1.0f) {
    eng::log::Warning("user data: {0} is not stored as a number; using {1}", key, fallback);
    return fallback;
  }
  return eng::Store::GetFloat(key, fallback);
}

std::string RewardKey(const GiftRewardData& row) { return eng::Format("{0}-{1}", row.Index(), row.Type()); }

// A value that reads but that the game cannot use takes the key's default, with one line
// naming the key and saying why.
int Usable(const char* key, int value, int fallback, bool usable, const char* why) {
  if (usable || value == fallback) return value;
  eng::log::Warning("user data: {0} holds {1}, {2}; using {3}", key, value, why, fallback);
  return fallback;
}

bool HasTemplate(const char* pattern, int number) { return eng::Templates::Exists(eng::Format(pattern, number)); }

// Rows of the gift table of one type ("Ball" or "Stick"). The table is read directly so the
// data manager's last answered row stays what the game asked for.
int RowsOfType(const char* type) { return CsvManager::Inst()->GiftReward().RowsOfType(type); }

// A stick skin is the default (0) or the skin number of a stick row of the gift table.
bool IsStickSkin(int number) {
  if (number == 0) return true;
  const GiftRewardCsv& table = CsvManager::Inst()->GiftReward();
  for (int i = 0; i < table.listCount(); ++i)
    if (const GiftRewardData* row = table.Get(i); row && row->Type() == "Stick" && row->Reward_Index() == number)
      return true;
  return false;
}

}  // namespace

// What the walk over the stored reward entries found.
struct UserManager::RewardWalk {
  int entries = 0;                // entry numbers walked (1 .. entries)
  std::vector<std::string> kept;  // texts of the entries that repeat no earlier one, in order
  std::string firstRepeat;        // key of the first entry naming a reward already listed
  int repeats = 0, repeatedBalls = 0, repeatedSticks = 0;
  int balls = 0, sticks = 0;  // rewards of each type, each counted once
  int lastGift = -1;          // the furthest table position among the rewards
};

UserManager::SaveGroup::SaveGroup() { ++g_saveGroups; }

UserManager::SaveGroup::~SaveGroup() {
  if (--g_saveGroups > 0 || !g_saveHeld) return;
  g_saveHeld = false;
  eng::Store::Save();  // one batch: the writer puts it on disk in one transaction
}

template <class V>
void UserManager::Assign(V& field, const V& value) {
  if (field == value) return;
  field = value;
  _isChanged = true;
}

void UserManager::SetGold(int v) { Assign(_gold, v); }
void UserManager::AddGold(int coins) { SetGold(SaturatingAdd(_gold, coins)); }
void UserManager::SetLevel(int v) { Assign(_level, v); }
void UserManager::SetBowl(int v) { Assign(_bowl, v); }
void UserManager::SetAvailableHaptic(bool v) { Assign(_isHaptic, v); }
void UserManager::SetIsSound(bool v) { Assign(_isSound, v); }
void UserManager::SetIsReviewd(bool v) { Assign(_isReviewed, v); }
void UserManager::SetDayOfReview(int v) { Assign(_dayOfReview, v); }
void UserManager::SetCurGift(int v) { Assign(_curGift, v); }
void UserManager::SetMyGiftPoint(float v) { Assign(_myGiftPoint, v); }
void UserManager::SetMyRewardCnt(int v) { Assign(_myRewardCnt, v); }
void UserManager::SetMyBallCnt(int v) { Assign(_myBallCnt, v); }
void UserManager::SetMyStickCnt(int v) { Assign(_myStickCnt, v); }
void UserManager::SetSelectedBall(int v) { Assign(_selectBall, v); }
void UserManager::SetSelectedStick(int v) { Assign(_selectStick, v); }

int UserManager::OwnedBallSkins() const { return std::min(_myBallCnt, RowsOfType("Ball")); }
int UserManager::OwnedStickSkins() const { return std::min(_myStickCnt, RowsOfType("Stick")); }

void UserManager::OnLoad() {
  // The boolean texts are read first and converted as their properties come up.
  const std::string initHaptic = BoolText(PellConfig::INIT_HAPTIC);
  const std::string initSound = BoolText(PellConfig::INIT_Sound);
  bool haptic = ReadBool(kHaptic, initHaptic, PellConfig::INIT_HAPTIC);
  bool sound = ReadBool(kSound, initSound, PellConfig::INIT_Sound);
  bool reviewed = ReadBool(kReviewed, "false", false);

  // Values that read but cannot be used (negative coins, a level below 1, a skin without a model,
  // a gift beyond the gift table, a negative count) fall back to the defaults, so no stored
  // number can leave the game without a level or without balls.
  const int giftRows = DataManager::Inst()->GiftRewardCount();
  const int gold = ReadInt(kGold, PellConfig::INIT_COIN);
  const int level = ReadInt(kLevel, PellConfig::INIT_STAGE);
  const int bowl = ReadInt(kBowl, PellConfig::INIT_Bowl);
  const int curGift = ReadInt(kCurGift, 0);
  const float giftPoint = ReadFloat(kGiftPoint, 0.0f);
  const int rewardCnt = ReadInt(kMyRewardCnt, 0);
  const int ballCnt = ReadInt(kMyBallCnt, 0);
  const int stickCnt = ReadInt(kMyStickCnt, 0);
  const int selectBall = ReadInt(kSelectBall, 0);
  const int selectStick = ReadInt(kSelectStick, 0);

  SetGold(Usable(kGold, gold, PellConfig::INIT_COIN, gold >= 0, "below 0 coins"));
  SetLevel(Usable(kLevel, level, PellConfig::INIT_STAGE, level >= 1, "a level below 1"));
  SetBowl(Usable(kBowl, bowl, PellConfig::INIT_Bowl, HasTemplate("Prefabs/Bowl/Bowl {0}", bowl),
                 "a bowl without a template"));
  SetAvailableHaptic(haptic);
  SetIsSound(sound);
  SetDayOfReview(ReadInt(kDayOfReview, 0));
  SetIsReviewd(reviewed);
  // CurGift equal to the row count means every gift has been handed out.
  SetCurGift(Usable(kCurGift, curGift, 0, curGift >= 0 && curGift <= giftRows, "a gift outside the gift table"));
  if (std::isfinite(giftPoint) && giftPoint >= 0.0f) {
    SetMyGiftPoint(giftPoint);
  } else {
    eng::log::Warning("user data: {0} holds {1}, not a usable number of gift points; using 0", kGiftPoint, giftPoint);
    SetMyGiftPoint(0.0f);
  }
  // Counts above the gift table's rows stay as they are: a tester may set them so, and a
  // later table with fewer rows must not wipe what a player won. Only their users limit them.
  SetMyRewardCnt(Usable(kMyRewardCnt, rewardCnt, 0, rewardCnt >= 0, "a count below 0"));
  SetMyBallCnt(Usable(kMyBallCnt, ballCnt, 0, ballCnt >= 0, "a count below 0"));
  SetMyStickCnt(Usable(kMyStickCnt, stickCnt, 0, stickCnt >= 0, "a count below 0"));
  SetSelectedBall(Usable(kSelectBall, selectBall, 0, HasTemplate("Prefabs/Balls/Ball {0}", selectBall),
                         "a ball skin without a template"));
  SetSelectedStick(
      Usable(kSelectStick, selectStick, 0, IsStickSkin(selectStick), "a stick skin the gift table does not have"));

  const RewardWalk rewards = OnInitMyReward();
  ReadPendingClear();
  ReadGuidesDone();

  _isChanged = false;  // loading is not a change
  {
    SaveGroup together;  // a repair and a clear paid now reach the disk as one save
    RepairRewards(rewards);
    SettlePendingClear();
  }
  _isLoaded = true;
}

void UserManager::ReadPendingClear() {
  if (!eng::Store::HasKey(kClearLevel)) return;
  PendingClear c;
  c.level = ReadInt(kClearLevel, 0);
  c.coins = ReadInt(kClearCoin, 0);
  c.giftPoint = ReadFloat(kClearGiftPoint, _myGiftPoint);
  _pendingClear = c;
}

// A clear the player never moved on from (the game was closed on its screen, or during the
// ad after it) is paid now as its screen would have paid it without doubling, once: the
// record goes in the same save.
void UserManager::SettlePendingClear() {
  if (!_pendingClear) return;
  const PendingClear c = *_pendingClear;
  if (c.level == _level) {
    int coins = c.coins;
    if (coins < 0) {
      eng::log::Warning("user data: {0} holds {1}, below 0 coins; paying 0", kClearCoin, coins);
      coins = 0;
    }
    AddGold(coins);
    if (std::isfinite(c.giftPoint) && c.giftPoint >= 0.0f)
      SetMyGiftPoint(c.giftPoint);
    else
      eng::log::Warning("user data: {0} holds {1}, not a usable number of gift points; the meter stays",
                        kClearGiftPoint, c.giftPoint);
    SetLevel(SaturatingAdd(_level, 1));
    eng::log::Info("user data: level {0} was cleared and not left; paid {1} coins, on to level {2}", c.level, coins,
                   _level);
  }
  // A record of another level (the level was changed since) pays nothing and goes.
  OnForgetClear();
  OnSave();
}

void UserManager::ReadGuidesDone() {
  _guidesDone.clear();
  const std::string text = eng::Store::GetString(kGuidesDone, "");
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(',', at), text.size());
    const std::string kind = Trimmed(text.substr(at, end - at));
    if (!kind.empty() && !GuideDone(kind)) _guidesDone.push_back(kind);
    at = end + 1;
  }
}

bool UserManager::GuideDone(const std::string& kind) const {
  return std::find(_guidesDone.begin(), _guidesDone.end(), kind) != _guidesDone.end();
}

void UserManager::OnGuideDone(const std::string& kind) {
  if (kind.empty() || kind.find(',') != std::string::npos || GuideDone(kind)) return;
  _guidesDone.push_back(kind);
  std::string text;
  for (const std::string& k : _guidesDone) text += (text.empty() ? "" : ",") + k;
  eng::Store::SetString(kGuidesDone, text);
  SaveStore();
}

void UserManager::OnKeepClear(int coins, float giftPoint) {
  _pendingClear = PendingClear{_level, coins, giftPoint};
  eng::Store::SetInt(kClearLevel, _level);
  eng::Store::SetInt(kClearCoin, coins);
  eng::Store::SetFloat(kClearGiftPoint, giftPoint);
  SaveStore();
}

void UserManager::StoreLevelJump(int level) {
  eng::Store::SetInt(kLevel, level);
  for (const char* key : {kClearLevel, kClearCoin, kClearGiftPoint}) eng::Store::DeleteKey(key);
  SaveStore();
}

void UserManager::OnKeepClearGiftPoint(float giftPoint) {
  if (!_pendingClear) return;
  _pendingClear->giftPoint = giftPoint;
  eng::Store::SetFloat(kClearGiftPoint, giftPoint);
}

void UserManager::OnForgetClear() {
  if (!_pendingClear) return;
  _pendingClear.reset();
  for (const char* key : {kClearLevel, kClearCoin, kClearGiftPoint}) eng::Store::DeleteKey(key);
  _isChanged = true;  // the next OnSave hands the removal over
}

// Restores MyReward from the stored entries. Only an entry's first piece (the table
// position) is used; type and skin number come from the table row at that position. An
// entry that cannot be restored is skipped with one line naming its key; an entry naming a
// reward already listed is left to RepairRewards.
UserManager::RewardWalk UserManager::OnInitMyReward() {
  RewardWalk walk;
  // Gifts are won in table order, so entries beyond the table's row count can only repeat a
  // gift recorded twice: the walk goes on past the table only while there are entries, however
  // large a stored count is.
  const int rows = DataManager::Inst()->GiftRewardCount();
  for (int n = 1; n <= _myRewardCnt; ++n) {
    const std::string key = eng::Format(kMyRewardEntry, n);
    if (!eng::Store::HasKey(key)) {
      if (n > rows) break;
      walk.entries = n;
      eng::log::Warning("user data: {0} is missing; reward skipped", key);
      continue;
    }
    walk.entries = n;
    const std::string text = eng::Store::GetString(key, "");
    walk.kept.push_back(text);
    const std::string first = text.substr(0, text.find('-'));
    std::optional<int> position = ParseInt(first);
    if (!position) {
      eng::log::Warning("user data: {0} holds \"{1}\", which does not start with a number; reward skipped", key,
                        eng::ShortText(text));
      continue;
    }
    _giftIndex = *position;
    const GiftRewardData* row = DataManager::Inst()->GetGiftReward(_giftIndex);
    if (!row) {
      eng::log::Warning("user data: {0} points at gift {1}, outside the gift table; reward skipped", key, _giftIndex);
      continue;
    }
    _giftData = *row;
    const bool ball = _giftData.Type() == "Ball", stick = _giftData.Type() == "Stick";
    const std::string rewardKey = RewardKey(_giftData);
    if (_myReward.count(rewardKey)) {
      walk.kept.pop_back();
      if (walk.firstRepeat.empty()) walk.firstRepeat = key;
      ++walk.repeats;
      walk.repeatedBalls += ball;
      walk.repeatedSticks += stick;
      continue;
    }
    _myReward[rewardKey] = _giftData.Reward_Index();
    walk.balls += ball;
    walk.sticks += stick;
    walk.lastGift = std::max(walk.lastGift, _giftIndex);
  }
  return walk;
}

// A game killed between recording a gift and moving the meter on left the gift recorded and
// still current, and the next box gave it again, counting it twice. The list decides: a
// repeat counts once (the entries are written again without it, and each counter loses what
// the repeat added, never going below the rewards of its type), and the current gift moves
// past the last one won with the meter emptied, as collecting it would have done. A count a
// tester set above the list keeps what the repeats did not add. One line says what was
// repaired.
void UserManager::RepairRewards(const RewardWalk& walk) {
  const bool giftBehind = walk.lastGift >= _curGift;
  if (walk.repeats == 0 && !giftBehind) return;
  std::string why;
  if (walk.repeats > 0) {
    why = eng::Format("{0} repeats a reward ({1} repeat{2} in all)", walk.firstRepeat, walk.repeats,
                      walk.repeats == 1 ? "" : "s");
    const int kept = static_cast<int>(walk.kept.size());
    for (int n = 1; n <= walk.entries; ++n) {
      const std::string key = eng::Format(kMyRewardEntry, n);
      if (n <= kept)
        eng::Store::SetString(key, walk.kept[n - 1]);
      else
        eng::Store::DeleteKey(key);
    }
    SetMyRewardCnt(kept);
    SetMyBallCnt(std::max(walk.balls, _myBallCnt - walk.repeatedBalls));
    SetMyStickCnt(std::max(walk.sticks, _myStickCnt - walk.repeatedSticks));
    eng::Store::SetInt(kMyRewardCnt, _myRewardCnt);
    eng::Store::SetInt(kMyBallCnt, _myBallCnt);
    eng::Store::SetInt(kMyStickCnt, _myStickCnt);
  }
  if (giftBehind) {
    why += eng::Format("{0}{1} {2} is a gift already won", why.empty() ? "" : "; ", kCurGift, _curGift);
    SetCurGift(walk.lastGift + 1);
    SetMyGiftPoint(0.0f);
    OnKeepClearGiftPoint(0.0f);
  }
  eng::log::Warning(
      "user data: the rewards disagree with their counters ({0}); repaired from the rewards: {1} {2}, {3} {4}, "
      "{5} {6}, {7} {8}",
      why, kMyRewardCnt, _myRewardCnt, kMyBallCnt, _myBallCnt, kMyStickCnt, _myStickCnt, kCurGift, _curGift);
  OnSave();
}

void UserManager::OnSave() {
  if (!_isChanged) {
    // Nothing new to write; a save the disk refused earlier is tried again at this save point.
    RetryStore();
    return;
  }
  eng::Store::SetInt(kGold, _gold);
  eng::Store::SetInt(kLevel, _level);
  eng::Store::SetInt(kBowl, _bowl);
  eng::Store::SetInt(kDayOfReview, _dayOfReview);
  eng::Store::SetInt(kCurGift, _curGift);
  eng::Store::SetInt(kSelectBall, _selectBall);
  eng::Store::SetInt(kSelectStick, _selectStick);
  eng::Store::SetFloat(kGiftPoint, _myGiftPoint);
  eng::Store::SetString(kHaptic, BoolText(_isHaptic));
  eng::Store::SetString(kSound, BoolText(_isSound));
  eng::Store::SetString(kReviewed, BoolText(_isReviewed));
  _isChanged = false;
  SaveStore();
}

void UserManager::OnSaveMyReward(const GiftRewardData& gift) {
  // The counters changed here are written here; a change made elsewhere before this call
  // stays pending so the next OnSave still writes it.
  const bool pendingBefore = _isChanged;

  const int n = _myRewardCnt + 1;
  SetMyRewardCnt(n);
  eng::Store::SetInt(kMyRewardCnt, n);
  eng::Store::SetString(eng::Format(kMyRewardEntry, n),
                        eng::Format("{0}-{1}-{2}", gift.Index(), gift.Type(), gift.Reward_Index()));
  if (gift.Type() == "Ball") {
    SetMyBallCnt(_myBallCnt + 1);
    eng::Store::SetInt(kMyBallCnt, _myBallCnt);
  } else if (gift.Type() == "Stick") {
    SetMyStickCnt(_myStickCnt + 1);
    eng::Store::SetInt(kMyStickCnt, _myStickCnt);
  }
  _myReward[RewardKey(gift)] = gift.Reward_Index();

  _isChanged = pendingBefore;
  SaveStore();
}

void UserManager::DeleteAll() {
  _pendingClear.reset();
  eng::Store::DeleteAll();
  SaveStore();
}

}  // namespace mf
