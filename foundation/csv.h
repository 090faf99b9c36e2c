// CSV tables: the game's data tables are comma- (or tab-) separated text resources
// ("Data/Gift"). GCSVParser turns one text into rows, a map from field name to text, and
// hands each row to a row handler; a concrete table derives from it and turns rows into
// records. GCSVManager is the list of registered tables, loaded one per call so a loading
// screen can spread the work over frames. GValueParse holds the lenient text-to-value
// conversions (a text that does not parse gives the type's zero).
//
// The text format, line by line:
//   - lines end at LF; a CR before it is trimmed away with the other white space
//   - the first line names the fields; commas and tabs both separate, freely mixed
//   - every further line is trimmed; a blank line is skipped; its values fill the fields in
//     header order; values beyond the last field are ignored, and fields past the last value
//     get no entry in the row (their getters answer the defaults)
//   - a value starting with a double quote runs on over the following separators until the
//     text ends with a double quote; the separators inside come back as single commas, the
//     white space next to them is lost, and the quotes stay part of the value
//   - numbers use a point as the decimal separator whatever the device's language
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mf {

// A calendar date and time of day; the zero date is 0001-01-01 00:00:00.
struct GDateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const GDateTime&) const = default;
};

struct GValueParse {
  // "True" or "False" in any letter case, with surrounding white space; else false.
  static bool BoolParse(std::string_view text);
  // Optional surrounding white space, optional sign, decimal digits within the type's range;
  // anything else gives 0.
  static int32_t IntParse(std::string_view text);
  static int16_t Int16Parse(std::string_view text);
  static int64_t Int64Parse(std::string_view text);
  static uint16_t UInt16Parse(std::string_view text);
  static uint32_t UInt32Parse(std::string_view text);
  static uint64_t UInt64Parse(std::string_view text);
  // A decimal number with optional sign, fraction and exponent ("2.5", "-.5", "1e3"); else 0.
  static float FloatParse(std::string_view text);
  // "YYYY-MM-DD", optionally followed by " HH:MM[:SS]" (or "T" instead of the space), with
  // surrounding white space; anything else, or an impossible date, gives the zero date.
  static GDateTime DateParse(std::string_view text);

  // The same conversions, telling whether the text parsed (out is 0 when it did not).
  template <class I>
  static bool TryIntParse(std::string_view text, I& out);
  static bool TryFloatParse(std::string_view text, float& out);
};

class GCSVParser {
 public:
  using Row = std::unordered_map<std::string, std::string>;
  // Row handler: copies what it needs from the row; the row is emptied right after it returns.
  using FuncNode = std::function<void(const Row& hashValue)>;

  GCSVParser() = default;
  GCSVParser(const GCSVParser&) = delete;  // handlers are bound to their own table
  GCSVParser& operator=(const GCSVParser&) = delete;
  virtual ~GCSVParser() = default;

  void SetCallback(FuncNode funcCallback) { m_OnCallback = std::move(funcCallback); }
  // Parses a whole text. Rows already delivered stay delivered: parsing again adds them again.
  void LoadString(std::string_view strCSV);
  // Marks the table not loaded (keeps rows already delivered).
  virtual void Release() { m_IsLoaded = false; }

  const std::string& file() const { return m_strFile; }
  void SetFile(const std::string& file) { m_strFile = file; }
  bool isLoaded() const { return m_IsLoaded; }
  const std::vector<std::string>& fields() const { return m_strFields; }
  // Rows kept when no row handler is installed.
  const std::vector<Row>& listData() const { return m_listData; }

  // Getters for a row handler: a missing field gives the default silently; a value that is
  // present but does not parse gives the default and one error line naming table and field.
  int32_t GetItem_Int(const Row& row, const std::string& field) const { return GetInt<int32_t>(row, field); }
  int32_t GetItem_Int32(const Row& row, const std::string& field) const { return GetInt<int32_t>(row, field); }
  int16_t GetItem_Int16(const Row& row, const std::string& field) const { return GetInt<int16_t>(row, field); }
  uint16_t GetItem_UInt16(const Row& row, const std::string& field) const { return GetInt<uint16_t>(row, field); }
  uint32_t GetItem_UInt32(const Row& row, const std::string& field) const { return GetInt<uint32_t>(row, field); }
  float GetItem_Float(const Row& row, const std::string& field) const;
  std::string GetItem_Str(const Row& row, const std::string& field) const;

 protected:
  // The table's name in messages: its resource path, or "CSV text" before it has one.
  std::string displayName() const;
  // Where messages about the row being parsed point: "Data/Gift line 4".
  std::string where() const;

  std::vector<std::string> m_strFields;  // header pieces as split (untrimmed)
  std::vector<Row> m_listData;
  FuncNode m_OnCallback;
  std::string m_strFile;
  bool m_IsLoaded = false;

 private:
  template <class I>
  I GetInt(const Row& row, const std::string& field) const;
  void ReportBadValue(const std::string& field, const std::string& value, const char* expected) const;

  int m_nLine = 0;  // 1-based line being parsed; 0 outside a parse
};

class GCSVManager {
 public:
  struct S_Load {
    GCSVParser* csv = nullptr;  // owned by whoever registered it
    std::string strFile;
    bool reportedMissing = false;  // a missing resource is reported once, not on every try
  };

  // Registers a table; nothing is loaded yet.
  void Add(GCSVParser* csv, const std::string& strFile);
  // Loads the next registered table that is not loaded yet. True when it took one in hand
  // (even if its resource was missing); false at the end of the list, which also rewinds.
  bool Load();
  // Loads that one table now if it is registered and not loaded yet.
  bool Load(GCSVParser* csv);

  size_t count() const { return m_listLoad.size(); }

 private:
  void _Load(S_Load& stData);

  std::vector<S_Load> m_listLoad;
  int m_nSelLoad = 0;
};

// ---- template definitions ----

template <class I>
I GCSVParser::GetInt(const Row& row, const std::string& field) const {
  auto it = row.find(field);
  if (it == row.end()) return 0;
  I out = 0;
  if (!GValueParse::TryIntParse(it->second, out) && !it->second.empty())
    ReportBadValue(field, it->second, "an integer");
  return out;
}

}  // namespace mf
