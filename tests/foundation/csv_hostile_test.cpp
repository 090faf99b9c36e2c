// CSV text written to hurt: a header of a hundred thousand fields, most of them repeats,
// and values of a hundred thousand letters. The table still loads, the first column of a
// name still wins, and each message is one line of readable length.
#include <gtest/gtest.h>

#include <string>

#include "foundation/csv.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::GCSVParser;
using CsvHostileTest = mf::test::EngineTest;

TEST_F(CsvHostileTest, HundredThousandHeaderFieldsWithRepeatsGiveOneShortLine) {
  std::string header = "id";
  for (int i = 0; i < 100000; ++i) header += ",f" + std::to_string(i % 1000);
  GCSVParser p;
  p.SetFile("Data/Wide");
  p.LoadString(header + "\n7,first,x\n");
  ASSERT_EQ(p.listData().size(), 1u);
  EXPECT_EQ(p.listData()[0].at("id"), "7");
  EXPECT_EQ(p.listData()[0].at("f0"), "first");  // the first column of a repeated name
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Data/Wide: header repeats the field \"f0\", \"f1\""), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find(" and 995 more"), std::string::npos) << logLines[0];
  EXPECT_LT(logLines[0].size(), 300u);
}

TEST_F(CsvHostileTest, HugeBadValueIsCutInItsMessage) {
  struct Table : GCSVParser {
    Table() {
      SetCallback([this](const Row& row) { (void)GetItem_Int(row, "count"); });
    }
  } t;
  t.SetFile("Data/Things");
  t.LoadString("count\n" + std::string(100000, 'x') + "\n");
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("\"count\" holds \"xxxx"), std::string::npos) << logLines[0].substr(0, 300);
  EXPECT_NE(logLines[0].find("(100000 characters)"), std::string::npos) << logLines[0].substr(0, 300);
  EXPECT_LT(logLines[0].size(), 300u);
}

}  // namespace
