#include "tools/skin_pictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "pieces/ball.h"

namespace mf::tools {

namespace {

constexpr const char* kPinTemplate = "Prefabs/Pieces/Pin";
constexpr int kMaxBallsShown = 3;    // a skin with more looks shows three of them
constexpr float kFill = 0.8f;        // the object's larger side, as a share of the picture's
constexpr float kStickAngle = -45;   // degrees about the view axis: the head to the upper right
constexpr int kRenderLimit = 4096;   // largest render target side

std::string BallTemplate(int skin) { return eng::Format("Prefabs/Balls/Ball {0}", skin); }

// The picture is drawn this many times larger and averaged down, for smooth outlines.
int Supersampling(int size) { return std::clamp(kRenderLimit / size, 1, 4); }

// A fresh engine with the light the level is lit by: the lights of the in-game scene (its
// objects that carry one, without their other components), or none, so that the renderer
// lights the skins as it lights the level.
void FreshEngineWithLevelLight() {
  eng::Engine::Reset();
  std::shared_ptr<const nlohmann::json> scene = eng::Resources::LoadScene("InGame");
  if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array()) return;
  std::function<std::optional<nlohmann::json>(const nlohmann::json&)> lightsOf =
      [&](const nlohmann::json& node) -> std::optional<nlohmann::json> {
    if (!node.is_object() || node.contains("template")) return std::nullopt;
    nlohmann::json kept = nlohmann::json::object();
    for (const char* key : {"name", "active", "position", "rotation", "scale"})
      if (node.contains(key)) kept[key] = node[key];
    kept["components"] = nlohmann::json::array();
    kept["children"] = nlohmann::json::array();
    if (node.contains("components") && node["components"].is_array())
      for (const nlohmann::json& c : node["components"])
        if (auto type = c.find("type"); type != c.end() && *type == "Light")  // value() throws on a non-text
          kept["components"].push_back(c);
    if (node.contains("children") && node["children"].is_array())
      for (const nlohmann::json& child : node["children"])
        if (auto k = lightsOf(child)) kept["children"].push_back(*k);
    if (kept["components"].empty() && kept["children"].empty()) return std::nullopt;
    return kept;
  };
  for (const nlohmann::json& root : (*scene)["objects"])
    if (auto kept = lightsOf(root)) eng::Templates::InstantiateJson(*kept, "Scenes/InGame");
}

// One look of a ball skin: which of the template's models shows, with which material
// ("" = the model's own).
struct BallLook {
  int model = 0;
  std::string material;
};

// Every look a ball of this skin can take in the level: each model, and with a material
// variation each of its materials on it (as Ball::OnInitBall draws them).
std::vector<BallLook> LooksOf(eng::GameObject& ball) {
  std::vector<BallLook> looks;
  const Ball* piece = ball.GetComponent<Ball>();
  std::vector<eng::MeshRenderer*> models = ball.GetComponentsInChildren<eng::MeshRenderer>();
  for (int i = 0; i < int(models.size()); ++i) {
    if (piece && piece->MaterialVariation && !piece->_material.empty())
      for (const std::string& m : piece->_material) looks.push_back({i, m});
    else
      looks.push_back({i, ""});
  }
  return looks;
}

// Up to kMaxBallsShown looks, spread evenly over the list.
std::vector<BallLook> Shown(const std::vector<BallLook>& looks) {
  const int n = int(looks.size()), count = std::min(n, kMaxBallsShown);
  std::vector<BallLook> out;
  for (int k = 0; k < count; ++k) out.push_back(looks[size_t(k * n / count)]);
  return out;
}

// Where the balls of a pile lie (diameter 1, just touching): one alone, two on a diagonal,
// three stacked two and one. Nearer balls (larger z) hide a sliver of those behind.
std::vector<glm::vec3> PileSpots(int count) {
  switch (count) {
    case 1:
      return {{0, 0, 0}};
    case 2:
      return {{-0.35f, -0.35f, 0.4f}, {0.35f, 0.35f, 0.0f}};
    default:
      return {{-0.48f, -0.42f, 0.4f}, {0.48f, -0.42f, 0.4f}, {0.0f, 0.42f, 0.0f}};
  }
}

// Shows only the model of the look, with its material, as a level's ball would.
void ApplyLook(eng::GameObject& ball, const BallLook& look) {
  std::vector<eng::MeshRenderer*> models = ball.GetComponentsInChildren<eng::MeshRenderer>();
  for (int i = 0; i < int(models.size()); ++i) {
    eng::GameObject& variant = models[size_t(i)]->gameObject();
    if (&variant != &ball) variant.SetActive(i == look.model);
  }
  if (look.model < int(models.size()) && !look.material.empty())
    if (auto m = eng::Material::Load(look.material)) models[size_t(look.model)]->SetMaterial(m);
}

// Builds a pile of the skin's looks into the engine; false when the template is unusable.
bool BuildBallPile(int skin) {
  const std::string path = BallTemplate(skin);
  eng::GameObject* first = eng::Templates::Instantiate(path);
  if (!first) {
    eng::log::Error("skin pictures: ball template {0} is missing or broken", path);
    return false;
  }
  std::vector<BallLook> looks = Shown(LooksOf(*first));
  if (looks.empty()) {
    eng::log::Error("skin pictures: ball template {0} has no model to show", path);
    return false;
  }
  std::vector<glm::vec3> spots = PileSpots(int(looks.size()));
  for (size_t k = 0; k < looks.size(); ++k) {
    eng::GameObject* ball = k == 0 ? first : eng::Templates::Instantiate(path);
    if (!ball) return false;
    ApplyLook(*ball, looks[k]);
    ball->transform().SetPosition(spots[k]);
  }
  return true;
}

// The pin with stick skin `skin`, set up by the pin itself (it shows the selected stick),
// turned to lie diagonally.
bool BuildStick(int skin) {
  UserManager::Inst()->SetSelectedStick(skin);
  eng::GameObject* pin = eng::Templates::Instantiate(kPinTemplate);
  if (!pin) {
    eng::log::Error("skin pictures: pin template {0} is missing or broken", kPinTemplate);
    return false;
  }
  pin->transform().SetLocalRotation(glm::angleAxis(glm::radians(kStickAngle), glm::vec3(0, 0, 1)));
  return true;
}

// The camera of the picture: orthographic, looking along -Z at the play plane as the level's
// camera does, so the light falls on the skins as it falls on them in play.
eng::Camera& AddCamera() {
  eng::GameObject* go = eng::GameObject::Create("Picture Camera");
  go->SetTag("MainCamera");
  eng::Camera* cam = go->AddComponent<eng::Camera>();
  cam->orthographic = true;
  cam->nearClip = 0.1f;
  cam->farClip = 200.0f;
  go->transform().SetPosition({0, 0, 50});
  return *cam;
}

struct Bounds {
  glm::vec2 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
};

// What the frame draws, seen along -Z (the camera is not turned, so view x, y = world x, y).
Bounds BoundsOf(const eng::RenderFrame& f) {
  Bounds b;
  for (const eng::BallDraw& d : f.balls) {
    b.Add(glm::vec2(d.centre) - glm::vec2(d.radius));
    b.Add(glm::vec2(d.centre) + glm::vec2(d.radius));
  }
  for (const auto* list : {&f.opaque, &f.transparent})
    for (const eng::MeshDraw& d : *list)
      for (const eng::MeshVertex& v : d.mesh->vertices) b.Add(glm::vec2(d.model * glm::vec4(v.position, 1.0f)));
  return b;
}

// The lock picture's look: every surface plain white, lit mostly by ambient light and
// without highlights, so the shape reads as a soft, near-white silhouette.
void Whiten(eng::RenderFrame& f, const eng::Material& white) {
  f.light.ambient = glm::vec3(0.76f);
  f.light.color = glm::vec3(0.24f);
  for (eng::BallDraw& d : f.balls) {
    d.material = &white;
    d.color = eng::Color(1.0f);
  }
  for (auto* list : {&f.opaque, &f.transparent})
    for (eng::MeshDraw& d : *list) {
      d.material = &white;
      d.color = eng::Color(1.0f);
    }
}

struct Picture {
  int size = 0;
  std::vector<uint8_t> rgba;
};

// Alpha from the same frame drawn over black and over white (where the background shows
// through, the two differ), then averaged down by `ss` in premultiplied form.
Picture Matte(const std::vector<uint8_t>& overBlack, const std::vector<uint8_t>& overWhite, int big, int ss) {
  Picture p;
  p.size = big / ss;
  p.rgba.assign(size_t(p.size) * size_t(p.size) * 4, 0);
  for (int y = 0; y < p.size; ++y)
    for (int x = 0; x < p.size; ++x) {
      double sum[3] = {0, 0, 0}, alpha = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          const size_t i = (size_t(y * ss + sy) * size_t(big) + size_t(x * ss + sx)) * 4;
          int through = 0;
          for (int c = 0; c < 3; ++c) through = std::max(through, int(overWhite[i + c]) - int(overBlack[i + c]));
          const double a = 1.0 - std::clamp(through, 0, 255) / 255.0;
          alpha += a;
          for (int c = 0; c < 3; ++c) sum[c] += overBlack[i + c] / 255.0;  // over black = colour x alpha
        }
      uint8_t* out = &p.rgba[(size_t(y) * size_t(p.size) + size_t(x)) * 4];
      const double n = double(ss * ss);
      for (int c = 0; c < 3; ++c)
        out[c] = alpha > 0 ? uint8_t(std::lround(std::clamp(sum[c] / alpha, 0.0, 1.0) * 255.0)) : 0;
      out[3] = uint8_t(std::lround(alpha / n * 255.0));
    }
  return p;
}

