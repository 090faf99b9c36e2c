// Templates: stored JSON trees of objects, instantiated by resource path.
//
//   { "name": "Pin", "tag": "", "active": true, "position": [0,0,0], "rotation": [0,0,0],
//     "scale": [1,1,1], "components": [ { "type": "Pin", "dir": "Ver" } ],
//     "children": [ { "template": "Prefabs/Pieces/Stick", "name": "Stick 0",
//                     "override": { "MeshRenderer": { "color": "#FFFFFF" },
//                                   "Tip:MeshRenderer": { "color": "#000000" } } } ] }
//
// A child with "template" is an instance of another template; its own keys (name,
// position, ...) replace the instance root's, "override" sets fields of components on the
// instance root ("Type") or below it ("Child/Path:Type"). A broken template (unknown
// component, unknown field, wrong value type, dangling node reference) logs one error
// naming the file and the JSON path, and instantiation answers absent.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class Transform;

namespace Templates {

bool Exists(const std::string& path);
// A new instance of the template at `path`, under `parent` (nullptr = the active scene's root),
// placed by the template's own local position, rotation and scale. Hooks run after the whole
// tree exists. Absent when the template is missing or broken.
GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
// The same from JSON already in memory; `file` names it in errors.
GameObject* InstantiateJson(const nlohmann::json& node, const std::string& file, Transform* parent = nullptr);
// Creates every object of a scene file in the active scene.
bool InstantiateScene(const std::string& name, const nlohmann::json& scene);
// The last error message ("" when the last instantiation succeeded).
const std::string& LastError();

}  // namespace Templates
}  // namespace eng
