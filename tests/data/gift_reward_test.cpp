// Gift rewards: the table read on demand, the current gift advancing through the table,
// and the rules the shipped table must keep.
#include <gtest/gtest.h>

#include "data/csv_manager.h"
#include "data/data_manager.h"
#include "data/gift_reward_csv.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/store/store.h"
#include "tests/data/user_fixture.h"

namespace {

using mf::DataManager;
using mf::GiftRewardManager;
using mf::UserManager;

class GiftRewardTest : public mf::test::UserStoreTest {
 protected:
  void SetUp() override {
    UserStoreTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("foundation"));  // three rows: Ball 1, Stick 1, Ball 2
    eng::Resources::ClearCache();
  }
};

TEST_F(GiftRewardTest, CountReadsTheTableOnDemand) {
  // No start-up loop has run: the first read creates CsvManager and loads the table.
  EXPECT_EQ(DataManager::Inst()->GiftRewardCount(), 3);
  mf::GCSVManager& loop = mf::CsvManager::Inst()->csvMgr();
  EXPECT_TRUE(loop.Load());   // the skin names, the one table not read yet
  EXPECT_FALSE(loop.Load());  // nothing left for the start-up loop
  const mf::GiftRewardData* row = DataManager::Inst()->GetGiftReward(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Type(), "Stick");
  EXPECT_EQ(DataManager::Inst()->GetGiftReward(3), nullptr);
  EXPECT_EQ(DataManager::Inst()->GetGiftReward(-1), nullptr);
}

TEST_F(GiftRewardTest, ThreeRowTableAdvancesToTheEndAndStops) {
  UserManager::Inst()->SetCurGift(0);
  GiftRewardManager* gifts = GiftRewardManager::Inst();
  EXPECT_EQ(gifts->gift(), nullptr);  // picked before its first frame, not at creation
  Frames(1);
  ASSERT_NE(gifts->gift(), nullptr);
  EXPECT_EQ(gifts->gift()->Index(), 0);
  EXPECT_TRUE(LogHas("current gift 0"));

  const int expectedRow[] = {1, 2, 2};
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    gifts->OnSetNextReward();
    EXPECT_EQ(UserManager::Inst()->CurGift(), step);
    EXPECT_EQ(eng::Store::GetInt("usr_curGift", -1), step);  // saved at once
    ASSERT_NE(gifts->gift(), nullptr);
    EXPECT_EQ(gifts->gift()->Index(), expectedRow[step - 1]);
    EXPECT_TRUE(LogHas(eng::Format("next gift {0}", step)));
  }

  int flushes = eng::Store::WrittenFlushes();
  size_t lines = logLines.size();
  gifts->OnSetNextReward();  // past the end: nothing moves, nothing is saved
  EXPECT_EQ(UserManager::Inst()->CurGift(), 3);
  EXPECT_EQ(gifts->gift()->Index(), 2);
  EXPECT_EQ(eng::Store::WrittenFlushes(), flushes);
  EXPECT_EQ(logLines.size(), lines);
}

TEST_F(GiftRewardTest, UnreadablePointReadsAsZeroWithOneLineNamingIt) {
  mf::GCSVManager mgr;
  mf::GiftRewardCsv table;
  mgr.Add(&table, "Data/GiftBadPoint");
  EXPECT_TRUE(mgr.Load(&table));
  ASSERT_EQ(table.listCount(), 1);
  EXPECT_FLOAT_EQ(table.Get(0)->GetPoint(), 0.0f);
  EXPECT_EQ(table.Get(0)->Type(), "Ball");
  EXPECT_EQ(LogCount("Data/GiftBadPoint line 2: field \"point\" holds \"lots\""), 1);
}

// The shipped table: rows alternate Ball and Stick, each row's index is its position, the
// k-th row of a type unlocks skin k (the game has skins 1..6 of each), every cost is above 0.
TEST_F(GiftRewardTest, ShippedTableKeepsTheValueRules) {
  eng::Resources::SetAssetsDir(mf::test::DefaultAssets());
  eng::Resources::ClearCache();
  int count = DataManager::Inst()->GiftRewardCount();
  ASSERT_GE(count, 12);
  int perType[2] = {0, 0};
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const mf::GiftRewardData* row = DataManager::Inst()->GetGiftReward(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Index(), i);
    EXPECT_EQ(row->Type(), i % 2 == 0 ? "Ball" : "Stick");
    int& seen = perType[row->Type() == "Ball" ? 0 : 1];
    EXPECT_EQ(row->Reward_Index(), ++seen);
    EXPECT_LE(row->Reward_Index(), 6);
    EXPECT_GT(row->GetPoint(), 0.0f);
    if (i > 0) {
      EXPECT_GE(row->GetPoint(), DataManager::Inst()->GetGiftReward(i - 1)->GetPoint());
    }
  }
  EXPECT_EQ(DataManager::Inst()->GetGiftReward(5)->ToString(),
            "<Color=#C8FE2E>[GiftReward]</Color> Index = 5, reward = Stick-3, GetPoint = 4");
  EXPECT_FALSE(LogHas("Data/Gift"));  // no complaints about the shipped table
}

}  // namespace