// Draws what the engine holds, framed to fill kFill of a square of `size` pixels.
std::optional<Picture> Render(eng::GlRenderer& gl, int size, bool locked) {
  const int ss = Supersampling(size), big = size * ss;
  eng::Screen::SetSize(big, big);
  eng::Camera& cam = AddCamera();
  eng::RenderFrame frame;
  eng::RenderSystem::Gather(frame);
  Bounds b = BoundsOf(frame);
  if (b.empty()) {
    eng::log::Error("skin pictures: nothing to draw");
    return std::nullopt;
  }
  const glm::vec2 centre = 0.5f * (b.lo + b.hi), extent = b.hi - b.lo;
  cam.transform().SetPosition({centre.x, centre.y, 50});
  cam.orthographicSize = 0.5f * std::max(extent.x, extent.y) / kFill;
  eng::RenderSystem::Gather(frame);
  eng::Material white;
  white.specular = 0.0f;
  if (locked) Whiten(frame, white);

  std::vector<uint8_t> over[2];
  for (int pass = 0; pass < 2; ++pass) {
    frame.background = eng::Color(float(pass), float(pass), float(pass), 1.0f);
    gl.Render(frame);
    int w = 0, h = 0;
    if (!gl.ReadPixels(w, h, over[pass]) || w != big || h != big) {
      eng::log::Error("skin pictures: the renderer gave no {0}x{0} picture", big);
      return std::nullopt;
    }
  }
  return Matte(over[0], over[1], big, ss);
}

