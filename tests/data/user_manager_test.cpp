/*
 * Takes the player's stored state through load, change, save and restart, and checks both the
 * values in memory and the keys on disk. A typical test gets the manager from Loaded(), changes it
 * or plants keys in the store, calls Restart(), and then loads again or reads the keys directly.
 * Restart() ends the singletons, so a manager obtained before it must not be used after it. The
 * store's flush counter shows whether a call wrote at once or left its change for OnSave. Two
 * parameterised suites start from damaged stores: one expects a fallback for single unreadable or
 * unusable values, the other a saved repair of reward data that contradicts itself.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/gift_reward_data.h"
#include "data/user_manager.h"
#include "engine/store/store.h"
#include "tests/data/user_fixture.h"

namespace mf {
namespace {

using UserData = test::UserStoreTest;
namespace S = eng::Store;

// Builds a gift row by hand, so a reward can be recorded without looking it up in the table. Index
// and type form the reward's key and the skin number its value: Row(2, "Ball", 2) is recorded as
// "2-Ball" with 2. The point cost is the same for every row, since no check here looks at it.
GiftRewardData Row(int index, const std::string& type, int reward) {
  GiftRewardData g;
  g.SetIndex(index);
  g.SetType(type);
  g.SetReward_Index(reward);
  g.SetGetPoint(1);
  return g;
}

// Loads explicitly, because these tests run no frames that could do it. Call it again after each
// Restart(): the reference returned earlier points at a manager that is gone.
UserManager& Loaded() {
  UserManager* um = UserManager::Inst();
  um->OnLoad();
  return *um;
}

TEST_F(UserData, FreshStoreLoadsTheStartingValues) {
  UserManager& um = Loaded();
  EXPECT_EQ(um.Level(), 1);
  EXPECT_EQ(um.Gold(), 0);
  EXPECT_EQ(um.Bowl(), 0);
  EXPECT_TRUE(um.AvailableHaptic());
  EXPECT_TRUE(um.IsSound());
  EXPECT_FALSE(um.IsReviewd());
  EXPECT_EQ(um.DayOfReview(), 0);
  EXPECT_EQ(um.CurGift(), 0);
  EXPECT_EQ(um.MyGiftPoint(), 0.0f);
  EXPECT_EQ(um.MyRewardCnt(), 0);
  EXPECT_EQ(um.MyBallCnt(), 0);
  EXPECT_EQ(um.MyStickCnt(), 0);
  EXPECT_EQ(um.SelectedBall(), 0);
  EXPECT_EQ(um.SelectedStick(), 0);
  EXPECT_TRUE(um.MyReward().empty());
  // Taking the defaults for absent keys does not count as a change, so a first start has nothing
  // to save.
  EXPECT_FALSE(um.isChanged());
  EXPECT_TRUE(um.isLoaded());
  // Absent keys are normal and give no log line. The streamed front() is evaluated only when the
  // check fails, which is when the list has an element.
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(UserData, SavedValuesComeBackAfterRestartInTheirTextForms) {
  // Held as a pointer rather than a reference, so that it can be pointed at the new manager after
  // the restart.
  UserManager* um = &Loaded();
  um->SetGold(125);
  um->SetLevel(7);
  um->SetAvailableHaptic(false);
  um->SetIsReviewd(true);
  um->SetMyGiftPoint(2.5f);
  um->SetSelectedBall(2);
  um->OnSave();
  EXPECT_FALSE(um->isChanged());

  Restart();
  // Booleans are stored as the words "True" and "False". The sound setting was never touched above
  // and is stored all the same: once anything has changed, OnSave writes unchanged properties too.
  EXPECT_EQ(S::GetString("usr_haptic"), "False");
  EXPECT_EQ(S::GetString("usr_sound"), "True");
  EXPECT_EQ(S::GetString("usr_reviewed"), "True");
  EXPECT_EQ(S::GetFloat("usr_GiftPoint"), 2.5f);
  um = &Loaded();
  EXPECT_EQ(um->Gold(), 125);
  EXPECT_EQ(um->Level(), 7);
  EXPECT_FALSE(um->AvailableHaptic());
  EXPECT_TRUE(um->IsReviewd());
  EXPECT_EQ(um->SelectedBall(), 2);
}

// Setters compare with the current value first, and OnSave does nothing while no change is
// pending. Without both, every save would cost a disk write even if nothing had moved.
TEST_F(UserData, SettingTheCurrentValueSavesNothing) {
  UserManager& um = Loaded();
  um.SetLevel(um.Level());
  um.SetAvailableHaptic(um.AvailableHaptic());
  um.SetMyGiftPoint(um.MyGiftPoint());
  EXPECT_FALSE(um.isChanged());
  const int flushes = S::WrittenFlushes();
  um.OnSave();
  EXPECT_EQ(S::WrittenFlushes(), flushes);
  // The default level was never written, so the key is still absent although Level() returns 1.
  EXPECT_FALSE(S::HasKey("usr_level"));

  um.SetLevel(2);
  EXPECT_TRUE(um.isChanged());
  um.OnSave();
  EXPECT_EQ(S::WrittenFlushes(), flushes + 1);
}

// A won reward does not wait for OnSave: entry, reward count and type count go out together in one
// flush. The two earlier rewards make the new one the third, so its entry number and the ball
// count can be told apart.
TEST_F(UserData, BallRewardWithTwoOwnedIsWrittenAtOnce) {
  UserManager* um = &Loaded();
  um->OnSaveMyReward(Row(0, "Ball", 1));
  um->OnSaveMyReward(Row(1, "Stick", 1));
  ASSERT_EQ(um->MyRewardCnt(), 2);
  const int ballsBefore = um->MyBallCnt();
  const int flushes = S::WrittenFlushes();

  um->OnSaveMyReward(Row(2, "Ball", 2));
  EXPECT_EQ(S::WrittenFlushes(), flushes + 1);
  // The reward was written directly, so it leaves no pending change behind.
  EXPECT_FALSE(um->isChanged());
  EXPECT_EQ(um->MyReward().at("2-Ball"), 2);

  Restart();  // what reached the disk
  EXPECT_EQ(S::GetInt("usr_myRewardCnt"), 3);
  // Entries are numbered from 1 and hold row index, type and skin, joined by hyphens. The third
  // reward, row 2 with ball skin 2, becomes "2-Ball-2" under number 3.
  EXPECT_EQ(S::GetString("usr_myReward_3"), "2-Ball-2");
  EXPECT_EQ(S::GetInt("usr_myBallCnt"), ballsBefore + 1);
  EXPECT_EQ(S::GetInt("usr_myStickCnt"), 1);
  EXPECT_FALSE(S::HasKey("usr_gold"));  // the other properties are OnSave's
}

// Writing a reward must leave the pending flag alone. If it cleared the flag, the OnSave below
// would find nothing to do and the 0.5 points would be lost at the restart.
TEST_F(UserData, RewardKeepsAnEarlierPendingChangeForTheNextSave) {
  UserManager* um = &Loaded();
  um->SetMyGiftPoint(0.5f);
  um->OnSaveMyReward(Row(0, "Ball", 1));
  EXPECT_TRUE(um->isChanged());
  um->OnSave();
  Restart();
  EXPECT_EQ(S::GetFloat("usr_GiftPoint"), 0.5f);
}

TEST_F(UserData, RestartRebuildsOwnedRewardsFromTableRows) {
  // Entries name a table position; type and skin come from the row there.
  S::SetInt("usr_myRewardCnt", 3);
  // This entry agrees with its row; the next two do not. Row 3 of the table is Stick 2, so
  // "3-Ball-9" loads as "3-Stick" with 2. " 1 -x" shows that spaces around the row number are
  // accepted and that the rest of the text is not needed: row 1 supplies Stick 1.
  S::SetString("usr_myReward_1", "0-Ball-1");
  S::SetString("usr_myReward_2", "3-Ball-9");
  S::SetString("usr_myReward_3", " 1 -x");
  S::SetInt("usr_curGift", 4);  // past every reward, as the game leaves it
  S::Save();
  Restart();
  UserManager& um = Loaded();
  std::map<std::string, int> expected{{"0-Ball", 1}, {"3-Stick", 2}, {"1-Stick", 1}};
  EXPECT_EQ(um.MyReward(), expected);
  EXPECT_EQ(um.MyRewardCnt(), 3);
  // The ball and stick counts were never stored, and that alone gives no complaint.
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// The row index in the key keeps two balls apart: "0-Ball" and "2-Ball" are separate entries. With
// the type alone as key, the second ball would replace the first and the map would come back with
// two entries instead of three.
TEST_F(UserData, SavedRewardsRestoreOneKeyPerEntry) {
  UserManager* um = &Loaded();
  for (auto& row : {Row(0, "Ball", 1), Row(1, "Stick", 1), Row(2, "Ball", 2)}) um->OnSaveMyReward(row);
  const std::map<std::string, int> before = um->MyReward();
  Restart();
  um = &Loaded();
  EXPECT_EQ(um->MyReward(), before);
  EXPECT_EQ(um->MyReward().size(), 3u);
  EXPECT_EQ(um->MyBallCnt(), 2);
  EXPECT_EQ(um->MyStickCnt(), 1);
}

// The map holds distinct keys while the counter goes up with each call, so the two differ after a
// repeat: one key, a count of 2. The repair cases further down show a later load bringing them
// together again.
TEST_F(UserData, RecordingTheSameRewardTwiceKeepsOneKey) {
  UserManager& um = Loaded();
  um.OnSaveMyReward(Row(0, "Ball", 1));
  um.OnSaveMyReward(Row(0, "Ball", 1));
  EXPECT_EQ(um.MyReward().size(), 1u);
  EXPECT_EQ(um.MyRewardCnt(), 2);
}

// The reward counters reach the store only through OnSaveMyReward. The 5 and the 9 set here change
// memory alone, so the store still has the single reward's 1 and 1 after OnSave has written the
// gold.
TEST_F(UserData, CountersChangedThroughPropertiesStayOutOfTheStore) {
  UserManager* um = &Loaded();
  um->OnSaveMyReward(Row(0, "Ball", 1));
  um->SetMyBallCnt(5);
  um->SetMyRewardCnt(9);
  um->SetGold(1);  // a real change, so OnSave writes
  um->OnSave();
  Restart();
  EXPECT_EQ(S::GetInt("usr_myBallCnt"), 1);
  EXPECT_EQ(S::GetInt("usr_myRewardCnt"), 1);
  EXPECT_EQ(S::GetInt("usr_gold"), 1);
}

// Fills both groups of keys first, those OnSave writes and those OnSaveMyReward writes, so an
// erase that missed one of them would show after the restart.
TEST_F(UserData, DeleteAllThenLoadGivesTheFreshValues) {
  UserManager* um = &Loaded();
  um->SetGold(40);
  um->SetLevel(9);
  um->SetIsSound(false);
  um->OnSave();
  um->OnSaveMyReward(Row(1, "Stick", 1));
  um->DeleteAll();
  EXPECT_EQ(um->Gold(), 40);  // memory keeps its values until the next load

  Restart();  // the erase reached the disk
  um = &Loaded();
  EXPECT_EQ(um->Gold(), 0);
  EXPECT_EQ(um->Level(), 1);
  EXPECT_TRUE(um->IsSound());
  EXPECT_EQ(um->MyRewardCnt(), 0);
  EXPECT_EQ(um->MyStickCnt(), 0);
  EXPECT_TRUE(um->MyReward().empty());
}

TEST_F(UserData, AGuideDoneIsWrittenAtOnceAndStaysDoneAfterARestart) {
  UserManager* um = &Loaded();
  EXPECT_FALSE(um->GuideDone("pin")) << "a fresh store has every guide to show";
  um->SetGold(5);  // a change waiting for the next save stays waiting
  um->OnGuideDone("pin");
  um->OnGuideDone("multiply");
  um->OnGuideDone("pin");  // done once is enough
  EXPECT_TRUE(um->GuideDone("pin"));
  EXPECT_FALSE(um->GuideDone("minus"));
  EXPECT_TRUE(um->isChanged()) << "the guide's key is written on its own";

  Restart();
  // The finished guides share one key, joined by commas in the order they were first done. The
  // second "pin" adds nothing.
  EXPECT_EQ(S::GetString("usr_guidesDone"), "pin,multiply");
  // The gold was set but never saved. Its absence shows that writing the guide did not carry other
  // pending changes to disk.
  EXPECT_FALSE(S::HasKey("usr_gold"));
  um = &Loaded();
  EXPECT_TRUE(um->GuideDone("pin"));
  EXPECT_TRUE(um->GuideDone("multiply"));
  EXPECT_FALSE(um->GuideDone("minus"));
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// MyBallCnt is the raw count and OwnedBallSkins the same count limited to the table's rows. The
// limit must not be applied while loading: the next won ball would then be stored as 3 rather than
// 9 + 1 = 10, and the higher count would be lost for good.
TEST_F(UserData, SkinCountsAboveTheTableAreKeptAndLimitedOnlyWhereUsed) {
  // The fixture's table has two ball rows and two stick rows: a tester's count, or one won
  // under a longer table, is above them.
  S::SetInt("usr_myBallCnt", 9);   // as the cheat panel writes it
  S::SetInt("usr_myStickCnt", 3);
  S::Save();
  Restart();
  UserManager* um = &Loaded();
  EXPECT_TRUE(logLines.empty()) << logLines.front();
  EXPECT_EQ(um->MyBallCnt(), 9);
  EXPECT_EQ(um->MyStickCnt(), 3);
  EXPECT_EQ(um->OwnedBallSkins(), 2) << "the shop sees at most the table's rows";
  EXPECT_EQ(um->OwnedStickSkins(), 2);

  // Other saves and a won gift leave the count where it was, or one higher.
  um->SetGold(5);
  um->OnSave();
  um->OnSaveMyReward(Row(0, "Ball", 1));
  Restart();
  um = &Loaded();
  EXPECT_EQ(S::GetInt("usr_myBallCnt", -1), 10);
  EXPECT_EQ(S::GetInt("usr_myStickCnt", -1), 3);
  EXPECT_EQ(um->MyBallCnt(), 10);
  EXPECT_EQ(um->OwnedBallSkins(), 2);
}

// 2147483640 + 12 is 5 more than an int can hold, so the sum has to be limited before it is
// stored. The second call starts exactly at the limit, where even one more coin must change
// nothing.
TEST_F(UserData, CoinsStopAtTheLimitInsteadOfWrapping) {
  UserManager& um = Loaded();
  um.SetGold(2147483640);
  um.AddGold(12);
  EXPECT_EQ(um.Gold(), INT_MAX);
  um.AddGold(1);
  EXPECT_EQ(um.Gold(), INT_MAX);
}

// Two OnSave calls and one reward would flush three times on their own. Inside a SaveGroup the
// writes are held back, and the end of the group hands them over as a single flush.
TEST_F(UserData, SavesInAGroupReachTheDiskAsOneWrite) {
  UserManager& um = Loaded();
  const int before = S::WrittenFlushes();
  {
    // The group lasts as long as this object, so it needs a name: an unnamed temporary would end
    // on this very line and group nothing.
    UserManager::SaveGroup together;
    um.SetGold(12);
    um.OnSave();
    um.SetLevel(4);
    um.OnSave();
    um.OnSaveMyReward(Row(0, "Ball", 1));
    EXPECT_EQ(S::WrittenFlushes(), before) << "nothing is handed over inside the group";
  }
  EXPECT_EQ(S::WrittenFlushes(), before + 1);
  Restart();
  UserManager& again = Loaded();
  EXPECT_EQ(again.Gold(), 12);
  EXPECT_EQ(again.Level(), 4);
  EXPECT_EQ(again.MyBallCnt(), 1);
}

// A start that finds a clear nobody moved on from pays it once, as its screen would without
// doubling; a record of another level pays nothing. Either way the record goes.
TEST_F(UserData, AStartSettlesAPendingClearOnce) {
  // Gold and level are the stored state; recordLevel, coins and giftPoint make up the pending
  // clear. The wanted values hold for both starts, while the warning lines are expected on the
  // first one only.
  struct Case {
    const char* name;
    int gold, level, recordLevel, coins;
    float giftPoint;
    int wantGold, wantLevel;
    float wantGiftPoint;
    int lines;  // warning lines expected
  };
  // In the first case the record's level 3 equals the stored level, so gold becomes 5 + 12 = 17,
  // the level 4, and the meter takes the record's 1.0. With stored level 6 and record 3, gold,
  // level and the 0.5 meter all stay. Negative coins pay nothing and give a warning, but the level
  // still moves on.
  const Case cases[] = {
      {"the stored level", 5, 3, 3, 12, 1.0f, 17, 4, 1.0f, 0},
      {"near the coin limit", 2147483640, 3, 3, 12, 2.0f, INT_MAX, 4, 2.0f, 0},
      {"a filling clear pays no coins", 7, 2, 2, 0, 2.0f, 7, 3, 2.0f, 0},
      {"another level", 5, 6, 3, 12, 1.0f, 5, 6, 0.5f, 0},
      {"negative coins", 5, 3, 3, -40, 1.0f, 5, 4, 1.0f, 1},
  };
  for (const Case& c : cases) {
    // All cases share one test and so one store; without this, keys of the previous case would
    // leak into the next.
    S::DeleteAll();
    S::SetInt("usr_gold", c.gold);
    S::SetInt("usr_level", c.level);
    // Differs from every record's points, so the final meter tells whether the record was applied.
    S::SetFloat("usr_GiftPoint", 0.5f);
    S::SetInt("usr_clearLevel", c.recordLevel);
    S::SetInt("usr_clearCoin", c.coins);
    S::SetFloat("usr_clearGiftPoint", c.giftPoint);
    S::Save();
    // The second start must change nothing. A record left behind after the first would be handled
    // again, and its warning repeated.
    for (int start = 1; start <= 2; ++start) {
      Restart();
      // Keeps the warning count below to this start's own load.
      logLines.clear();
      UserManager& um = Loaded();
      EXPECT_EQ(um.Gold(), c.wantGold) << c.name << ", start " << start;
      EXPECT_EQ(um.Level(), c.wantLevel) << c.name << ", start " << start;
      EXPECT_FLOAT_EQ(um.MyGiftPoint(), c.wantGiftPoint) << c.name << ", start " << start;
      EXPECT_FALSE(um.pendingClear()) << c.name;
      EXPECT_FALSE(um.isChanged()) << c.name << ": the settling is saved at once";
      // The three keys make up one record, so any one left over is a failure.
      EXPECT_FALSE(S::HasKey("usr_clearLevel") || S::HasKey("usr_clearCoin") || S::HasKey("usr_clearGiftPoint"))
          << c.name;
      int warnings = 0;
      for (const std::string& l : logLines) warnings += l.find("usr_clear") != std::string::npos;
      EXPECT_EQ(warnings, start == 1 ? c.lines : 0) << c.name;
    }
  }
}

// Unreadable stored values: the key takes its default or the entry is skipped, one log line
// names the key, and loading still finishes.
struct MendCase {
  const char* name;
  // Plants the case's keys in the open store; the test then saves and restarts, so the load reads
  // them back from disk.
  std::function<void()> store;
  const char* loggedKey;  // "" = no line expected
  // Runs on the loaded manager after the common checks, and looks only at what this case is about.
  std::function<void(const UserManager&)> check;
};

// Test names and failure messages show the case's name, never its bytes.
void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

// Adds the case parameter to the fixture the plain tests use. A new fixture is set up for each
// case, so the cases need no clearing between them.
class UserDataMend : public test::UserStoreTest, public ::testing::WithParamInterface<MendCase> {};

TEST_P(UserDataMend, LoadCopesAndNamesTheKey) {
  const MendCase& c = GetParam();
  c.store();
  S::Save();
  Restart();
  UserManager& um = Loaded();
  EXPECT_TRUE(um.isLoaded());
  // Replacing a bad value with its default does not mark the data as changed.
  EXPECT_FALSE(um.isChanged());
  if (*c.loggedKey) {
    // Both checks are needed: the first wants one line that names the key, the second allows no
    // other line beside it.
    EXPECT_EQ(LogCount(c.loggedKey), 1) << c.name;
    EXPECT_EQ(logLines.size(), 1u) << c.name;
    // A stored text is echoed on one readable line, whatever it holds.
    for (const std::string& l : logLines) {
      // Matters for the cases that store a line break or several megabytes of text: the log must
      // neither gain a forged second line nor copy the whole value.
      EXPECT_EQ(l.find('\n'), std::string::npos) << l.substr(0, 200);
      EXPECT_LT(l.size(), 300u) << l.substr(0, 200);
    }
  } else {
    EXPECT_TRUE(logLines.empty()) << logLines.front();
  }
  c.check(um);
}

// Count and entries are given separately, so a case can make them disagree, such as a count of 2
// with only entry 1 present. Entry numbers start at 1.
void Rewards(int count, std::vector<std::pair<int, std::string>> entries) {
  S::SetInt("usr_myRewardCnt", count);
  for (auto& [n, text] : entries) S::SetString("usr_myReward_" + std::to_string(n), text);
}

INSTANTIATE_TEST_SUITE_P(
    UserData, UserDataMend,
    ::testing::Values(MendCase{"haptic_yes", [] { S::SetString("usr_haptic", "yes"); }, "usr_haptic",
                               [](const UserManager& u) { EXPECT_TRUE(u.AvailableHaptic()); }},
                      MendCase{"haptic_forging_a_second_line", [] { S::SetString("usr_haptic", "yes\nerror: forged"); },
                               "usr_haptic", [](const UserManager& u) { EXPECT_TRUE(u.AvailableHaptic()); }},
                      MendCase{"haptic_ten_megabytes", [] { S::SetString("usr_haptic", std::string(10 << 20, 'y')); },
                               "usr_haptic", [](const UserManager& u) { EXPECT_TRUE(u.AvailableHaptic()); }},
                      MendCase{"reward_five_megabytes",
                               [] {
                                 Rewards(1, {{1, std::string(5 << 20, 'x')}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      MendCase{"sound_empty", [] { S::SetString("usr_sound", ""); }, "usr_sound",
                               [](const UserManager& u) { EXPECT_TRUE(u.IsSound()); }},
                      MendCase{"reviewed_number", [] { S::SetString("usr_reviewed", "1"); }, "usr_reviewed",
                               [](const UserManager& u) { EXPECT_FALSE(u.IsReviewd()); }},
                      MendCase{"bools_any_case_and_spaces",
                               [] {
                                 // Case and surrounding blanks are ignored. The defaults are
                                 // haptic on and reviewed off, so both expected results are the
                                 // opposite of a fallback.
                                 S::SetString("usr_haptic", " fALSE\t");
                                 S::SetString("usr_reviewed", "tRuE ");
                               },
                               "",
                               [](const UserManager& u) {
                                 EXPECT_FALSE(u.AvailableHaptic());
                                 EXPECT_TRUE(u.IsReviewd());
                               }},
                      MendCase{"gold_stored_as_text", [] { S::SetString("usr_gold", "12"); }, "usr_gold",
                               [](const UserManager& u) { EXPECT_EQ(u.Gold(), 0); }},
                      MendCase{"entry_missing",
                               [] {
                                 Rewards(2, {{1, "0-Ball-1"}});
                                 // Keeps the current gift past row 0. Left at 0, it would be a
                                 // gift already recorded, which calls for the repair and its own
                                 // log line, and this case allows just one.
                                 S::SetInt("usr_curGift", 2);
                               },
                               "usr_myReward_2", [](const UserManager& u) { EXPECT_EQ(u.MyReward().size(), 1u); }},
                      MendCase{"entry_not_a_number",
                               [] {
                                 Rewards(1, {{1, "x-Ball-1"}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      MendCase{"entry_empty",
                               [] {
                                 Rewards(1, {{1, ""}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      MendCase{"entry_negative_sign_split",
                               [] {
                                 // The minus sign is also the separator, so nothing stands before
                                 // the first one and no row number can be read.
                                 Rewards(1, {{1, "-1-Ball-1"}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      MendCase{"entry_outside_table",
                               [] {
                                 // The table's rows are 0 to 3, which makes 4 the first index
                                 // outside it.
                                 Rewards(1, {{1, "4-Ball-3"}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      MendCase{"entry_overflows",
                               [] {
                                 // Larger than an int can hold; it must be refused, not wrapped
                                 // round to some row that exists.
                                 Rewards(1, {{1, "99999999999-Ball-3"}});
                               },
                               "usr_myReward_1", [](const UserManager& u) { EXPECT_TRUE(u.MyReward().empty()); }},
                      // A repeat counts once (the repair's line names it); the whole repair is below.
                      MendCase{"entry_repeats_a_key",
                               [] {
                                 // "+2" also reads as row 2, so the second entry repeats the first
                                 // although the texts differ. Repeats are therefore found by row,
                                 // not by comparing strings; two distinct gifts remain and the
                                 // count drops from 3 to 2.
                                 Rewards(3, {{1, "2-Ball-2"}, {2, "+2-Ball-2"}, {3, "0-Ball-1"}});
                                 S::SetInt("usr_curGift", 3);
                               },
                               "usr_myReward_2",
                               [](const UserManager& u) {
                                 EXPECT_EQ(u.MyReward(), (std::map<std::string, int>{{"2-Ball", 2}, {"0-Ball", 1}}));
                                 EXPECT_EQ(u.MyRewardCnt(), 2);
                               }},
                      // Values that read but that the game cannot use (the fixture's gift table has four
                      // rows, two of each type, and ball templates 1 and 2).
                      MendCase{"level_zero", [] { S::SetInt("usr_level", 0); }, "usr_level",
                               [](const UserManager& u) { EXPECT_EQ(u.Level(), 1); }},
                      MendCase{"level_negative", [] { S::SetInt("usr_level", -5); }, "usr_level",
                               [](const UserManager& u) { EXPECT_EQ(u.Level(), 1); }},
                      MendCase{"ball_skin_without_template", [] { S::SetInt("usr_SelectBall", 99999); },
                               "usr_SelectBall", [](const UserManager& u) { EXPECT_EQ(u.SelectedBall(), 0); }},
                      MendCase{"ball_skin_negative", [] { S::SetInt("usr_SelectBall", -1); }, "usr_SelectBall",
                               [](const UserManager& u) { EXPECT_EQ(u.SelectedBall(), 0); }},
                      MendCase{"ball_skin_with_template", [] { S::SetInt("usr_SelectBall", 2); }, "",
                               [](const UserManager& u) { EXPECT_EQ(u.SelectedBall(), 2); }},
                      MendCase{"stick_skin_not_in_table", [] { S::SetInt("usr_SelectStick", 99999); },
                               "usr_SelectStick", [](const UserManager& u) { EXPECT_EQ(u.SelectedStick(), 0); }},
                      MendCase{"stick_skin_in_table", [] { S::SetInt("usr_SelectStick", 2); }, "",
                               [](const UserManager& u) { EXPECT_EQ(u.SelectedStick(), 2); }},
                      MendCase{"bowl_without_template", [] { S::SetInt("usr_bowl", 7); }, "usr_bowl",
                               [](const UserManager& u) { EXPECT_EQ(u.Bowl(), 0); }},
                      MendCase{"gift_negative", [] { S::SetInt("usr_curGift", -1); }, "usr_curGift",
                               [](const UserManager& u) { EXPECT_EQ(u.CurGift(), 0); }},
                      MendCase{"gift_past_the_table", [] { S::SetInt("usr_curGift", 99999); }, "usr_curGift",
                               [](const UserManager& u) { EXPECT_EQ(u.CurGift(), 0); }},
                      MendCase{"gift_all_handed_out", [] { S::SetInt("usr_curGift", 4); }, "",
                               [](const UserManager& u) { EXPECT_EQ(u.CurGift(), 4); }},
                      MendCase{"gift_point_infinite", [] { S::SetFloat("usr_GiftPoint", INFINITY); }, "usr_GiftPoint",
                               [](const UserManager& u) { EXPECT_EQ(u.MyGiftPoint(), 0.0f); }},
                      MendCase{"gift_point_negative", [] { S::SetFloat("usr_GiftPoint", -1.5f); }, "usr_GiftPoint",
                               [](const UserManager& u) { EXPECT_EQ(u.MyGiftPoint(), 0.0f); }},
                      // A huge count is kept but not walked beyond the table: no line, no wait.
                      MendCase{"reward_count_huge",
                               [] {
                                 Rewards(2000000000, {{1, "0-Ball-1"}, {2, "1-Stick-1"}, {3, "2-Ball-2"}, {4, "3-Stick-2"}});
                                 S::SetInt("usr_curGift", 4);
                               },
                               "",
                               [](const UserManager& u) {
                                 EXPECT_EQ(u.MyRewardCnt(), 2000000000);
                                 EXPECT_EQ(u.MyReward().size(), 4u);
                               }},
                      MendCase{"reward_count_negative", [] { Rewards(-3, {}); }, "usr_myRewardCnt",
                               [](const UserManager& u) { EXPECT_EQ(u.MyRewardCnt(), 0); }},
                      MendCase{"gold_negative", [] { S::SetInt("usr_gold", -5); }, "usr_gold",
                               [](const UserManager& u) { EXPECT_EQ(u.Gold(), 0); }},
                      MendCase{"gold_at_the_limit", [] { S::SetInt("usr_gold", INT_MAX); }, "",
                               [](const UserManager& u) { EXPECT_EQ(u.Gold(), INT_MAX); }},
                      MendCase{"stick_count_negative", [] { S::SetInt("usr_myStickCnt", -1); }, "usr_myStickCnt",
                               [](const UserManager& u) { EXPECT_EQ(u.MyStickCnt(), 0); }}),
    [](const ::testing::TestParamInfo<MendCase>& i) { return std::string(i.param.name); });

// Stores a game killed between recording a gift and moving the meter on leaves behind, and
// what playing on from them left: the gift recorded while it stayed the current one, then won
// again and counted twice. A start repairs them from the reward list, with one line, and
// saves the repair. (The fixture's table: 0 Ball 1, 1 Stick 1, 2 Ball 2, 3 Stick 2.)
struct RewardState {
  std::vector<std::string> entries;  // usr_myReward_1, _2, ...
  // The two type counts, and the table row of the gift being filled. A curGift of 4 lies one past
  // the last row: all gifts are won.
  int balls, sticks, curGift;
  // The points gathered towards curGift; they are spent when a repair moves curGift on.
  float giftPoint;
};
struct RepairCase {
  const char* name;
  // The test writes the first to the store and expects the second after loading. The number of
  // entries also serves as the reward count on both sides.
  RewardState stored, want;
};

// Must stay in the same namespace as RepairCase, because gtest finds it through the type of its
// argument.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class UserDataRepair : public test::UserStoreTest, public ::testing::WithParamInterface<RepairCase> {
 protected:
  // Every piece of the reward state, in memory and on disk.
  void ExpectRepaired(const UserManager& um, const RepairCase& c) {
    const RewardState& w = c.want;
    const int count = static_cast<int>(w.entries.size());
    EXPECT_EQ(um.MyRewardCnt(), count);
    EXPECT_EQ(um.MyBallCnt(), w.balls);
    EXPECT_EQ(um.MyStickCnt(), w.sticks);
    EXPECT_EQ(um.CurGift(), w.curGift);
    EXPECT_EQ(um.MyGiftPoint(), w.giftPoint);
    // The wanted entries are all distinct, so the map must have exactly as many keys as the list
    // has entries.
    EXPECT_EQ(um.MyReward().size(), w.entries.size());
    // The -1 fallback tells a key that is missing from one that holds 0.
    EXPECT_EQ(S::GetInt("usr_myRewardCnt", -1), count);
    EXPECT_EQ(S::GetInt("usr_myBallCnt", -1), w.balls);
    EXPECT_EQ(S::GetInt("usr_myStickCnt", -1), w.sticks);
    EXPECT_EQ(S::GetInt("usr_curGift", -1), w.curGift);
    // The surviving entries must be numbered from 1 without gaps, in their old order.
    for (int n = 1; n <= count; ++n) EXPECT_EQ(S::GetString("usr_myReward_" + std::to_string(n)), w.entries[n - 1]);
    // Covers the numbers the shorter list no longer uses. With six entries stored and four wanted,
    // 5 and 6 must be gone.
    for (int n = count + 1; n <= static_cast<int>(c.stored.entries.size()); ++n)
      EXPECT_FALSE(S::HasKey("usr_myReward_" + std::to_string(n))) << "a repeat left at " << n;
  }
};

// A repair drops repeated entries, takes each repeat off its type's count, and moves curGift past
// a gift that is already recorded, emptying the meter. The state is checked twice, because a
// repair made only in memory would pass the first start and be needed again on the second.
TEST_P(UserDataRepair, AStartRepairsTheRewardsFromTheListOnce) {
  const RepairCase& c = GetParam();
  const RewardState& s = c.stored;
  S::SetInt("usr_myRewardCnt", static_cast<int>(s.entries.size()));
  for (size_t i = 0; i < s.entries.size(); ++i) S::SetString("usr_myReward_" + std::to_string(i + 1), s.entries[i]);
  S::SetInt("usr_myBallCnt", s.balls);
  S::SetInt("usr_myStickCnt", s.sticks);
  S::SetInt("usr_curGift", s.curGift);
  S::SetFloat("usr_GiftPoint", s.giftPoint);
  S::Save();
  Restart();
  UserManager* um = &Loaded();
  EXPECT_EQ(LogCount("disagree"), 1);
  EXPECT_EQ(logLines.size(), 1u) << (logLines.empty() ? "" : logLines.back());
  EXPECT_FALSE(um->isChanged());
  ExpectRepaired(*um, c);

  Restart();  // the repair was saved: the next start finds nothing to say
  logLines.clear();
  um = &Loaded();
  EXPECT_TRUE(logLines.empty()) << logLines.front();
  ExpectRepaired(*um, c);
}

// Counts are lowered by the repeats, not recounted from the list: the tester's 9 balls with one
// repeat become 8, not 1. In "twice_and_still_current" both faults meet: 2 balls become 1, and
// since row 0 is recorded and still current, curGift goes to 1 and the meter from 1.0 to 0.
INSTANTIATE_TEST_SUITE_P(
    UserData, UserDataRepair,
    ::testing::Values(
        // Killed between the two saves: the stick counted, the meter still on it as its box found it.
        RepairCase{"gift_counted_next_gift_not",
                   {{"0-Ball-1", "1-Stick-1"}, 1, 1, 1, 2.0f},
                   {{"0-Ball-1", "1-Stick-1"}, 1, 1, 2, 0.0f}},
        // ... and the same stick won again after the start.
        RepairCase{"same_gift_won_twice",
                   {{"0-Ball-1", "1-Stick-1", "1-Stick-1"}, 1, 2, 2, 0.0f},
                   {{"0-Ball-1", "1-Stick-1"}, 1, 1, 2, 0.0f}},
        // Killed again before the next gift moved on: both at once.
        RepairCase{"twice_and_still_current", {{"0-Ball-1", "0-Ball-1"}, 2, 0, 0, 1.0f}, {{"0-Ball-1"}, 1, 0, 1, 0.0f}},
        // The whole table with two repeats: six entries for four gifts, the counts above the
        // table, the last stick's entry beyond the table's row count.
        RepairCase{"whole_table_with_repeats",
                   {{"0-Ball-1", "0-Ball-1", "1-Stick-1", "2-Ball-2", "2-Ball-2", "3-Stick-2"}, 4, 2, 4, 0.0f},
                   {{"0-Ball-1", "1-Stick-1", "2-Ball-2", "3-Stick-2"}, 2, 2, 4, 0.0f}},
        // A tester's count above the list keeps what the repeat did not add.
        RepairCase{
            "tester_count_and_a_repeat", {{"0-Ball-1", "0-Ball-1"}, 9, 0, 1, 0.0f}, {{"0-Ball-1"}, 8, 0, 1, 0.0f}}),
    [](const ::testing::TestParamInfo<RepairCase>& i) { return std::string(i.param.name); });

TEST_F(UserData, ARepairedGiftEmptiesTheKeptClearsMeterToo) {
  // Killed with a clear kept and the gift it filled recorded, the meter not moved on.
  S::SetInt("usr_level", 5);
  // The same level as the stored one, so this clear is due and raises the level to 6.
  S::SetInt("usr_clearLevel", 5);
  S::SetInt("usr_clearCoin", 0);
  // A pending clear normally sets the meter to its own points. Here they belong to the gift in row
  // 0, already recorded and still current because usr_curGift is absent, so settling the clear
  // must not put the 2.0 back after the repair.
  S::SetFloat("usr_clearGiftPoint", 2.0f);
  S::SetInt("usr_myRewardCnt", 1);
  S::SetString("usr_myReward_1", "0-Ball-1");
  S::SetInt("usr_myBallCnt", 1);
  S::Save();
  Restart();
  UserManager& um = Loaded();
  EXPECT_EQ(LogCount("disagree"), 1);
  EXPECT_EQ(um.Level(), 6) << "the clear is paid";
  EXPECT_EQ(um.CurGift(), 1);
  EXPECT_EQ(um.MyGiftPoint(), 0.0f) << "the won gift's points are spent";
  Restart();
  EXPECT_EQ(S::GetInt("usr_curGift", -1), 1);
  // Read straight from the store without loading again, so this is what the previous start saved.
  // The fallback of -1 keeps a missing key from passing as an empty meter.
  EXPECT_EQ(S::GetFloat("usr_GiftPoint", -1.0f), 0.0f);
  EXPECT_EQ(S::GetInt("usr_level", -1), 6);
  EXPECT_FALSE(S::HasKey("usr_clearLevel"));
}

}  // namespace
}  // namespace mf
