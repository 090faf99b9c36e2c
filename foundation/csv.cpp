#include "foundation/csv.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/resources.h"

namespace mf {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Splits at every comma and every tab; empty pieces stay.
void SplitFields(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == ',' || line[i] == '\t') {
      out.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  out.push_back(line.substr(start));
}

// Reads exactly `minDigits`..`maxDigits` digits at s[pos]; false when there are fewer.
bool ReadNumber(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
  size_t start = pos;
  out = 0;
  while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxDigits) out = out * 10 + (s[pos++] - '0');
  return pos - start >= minDigits;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// ---- GValueParse ----

template <class I>
bool GValueParse::TryIntParse(std::string_view text, I& out) {
  out = 0;
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // The magnitude is gathered unsigned, so the most negative value of each type fits.
  uint64_t magnitude = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    unsigned digit = static_cast<unsigned>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if constexpr (std::is_signed_v<I>) {
    uint64_t limit = static_cast<uint64_t>(std::numeric_limits<I>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    // 2^64 - magnitude read as signed is -magnitude (modular conversion).
    out = negative ? static_cast<I>(static_cast<int64_t>(~magnitude + 1)) : static_cast<I>(magnitude);
  } else {
    if (negative && magnitude != 0) return false;
    if (magnitude > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(magnitude);
  }
  return true;
}

template bool GValueParse::TryIntParse<int16_t>(std::string_view, int16_t&);
template bool GValueParse::TryIntParse<int32_t>(std::string_view, int32_t&);
template bool GValueParse::TryIntParse<int64_t>(std::string_view, int64_t&);
template bool GValueParse::TryIntParse<uint16_t>(std::string_view, uint16_t&);
template bool GValueParse::TryIntParse<uint32_t>(std::string_view, uint32_t&);
template bool GValueParse::TryIntParse<uint64_t>(std::string_view, uint64_t&);

bool GValueParse::TryFloatParse(std::string_view text, float& out) {
  out = 0.0f;
  std::string_view s = Trim(text);
  // Check the shape first: from_chars would also take "inf", "nan" and hex forms.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  if (s[0] == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  float value = 0.0f;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return false;  // beyond float range
#else
  // Standard libraries without floating-point from_chars (libc++ 13 in the browser build):
  // strtof on the checked text, in the "C" locale the game runs in.
  std::string copy(s);
  char* end = nullptr;
  errno = 0;
  value = std::strtof(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;  // beyond float range
#endif
  out = value;
  return true;
}

bool GValueParse::BoolParse(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.size() != 4) return false;
  const char* want = "true";
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != want[i]) return false;
  return true;
}

namespace {
// The named integer parses differ only in their type; each gives 0 on failure.
template <class I>
I IntOrZero(std::string_view text) {
  I v;
  GValueParse::TryIntParse(text, v);
  return v;
}
}  // namespace

int32_t GValueParse::IntParse(std::string_view text) { return IntOrZero<int32_t>(text); }
int16_t GValueParse::Int16Parse(std::string_view text) { return IntOrZero<int16_t>(text); }
int64_t GValueParse::Int64Parse(std::string_view text) { return IntOrZero<int64_t>(text); }
uint16_t GValueParse::UInt16Parse(std::string_view text) { return IntOrZero<uint16_t>(text); }
uint32_t GValueParse::UInt32Parse(std::string_view text) { return IntOrZero<uint32_t>(text); }
uint64_t GValueParse::UInt64Parse(std::string_view text) { return IntOrZero<uint64_t>(text); }
float GValueParse::FloatParse(std::string_view text) {
  float v;
  TryFloatParse(text, v);
  return v;
}

GDateTime GValueParse::DateParse(std::string_view text) {
  std::string_view s = Trim(text);
  GDateTime d;
  size_t pos = 0;
  bool ok = ReadNumber(s, pos, 4, 4, d.year) && Expect(s, pos, '-') && ReadNumber(s, pos, 1, 2, d.month) &&
            Expect(s, pos, '-') && ReadNumber(s, pos, 1, 2, d.day);
  if (ok && pos < s.size()) {
    ok = (Expect(s, pos, ' ') || Expect(s, pos, 'T')) && ReadNumber(s, pos, 1, 2, d.hour) && Expect(s, pos, ':') &&
         ReadNumber(s, pos, 1, 2, d.minute);
    if (ok && pos < s.size()) ok = Expect(s, pos, ':') && ReadNumber(s, pos, 1, 2, d.second);
  }
  ok = ok && pos == s.size() && d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
       d.day <= DaysInMonth(d.year, d.month) && d.hour <= 23 && d.minute <= 59 && d.second <= 59;
  return ok ? d : GDateTime{};
}

// ---- GCSVParser ----

std::string GCSVParser::displayName() const { return m_strFile.empty() ? "CSV text" : m_strFile; }

std::string GCSVParser::where() const {
  return m_nLine > 0 ? eng::Format("{0} line {1}", displayName(), m_nLine) : displayName();
}

void GCSVParser::ReportBadValue(const std::string& field, const std::string& value, const char* expected) const {
  eng::log::Error("{0}: field \"{1}\" holds \"{2}\", not {3}; read as 0", where(), eng::ShortText(field),
                  eng::ShortText(value), expected);
}

float GCSVParser::GetItem_Float(const Row& row, const std::string& field) const {
  auto it = row.find(field);
  if (it == row.end()) return 0.0f;
  float out = 0.0f;
  if (!GValueParse::TryFloatParse(it->second, out) && !it->second.empty())
    ReportBadValue(field, it->second, "a number");
  return out;
}

std::string GCSVParser::GetItem_Str(const Row& row, const std::string& field) const {
  auto it = row.find(field);
  return it == row.end() ? std::string() : it->second;
}

void GCSVParser::LoadString(std::string_view strCSV) {
  Release();
  if (strCSV.substr(0, 3) == "\xEF\xBB\xBF") strCSV.remove_prefix(3);  // a byte-order mark is not a field name

  // A line ends at a line feed or at a lone carriage return (old Mac files, mixed endings); a
  // carriage return before a line feed stays on its line and is trimmed off like a space.
  auto endOfLine = [&strCSV](size_t from) {
    size_t end = strCSV.find_first_of("\r\n", from);
    if (end != std::string_view::npos && strCSV.compare(end, 2, "\r\n") == 0) ++end;
    return end;
  };

  std::vector<std::string_view> pieces;
  size_t lineStart = 0;
  size_t lineEnd = endOfLine(0);
  std::string_view header = strCSV.substr(0, lineEnd);

  SplitFields(header, pieces);
  m_strFields.assign(pieces.begin(), pieces.end());
  std::vector<std::string> keys;
  keys.reserve(pieces.size());
  // Names seen so far, and the repeated ones in the order they first repeat; a hash set
  // keeps a header of many thousand fields quick.
  std::unordered_set<std::string_view> seen, repeated;
  std::vector<std::string_view> duplicates;
  for (std::string_view p : pieces) {
    std::string_view key = Trim(p);
    if (!seen.insert(key).second && repeated.insert(key).second) duplicates.push_back(key);
    keys.emplace_back(key);
  }
  // A row holds one value per name: the first column of a repeated name wins.
  if (!duplicates.empty()) {
    constexpr size_t kShown = 5;  // a readable line, however many names repeat
    std::string names;
    for (size_t i = 0; i < duplicates.size() && i < kShown; ++i)
      names += (i ? ", " : "") + ("\"" + eng::ShortText(duplicates[i]) + "\"");
    if (duplicates.size() > kShown) names += eng::Format(" and {0} more", duplicates.size() - kShown);
    eng::log::Error("{0}: header repeats the field {1}; the first column of that name is used", displayName(), names);
  }

  Row row;
  std::string quoted;
  m_nLine = 1;
  while (lineEnd != std::string_view::npos) {
    lineStart = lineEnd + 1;
    lineEnd = endOfLine(lineStart);
    ++m_nLine;
    std::string_view line = Trim(
        strCSV.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart));
    if (line.empty()) continue;
    SplitFields(line, pieces);
    size_t j = 0;
    for (const std::string& key : keys) {
      if (j >= pieces.size()) break;  // missing trailing values: no entry for the rest
      std::string_view value = Trim(pieces[j]);
      if (value.empty() || value[0] != '"') {
        row.emplace(key, std::string(value));
        ++j;
        continue;
      }
      // A quoted value runs on until the text ends with a quote; no escape exists.
      quoted.clear();
      while (j < pieces.size()) {
        quoted += Trim(pieces[j]);
        ++j;
        if (quoted.back() == '"') break;
        quoted += ',';
      }
      row.emplace(key, quoted);
    }
    if (m_OnCallback) {
      m_OnCallback(row);
      row.clear();
    } else {
      m_listData.push_back(std::move(row));
      row = Row();
    }
  }
  m_nLine = 0;
  m_IsLoaded = true;
}

// ---- GCSVManager ----

void GCSVManager::Add(GCSVParser* csv, const std::string& strFile) { m_listLoad.push_back(S_Load{csv, strFile}); }

void GCSVManager::_Load(S_Load& stData) {
  GCSVParser& csv = *stData.csv;
  csv.SetFile(stData.strFile);
  if (std::optional<std::string> text = eng::Resources::LoadText(stData.strFile)) {
    csv.LoadString(*text);
    return;
  }
  csv.Release();
  if (!stData.reportedMissing) eng::log::Error("{0}: table resource not found; the table stays empty", stData.strFile);
  stData.reportedMissing = true;
}

bool GCSVManager::Load() {
  int count = static_cast<int>(m_listLoad.size());
  while (m_nSelLoad < count && m_listLoad[m_nSelLoad].csv->isLoaded()) ++m_nSelLoad;
  if (m_nSelLoad >= count) {
    m_nSelLoad = 0;
    return false;
  }
  S_Load& entry = m_listLoad[m_nSelLoad++];
  _Load(entry);
  return true;
}

bool GCSVManager::Load(GCSVParser* csv) {
  if (!csv || csv->isLoaded()) return false;
  for (auto it = m_listLoad.rbegin(); it != m_listLoad.rend(); ++it)
    if (it->csv == csv) {
      _Load(*it);
      return true;
    }
  return false;
}

}  // namespace mf