bool Write(const std::filesystem::path& dir, const std::string& name, const Picture& p) {
  const std::filesystem::path file = dir / (name + ".png");
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    eng::log::Error("skin pictures: cannot make the folder {0}: {1}", file.parent_path().string(), ec.message());
    return false;
  }
  return eng::WritePng(file.string(), p.size, p.size, p.rgba);  // says which file failed
}

// Builds one picture's objects in a fresh engine, renders and writes it.
template <class Build>
bool MakePicture(eng::GlRenderer& gl, const std::filesystem::path& dir, const std::string& name, int size, bool locked,
                 Build build) {
  FreshEngineWithLevelLight();
  if (!build()) return false;
  std::optional<Picture> p = Render(gl, size, locked);
  return p && Write(dir, name, *p);
}

}  // namespace

int BallSkinCount() {
  int n = 0;
  while (eng::Templates::Exists(BallTemplate(n))) ++n;
  return n;
}

int StickSkinCount() {
  eng::Engine::Reset();
  eng::GameObject* pin = eng::Templates::Instantiate(kPinTemplate);
  const int n = pin ? int(pin->transform().childCount()) : 0;
  eng::Engine::Reset();
  return n;
}

std::string BallPictureFile(int skin) { return skin < 0 ? "Balls/Ball-Lock" : eng::Format("Balls/Ball-{0}", skin); }
std::string StickPictureFile(int skin) {
  return skin < 0 ? "Sticks/Stick-Lock" : eng::Format("Sticks/Stick-{0}", skin);
}

bool WriteSkinPictures(const std::string& dir, int size, SkinPictureCounts* counts) {
  if (size < kSkinPictureMinSize || size > kSkinPictureMaxSize) {
    eng::log::Error("skin pictures: a side of {0} pixels is outside {1} to {2}", size, kSkinPictureMinSize,
                    kSkinPictureMaxSize);
    return false;
  }
  const int balls = BallSkinCount(), sticks = StickSkinCount();
  if (balls == 0) {
    eng::log::Error("skin pictures: no ball template {0}", BallTemplate(0));
    return false;
  }
  if (sticks == 0) {
    eng::log::Error("skin pictures: pin template {0} is missing, broken or has no stick", kPinTemplate);
    return false;
  }
  const int screenW = eng::Screen::width(), screenH = eng::Screen::height();
  bool ok = true;
  {
    eng::GlRenderer gl;
    ok = gl.Init();
    const std::filesystem::path out(dir);
    for (int n = 0; ok && n < balls; ++n)
      ok = MakePicture(gl, out, BallPictureFile(n), size, false, [&] { return BuildBallPile(n); });
    for (int k = 0; ok && k < sticks; ++k)
      ok = MakePicture(gl, out, StickPictureFile(k), size, false, [&] { return BuildStick(k); });
    ok = ok && MakePicture(gl, out, BallPictureFile(-1), size, true, [] { return BuildBallPile(0); });
    ok = ok && MakePicture(gl, out, StickPictureFile(-1), size, true, [] { return BuildStick(0); });
  }
  eng::Engine::Reset();
  eng::Screen::SetSize(screenW, screenH);
  if (ok && counts) *counts = {balls, sticks};
  return ok;
}

int RunSkinPictures(const std::string& dir, int size) {
  if (dir.empty()) {
    eng::log::Error("skin-pictures: --out DIR is needed");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  eng::Window window;
  const eng::WindowSettings ws = eng::WindowSettings::Offscreen(64, 64);  // the pictures are drawn into the renderer's own targets
  if (!window.Open(ws)) return 1;
  SkinPictureCounts counts;
  if (!WriteSkinPictures(dir, size, &counts)) return 1;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  eng::log::Info("skin pictures: {0} balls, {1} sticks and 2 lock pictures of {2}x{2} written to {3} in {4} ms",
                 counts.balls, counts.sticks, size, dir, int(ms));
  return 0;
}

}  // namespace mf::tools
