// UserManager: every piece of player state that survives a restart (coins, level, skins,
// switches, rating state, gift meter, owned rewards). Values live in memory; OnLoad reads
// them from the persistent store once at start-up and OnSave writes them back on request.
// Setters store a differing value and mark the data dirty; none of them touches the store.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/gift_reward_data.h"
#include "foundation/singleton.h"

namespace mf {

class UserManager : public GSingletonMono<UserManager> {
 public:
  UserManager() = default;

  // A clear decided and not yet settled. It is kept in the store from the frame of the
  // decision on, so closing the game on the clear or gift screen loses nothing: the next
  // start pays it (Level + 1, the base coins, the gift points) if the player did not move on.
  struct PendingClear {
    int level = 0;            // the stored level that was cleared
    int coins = 0;            // the coins the clear pays without doubling (0 when it fills the meter)
    float giftPoint = 0.0f;   // the gift points the meter holds once the clear is paid
  };

  // Saves made while a group lives reach the disk as one transaction when the outermost
  // group ends, so a clear's coins, gift points, level and record go together or not at all.
  class SaveGroup {
   public:
    SaveGroup();
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;
  };

  // Dirty flag and loaded flag are plain settable flags.
  bool isChanged() const { return _isChanged; }
  void SetIsChanged(bool v) { _isChanged = v; }
  bool isLoaded() const { return _isLoaded; }
  void SetIsLoaded(bool v) { _isLoaded = v; }

  int Gold() const { return _gold; }
  void SetGold(int v);
  // Adds coins without wrapping: the sum stops at the 32-bit limit.
  void AddGold(int coins);
  int Level() const { return _level; }
  void SetLevel(int v);
  int Bowl() const { return _bowl; }
  void SetBowl(int v);
  bool AvailableHaptic() const { return _isHaptic; }
  void SetAvailableHaptic(bool v);
  bool IsSound() const { return _isSound; }
  void SetIsSound(bool v);
  bool IsReviewd() const { return _isReviewed; }
  void SetIsReviewd(bool v);
  int DayOfReview() const { return _dayOfReview; }
  void SetDayOfReview(int v);
  int CurGift() const { return _curGift; }
  void SetCurGift(int v);
  float MyGiftPoint() const { return _myGiftPoint; }
  void SetMyGiftPoint(float v);
  // Owned rewards: "{Index}-{Type}" -> Reward_Index.
  const std::map<std::string, int>& MyReward() const { return _myReward; }
  int MyRewardCnt() const { return _myRewardCnt; }
  void SetMyRewardCnt(int v);
  int MyBallCnt() const { return _myBallCnt; }
  void SetMyBallCnt(int v);
  int MyStickCnt() const { return _myStickCnt; }
  void SetMyStickCnt(int v);
  // The counts as the shop and the gift box use them: at most the gift table's rows of that
  // type. The stored counts stay as they are (a tester's value, a table that got shorter).
  int OwnedBallSkins() const;
  int OwnedStickSkins() const;
  int SelectedBall() const { return _selectBall; }
  void SetSelectedBall(int v);
  int SelectedStick() const { return _selectStick; }
  void SetSelectedStick(int v);

  // Reads every key (absent ones take their defaults), rebuilds MyReward, then clears
  // isChanged and sets isLoaded. Runs once per app run. A reward list that disagrees with
  // its counters or the current gift (a gift recorded twice, or recorded while the current
  // gift stayed on it) is repaired from the list and saved, with one line.
  void OnLoad();
  // Writes the settable state and flushes (hands it to the store's disk writer), only when
  // something changed; with nothing changed it only retries a save the disk refused before.
  void OnSave();
  // Records one reward obtained from a gift box and writes its keys at once.
  void OnSaveMyReward(const GiftRewardData& gift);
  // Erases every key of the store; the values in memory stay until the next OnLoad.
  void DeleteAll();

  // The clear waiting to be settled, if any.
  const std::optional<PendingClear>& pendingClear() const { return _pendingClear; }
  // Keeps the clear of the stored level the moment it is decided, and saves it at once.
  void OnKeepClear(int coins, float giftPoint);
  // The pending clear's gift was won: the clear leaves the meter at `giftPoint` (written with
  // the caller's next save).
  void OnKeepClearGiftPoint(float giftPoint);
  // The pending clear is over (paid by the screen that moved on, or given up): the record
  // goes with the caller's next save.
  void OnForgetClear();
  // First-time guides: whether the guide of a kind of piece ("pin", ...) has been done, and
  // recording one as done (written at once, so it never shows again).
  bool GuideDone(const std::string& kind) const;
  void OnGuideDone(const std::string& kind);

  // Before any load: makes `level` the stored level (a tester's jump from the command line)
  // and gives up a clear still waiting to be paid, in one save.
  static void StoreLevelJump(int level);

 private:
  struct RewardWalk;
  RewardWalk OnInitMyReward();
  void RepairRewards(const RewardWalk& walk);
  void ReadPendingClear();
  void ReadGuidesDone();
  void SettlePendingClear();
  template <class V>
  void Assign(V& field, const V& value);

  bool _isChanged = false;
  bool _isLoaded = false;
  int _gold = 0;
  int _level = 0;
  int _bowl = 0;
  bool _isHaptic = false;
  bool _isSound = false;
  bool _isReviewed = false;
  int _dayOfReview = 0;
  int _curGift = 0;
  float _myGiftPoint = 0.0f;
  std::map<std::string, int> _myReward;
  int _myRewardCnt = 0;
  int _myBallCnt = 0;
  int _myStickCnt = 0;
  int _giftIndex = 0;
  GiftRewardData _giftData;
  int _selectBall = 0;
  int _selectStick = 0;
  std::optional<PendingClear> _pendingClear;
  std::vector<std::string> _guidesDone;  // kinds, in the order their guides were done
};

}  // namespace mf
