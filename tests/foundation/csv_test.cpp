// CSV tables: the text grammar, the lenient number conversions, the repeated-header mend
// and the incremental load list.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/resources/resources.h"
#include "foundation/csv.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::GCSVManager;
using mf::GCSVParser;
using mf::GValueParse;
using Rows = std::vector<std::map<std::string, std::string>>;

// Feeds table texts to the parser and compares the rows, values and log lines that come out. The
// grammar cases go through this helper, which sets no handler, so the rows stay in listData, and
// copies each one into an ordered map for comparison with the expected table. The conversion tests
// call GValueParse directly, and the getter test reads its values inside a row handler. The
// manager tests load tables by name from the fixture folder, which their SetUp has to set before
// Load is called.
Rows Parse(const std::string& text) {
  GCSVParser p;
  p.LoadString(text);
  EXPECT_TRUE(p.isLoaded());
  Rows out;
  for (auto& row : p.listData()) out.emplace_back(row.begin(), row.end());
  return out;
}

TEST(CsvGrammar, TableOfCases) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  // A value the row lacks and a value that is empty are different results: "1,2" under x,y,z
  // leaves z out of the map, while "1,,3" stores y as "". The quote cases come out as if the
  // pieces between separators were trimmed and joined again with commas, so an unclosed "a,b ends
  // with an extra comma. In the mixed line ends, \r\r\n leaves a blank line between rows 5 and 6,
  // which yields no row.
  const Case cases[] = {
      {"header only", "index,type", {}},
      {"header and final line feed", "index,type\n", {}},
      {"one row", "index,type\n3,Ball", {{{"index", "3"}, {"type", "Ball"}}}},
      {"tab separator", "index\ttype\n3\tBall", {{{"index", "3"}, {"type", "Ball"}}}},
      {"mixed separators", "a,b\tc\n1\t2,3", {{{"a", "1"}, {"b", "2"}, {"c", "3"}}}},
      {"CR LF line ends",
       "index,type\r\n3,Ball\r\n4,Stick\r\n",
       {{{"index", "3"}, {"type", "Ball"}}, {{"index", "4"}, {"type", "Stick"}}}},
      {"CR line ends",
       "index,type\r3,Ball\r4,Stick\r",
       {{{"index", "3"}, {"type", "Ball"}}, {{"index", "4"}, {"type", "Stick"}}}},
      {"mixed line ends",
       "index,type\r\n3,Ball\r4,Stick\n5,Ball\r\r\n6,Stick",
       {{{"index", "3"}, {"type", "Ball"}},
        {{"index", "4"}, {"type", "Stick"}},
        {{"index", "5"}, {"type", "Ball"}},
        {{"index", "6"}, {"type", "Stick"}}}},
      {"blank and space-only lines", "a\n\n   \n\t\r\n1\n\n", {{{"a", "1"}}}},
      {"spaces around values", "index,type\n 3 , Ball ", {{{"index", "3"}, {"type", "Ball"}}}},
      {"spaces around header names", " x ,y\t\n1,2", {{{"x", "1"}, {"y", "2"}}}},
      {"missing trailing value", "x,y,z\n1,2", {{{"x", "1"}, {"y", "2"}}}},
      {"empty value between separators", "x,y,z\n1,,3", {{{"x", "1"}, {"y", ""}, {"z", "3"}}}},
      {"values beyond the header", "x\n1,2,3", {{{"x", "1"}}}},
      {"quoted value keeps quotes", "x,y,z\n1,\"a,b\",2", {{{"x", "1"}, {"y", "\"a,b\""}, {"z", "2"}}}},
      {"tab inside quotes comes back as comma, spaces lost", "x,y\n1,\"a \t b\"", {{{"x", "1"}, {"y", "\"a,b\""}}}},
      {"unclosed quote runs to the end", "x,y,z\n1,\"a,b", {{{"x", "1"}, {"y", "\"a,b,"}}}},
      {"lone quote closes itself", "x,y\n\",2", {{{"x", "\""}, {"y", "2"}}}},
      {"quoted number", "n\n\"5\"", {{{"n", "\"5\""}}}},
      {"byte-order mark", "\xEF\xBB\xBFid\n1", {{{"id", "1"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole maps are compared, so an extra key fails as surely as a wrong value: "1,2,3" under the
    // single header x may give x and nothing else.
    EXPECT_EQ(Parse(c.text), c.rows);
  }
}

TEST(CsvGrammar, HeaderPiecesStayUntrimmedAndEmptyTextIsLoaded) {
  GCSVParser p;
  p.LoadString(" x ,y\r\n1,2");
  // fields() holds the header as it was split, with its spaces and the carriage return of a CR LF
  // end, although the keys of the rows are trimmed. Code that looks a column up by an entry of
  // fields() has to trim it first.
  EXPECT_EQ(p.fields(), (std::vector<std::string>{" x ", "y\r"}));
  GCSVParser empty;
  empty.LoadString("");
  // Loaded means that a text was parsed, not that it held rows, so even an empty one counts.
  EXPECT_TRUE(empty.isLoaded());
  EXPECT_TRUE(empty.listData().empty());
}

TEST(CsvGrammar, HandlerSeesEachRowAndReparsingDeliversAgain) {
  GCSVParser p;
  std::vector<std::string> seen;
  // The mark "+b" shows whether a row has the key b. The second row has only one value, so a map
  // carried over from the first row would give "2+b".
  p.SetCallback([&](const GCSVParser::Row& row) { seen.push_back(row.at("a") + (row.count("b") ? "+b" : "")); });
  p.LoadString("a,b\n1,x\n2");
  EXPECT_EQ(seen, (std::vector<std::string>{"1+b", "2"}));  // each row is a fresh map
  // With a handler set, rows go to it and are not kept in the list.
  EXPECT_TRUE(p.listData().empty());
  p.Release();
  EXPECT_FALSE(p.isLoaded());
  // Release clears the loaded state but not the handler, so the second parse adds two more entries
  // to the first two.
  p.LoadString("a,b\n1,x\n2");
  EXPECT_EQ(seen.size(), 4u);
}

TEST(CsvValues, IntegersTable) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // After trimming, the whole text must be one decimal integer; "12abc" gives 0, not 12. A number
  // out of range also gives 0 and is not clamped: 2147483647 is returned as it is, 2147483648
  // becomes 0.
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"\t12\r", 12},
      {"12abc", 0},
      {"", 0},
      {"  ", 0},
      {"-", 0},
      {"1.5", 0},
      {"1e3", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", 0},
      {"99999999999999999999", 0},
      {"\"5\"", 0},
      {"0x10", 0},
      {"1 2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GValueParse::IntParse(c.text), c.value);
  }
  // Each width checks its own range and does not cut down a wider result: 32768 gives 0 where a
  // plain cast would give -32768, and -1 as unsigned gives 0, not 65535.
  EXPECT_EQ(GValueParse::Int16Parse("32767"), 32767);
  EXPECT_EQ(GValueParse::Int16Parse("32768"), 0);
  EXPECT_EQ(GValueParse::Int16Parse("-32768"), -32768);
  EXPECT_EQ(GValueParse::UInt16Parse("65535"), 65535);
  EXPECT_EQ(GValueParse::UInt16Parse("-1"), 0);
  EXPECT_EQ(GValueParse::UInt32Parse("4294967295"), 4294967295u);
  EXPECT_EQ(GValueParse::UInt32Parse("4294967296"), 0u);
  EXPECT_EQ(GValueParse::Int64Parse("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(GValueParse::Int64Parse("9223372036854775808"), 0);
  EXPECT_EQ(GValueParse::UInt64Parse("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(GValueParse::UInt64Parse("18446744073709551616"), 0u);
}

TEST(CsvValues, FloatsTable) {
  struct Case {
    const char* text;
    float value;
  };
  // A digit on one side of the point is enough, but a point alone is not. An exponent without
  // digits spoils the whole value, so "1.5e" is 0 and not 1.5. The forms strtof would take, such
  // as inf, nan and hexadecimal, give 0, as does 1e99, which a float cannot hold.
  const Case cases[] = {
      {"2.5", 2.5f},     {" -0.25 ", -0.25f}, {"+4", 4.0f},    {".5", 0.5f},   {"5.", 5.0f},    {"1e3", 1000.0f},
      {"2.5E-1", 0.25f}, {"1.5e", 0.0f},      {".", 0.0f},     {"", 0.0f},     {"abc", 0.0f},   {"2,5", 0.0f},
      {"inf", 0.0f},     {"nan", 0.0f},       {"0x1p3", 0.0f}, {"1e99", 0.0f}, {"\"2\"", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(GValueParse::FloatParse(c.text), c.value);
  }
}

TEST(CsvValues, BoolsAndDates) {
  EXPECT_TRUE(GValueParse::BoolParse("True"));
  EXPECT_TRUE(GValueParse::BoolParse(" tRUE\r"));
  EXPECT_FALSE(GValueParse::BoolParse("False"));
  EXPECT_FALSE(GValueParse::BoolParse("1"));
  EXPECT_FALSE(GValueParse::BoolParse("yes"));

  struct Case {
    const char* text;
    mf::GDateTime value;
  };
  const mf::GDateTime zero{};
  // Seconds may be left out, but an hour alone may not. The day is checked against the month and
  // leap year, so 29 February passes in 2024 and fails in 2023. Hour 24 is refused.
  const Case cases[] = {
      {"2024-02-29", {2024, 2, 29, 0, 0, 0}},
      {" 2024-03-05 13:04:05 ", {2024, 3, 5, 13, 4, 5}},
      {"2024-03-05T23:59", {2024, 3, 5, 23, 59, 0}},
      {"2023-02-29", zero},
      {"2024-13-01", zero},
      {"2024-01-01 24:00:00", zero},
      {"2024-01-01 10", zero},
      {"05/03/2024", zero},
      {"", zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GValueParse::DateParse(c.text), c.value);
  }
  // The default date is 1 January of year 1, so a caller cannot tell a failed parse from that date
  // written out.
  EXPECT_EQ(zero, (mf::GDateTime{1, 1, 1, 0, 0, 0}));
}

class CsvTableTest : public mf::test::EngineTest {};

TEST_F(CsvTableTest, RepeatedHeaderNameKeepsTheFirstColumnAndSaysSoOnce) {
  GCSVParser p;
  p.SetFile("Data/Dup");
  // The third name is " id", which repeats "id" only once it is trimmed. Row one therefore keeps 1
  // and drops 2.
  p.LoadString("id,name, id\n1,a,2\n3,b,4\n");
  ASSERT_EQ(p.listData().size(), 2u);
  EXPECT_EQ(p.listData()[0].at("id"), "1");
  EXPECT_EQ(p.listData()[0].at("name"), "a");
  EXPECT_EQ(p.listData()[1].at("id"), "3");
  // Two rows are read, yet the repeat is reported once, for the header.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Data/Dup"), std::string::npos);
  EXPECT_NE(logLines[0].find("\"id\""), std::string::npos);
}

TEST_F(CsvTableTest, GettersAnswerDefaultsAndNameTheFieldOfABadValue) {
  struct Table : GCSVParser {
    // The starting values differ from the getters' defaults, so a 0 or "" afterwards proves that
    // the handler ran and assigned it.
    int count = -1;
    float speed = -1;
    std::string label = "unset";
    Table() {
      SetCallback([this](const Row& row) {
        count = GetItem_Int(row, "count");
        speed = GetItem_Float(row, "speed");
        label = GetItem_Str(row, "label");
      });
    }
  } t;
  t.SetFile("Data/Things");
  t.LoadString("count,speed,label\n12abc,2.5");
  EXPECT_EQ(t.count, 0);
  EXPECT_FLOAT_EQ(t.speed, 2.5f);
  EXPECT_EQ(t.label, "");  // missing: default, no message
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Data/Things line 2"), std::string::npos);
  EXPECT_NE(logLines[0].find("\"count\""), std::string::npos);
}

class CsvManagerTest : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("foundation"));
  }
};

TEST_F(CsvManagerTest, IncrementalLoadTakesOneTablePerCall) {
  GCSVManager mgr;
  // The manager takes pointers and fills these parsers in place, so they must stay alive while it
  // loads.
  GCSVParser a, b;
  mgr.Add(&a, "Data/TableA");
  mgr.Add(&b, "Data/TableB");
  // True means that this call took a table, not that all are done. The second call takes b, and
  // the third finds nothing left and ends the pass.
  EXPECT_TRUE(mgr.Load());
  EXPECT_TRUE(a.isLoaded());
  EXPECT_FALSE(b.isLoaded());
  EXPECT_TRUE(mgr.Load());
  EXPECT_FALSE(mgr.Load());
  EXPECT_FALSE(mgr.Load());  // a new pass finds nothing left
  EXPECT_EQ(a.file(), "Data/TableA");
  ASSERT_EQ(a.listData().size(), 2u);
  EXPECT_EQ(a.listData()[1].at("name"), "second");  // CR LF file
  ASSERT_EQ(b.listData().size(), 1u);
  EXPECT_EQ(b.listData()[0].at("value"), "1.5");  // tab-separated file
}

TEST_F(CsvManagerTest, MissingTableIsTriedOncePerPassAndReportedOnce) {
  GCSVManager mgr;
  GCSVParser a, missing;
  mgr.Add(&a, "Data/TableA");
  mgr.Add(&missing, "Data/NoSuchTable");
  EXPECT_TRUE(mgr.Load());
  // A failed try also answers true, so a loop that runs until Load returns false still ends when a
  // table is missing.
  EXPECT_TRUE(mgr.Load());
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_FALSE(mgr.Load());
  EXPECT_TRUE(mgr.Load());  // second pass tries the missing one again
  EXPECT_FALSE(mgr.Load());
  int lines = 0;
  // The table was tried in both passes, but only the first failure is logged.
  for (auto& l : logLines) lines += l.find("Data/NoSuchTable") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(CsvManagerTest, LoadOfOneTableNeedsItRegisteredAndNotLoaded) {
  GCSVManager mgr;
  GCSVParser registered, stranger;
  mgr.Add(&registered, "Data/TableA");
  // A parser that was not added has no table name to load from the list, so the call is refused
  // and the parser stays untouched.
  EXPECT_FALSE(mgr.Load(&stranger));
  EXPECT_FALSE(stranger.isLoaded());
  EXPECT_TRUE(mgr.Load(&registered));
  EXPECT_TRUE(registered.isLoaded());
  EXPECT_FALSE(mgr.Load(&registered));
  EXPECT_FALSE(mgr.Load());  // the incremental pass steps over it
}

}  // namespace
