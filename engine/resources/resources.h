// Resources: the game addresses its content by resource path ("Prefabs/Level/Level 3",
// "Data/Gift"); this layer maps a path plus the kind asked for to a file under
// assets/Resources/ (templates .json, tables .csv/.txt, pictures .png, materials
// .material.json, sounds .wav). Lookups ignore letter case, as phone asset tables do.
// A missing resource answers absent; the caller copes.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng::Resources {

// The assets folder (holding Resources/ and Scenes/). Defaults to $MARBLEFALL_ASSETS, then
// ../assets beside the binary, then the source tree's assets/.
void SetAssetsDir(const std::filesystem::path& dir);
const std::filesystem::path& AssetsDir();

// The file for `path` with one of the endings, looked up without regard to case.
std::optional<std::filesystem::path> Find(const std::string& path, const std::string& ending);
std::optional<std::string> LoadText(const std::string& path);  // .csv, .txt
// Parsed JSON of a template (.json), cached. A file that does not parse (bad syntax, a number
// beyond a double) logs one line naming the file, once, and answers absent.
std::shared_ptr<const nlohmann::json> LoadTemplate(const std::string& path);
std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, const std::string& ending);
std::shared_ptr<const nlohmann::json> LoadScene(const std::string& name);  // assets/Scenes/NAME.json
// JSON text parsed as the asset files are: absent, with one line naming `shownName`, when
// it does not parse.
std::shared_ptr<const nlohmann::json> ParseJson(std::string_view text, const std::string& shownName);
// Forgets cached files (after content changed on disk, and between tests).
void ClearCache();

}  // namespace eng::Resources
