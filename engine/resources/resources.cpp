#include "engine/resources/resources.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/short_text.h"

namespace fs = std::filesystem;

namespace eng::Resources {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

fs::path DefaultAssetsDir() {
  if (const char* env = std::getenv("MARBLEFALL_ASSETS")) return env;
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    fs::path beside = fs::path(buf).parent_path().parent_path() / "assets";
    std::error_code ec;
    if (fs::exists(beside / "Resources", ec)) return beside;
  }
  return fs::path(MF_SOURCE_DIR) / "assets";
}

struct State {
  fs::path assets = DefaultAssetsDir();
  bool indexed = false;
  std::map<std::string, fs::path> index;  // lower-case path relative to Resources/, with ending
  std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
};
State& S() {
  static State s;
  return s;
}

void BuildIndex() {
  State& s = S();
  s.index.clear();
  s.indexed = true;
  fs::path root = s.assets / "Resources";
  std::error_code ec;
  if (!fs::exists(root, ec)) return;
  // Every entry's path starts with the root's, so its relative path is the rest of the
  // string (fs::relative would resolve both paths on the disk, a system call per file), and
  // the directory listing already tells files from folders.
  const size_t cut = (root / "").native().size();
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec) || ec) continue;
    const fs::path& file = it->path();
    s.index[Lower(fs::path(file.native().substr(cut)).generic_string())] = file;
  }
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// A file that does not parse is remembered as absent too: its line is said once, however
// many readers ask for it.
std::shared_ptr<const nlohmann::json> ParseCached(const std::string& key, const fs::path& file,
                                                  const std::string& shownName) {
  State& s = S();
  auto it = s.json.find(key);
  if (it != s.json.end()) return it->second;
  auto text = ReadFile(file);
  if (!text) return nullptr;
  return s.json[key] = ParseJson(*text, shownName);
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParseJson(std::string_view text, const std::string& shownName) {
  try {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {  // bad syntax, and numbers beyond a double (out_of_range)
    log::Error("{0}: not valid JSON: {1}", ShortText(shownName, 200), ShortText(e.what(), 200));
    return nullptr;
  }
}

void SetAssetsDir(const fs::path& dir) {
  S().assets = dir;
  ClearCache();
}

const fs::path& AssetsDir() { return S().assets; }

void ClearCache() {
  S().indexed = false;
  S().index.clear();
  S().json.clear();
}

std::optional<fs::path> Find(const std::string& path, const std::string& ending) {
  if (!S().indexed) BuildIndex();
  auto it = S().index.find(Lower(path + ending));
  if (it == S().index.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> LoadText(const std::string& path) {
  for (const char* ending : {".csv", ".txt"})
    if (auto f = Find(path, ending)) return ReadFile(*f);
  return std::nullopt;
}

std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, const std::string& ending) {
  auto f = Find(path, ending);
  if (!f) return nullptr;
  return ParseCached(Lower(path + ending), *f, path + ending);
}

std::shared_ptr<const nlohmann::json> LoadTemplate(const std::string& path) { return LoadJson(path, ".json"); }

std::shared_ptr<const nlohmann::json> LoadScene(const std::string& name) {
  // A scene is a file of the scenes folder itself: no folder part, nothing that climbs out.
  if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    log::Error("scene \"{0}\": not a file name in {1}", ShortText(name), (S().assets / "Scenes").string());
    return nullptr;
  }
  fs::path file = S().assets / "Scenes" / (name + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    log::Error("scene \"{0}\" not found at {1}", ShortText(name), ShortText(file.string(), 200));
    return nullptr;
  }
  return ParseCached("scene:" + name, file, "Scenes/" + name + ".json");
}

}  // namespace eng::Resources
