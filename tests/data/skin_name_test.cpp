// Skin names: the screens call a skin by the name the name table gives it ("Candy"), and by
// its number ("Ball #3") where the table has no usable row, including when the table is
// missing or broken, which the log names in one line per fault.
#include <gtest/gtest.h>

#include <string>

#include "data/csv_manager.h"
#include "data/skin_name_csv.h"
#include "engine/resources/resources.h"
#include "tests/data/user_fixture.h"

namespace {

class SkinNameTest : public mf::test::UserStoreTest {
 protected:
  void UseAssets(const std::string& dir) {
    eng::Resources::SetAssetsDir(dir);
    eng::Resources::ClearCache();
  }
};

TEST_F(SkinNameTest, NamesComeFromTheTableAndUnnamedSkinsKeepTheirNumber) {
  UseAssets(mf::test::Fixtures("foundation"));  // Ball 1 Candy, Stick 1 Mint, Ball 2 Ocean
  mf::SkinNameCsv& names = mf::CsvManager::Inst()->SkinNames();
  EXPECT_EQ(names.NameOf("Ball", 1), "Candy");
  EXPECT_EQ(names.NameOf("Stick", 1), "Mint");
  EXPECT_EQ(names.NameOf("Ball", 2), "Ocean");
  EXPECT_EQ(names.NameOf("Stick", 2), "Stick #2") << "no row for it";
  EXPECT_EQ(names.NameOf("Ball", 0), "Ball #0");
  EXPECT_FALSE(LogHas("SkinNames"));
}

TEST_F(SkinNameTest, MissingTableGivesOneLineNamingItAndEverySkinKeepsItsNumber) {
  UseAssets(mf::test::Fixtures("audio"));  // holds no data tables
  mf::SkinNameCsv& names = mf::CsvManager::Inst()->SkinNames();
  EXPECT_EQ(names.NameOf("Ball", 1), "Ball #1");
  EXPECT_EQ(names.NameOf("Stick", 4), "Stick #4");
  EXPECT_EQ(mf::CsvManager::Inst()->SkinNames().NameOf("Ball", 2), "Ball #2");
  EXPECT_EQ(LogCount("Data/SkinNames: table resource not found"), 1) << "reported once, not per look-up";
}

TEST_F(SkinNameTest, BadRowsAreLeftOutWithOneLineEachAndTheRestAreRead) {
  UseAssets(mf::test::Fixtures("foundation"));
  mf::GCSVManager mgr;
  mf::SkinNameCsv names;
  mgr.Add(&names, "Data/SkinNamesBad");
  EXPECT_TRUE(mgr.Load(&names));
  EXPECT_EQ(names.listCount(), 2);
  EXPECT_EQ(names.NameOf("Ball", 1), "Candy");
  EXPECT_EQ(names.NameOf("Ball", 2), "Ball #2") << "its type is misspelt";
  EXPECT_EQ(names.NameOf("Stick", 1), "Stick #1") << "its name is empty";
  EXPECT_EQ(names.NameOf("Stick", 2), "Sunset");
  EXPECT_EQ(LogCount("Data/SkinNamesBad line 3: field \"type\" holds \"Bal\""), 1);
  EXPECT_EQ(LogCount("Data/SkinNamesBad line 4: field \"name\" is empty"), 1);
}

// The shipped table names every skin of the shop, each with a name of its own.
TEST_F(SkinNameTest, ShippedTableNamesEverySkin) {
  UseAssets(mf::test::DefaultAssets());
  mf::SkinNameCsv& names = mf::CsvManager::Inst()->SkinNames();
  for (const char* type : {"Ball", "Stick"})
    for (int i = 0; i <= 6; ++i) {
      const std::string name = names.NameOf(type, i);
      EXPECT_EQ(name.find('#'), std::string::npos) << type << " " << i << " has no name";
      for (int j = 0; j < i; ++j) EXPECT_NE(name, names.NameOf(type, j)) << type << " " << i;
    }
  EXPECT_FALSE(LogHas("SkinNames"));
}

}  // namespace
