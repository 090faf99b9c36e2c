/*
 * Loads a level and turns places in it into window pixels. A HeadlessLevel comes first and must
 * stay alive while BackdropProbe and PinDrag measure, since they find the level through
 * GameManager. Points come from the camera or the interface with y upwards, and ToWindow flips
 * them. A failed lookup records a test failure and answers zeros.
 */
#include "support/screen_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/autoplay.h"
#include "data/game_screens.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"
#include "screens/ui_screens.h"
#include "services/dev_setting.h"

namespace mf::test {

glm::vec2 ToWindow(glm::vec2 screenFromBottom) {
  // At a screen height of 1280, a point 100 above the bottom becomes y 1180.
  return {screenFromBottom.x, float(eng::Screen::height()) - screenFromBottom.y};
}

glm::vec2 ToWindow(const glm::vec3& world) {
  return ToWindow(glm::vec2(eng::Camera::main()->WorldToScreenPoint(world)));
}

HeadlessLevel::HeadlessLevel(const std::filesystem::path& dir, int level, bool cheats) : dir_(dir), cheats_(cheats) {
  eng::Engine::Reset();
  // Closed before its folder is deleted, so the store is not left open on files that are gone.
  eng::Store::Close();
  std::filesystem::remove_all(dir_);
  InstallUiScreens();
  DevSettings::SetCheatsForced(cheats_);
  EXPECT_TRUE(eng::Store::Open(dir_.string())) << dir_;
  // Written before the scene loads, so the level that comes up is the one asked for.
  eng::Store::SetInt("usr_level", level);
  loaded_ = eng::Engine::Get().LoadScene("InGame") && GameManager::Inst()->level();
  EXPECT_TRUE(loaded_) << "level " << level << " did not load headless";
  Frames(120);  // the balls come out and rest on the pins
}

HeadlessLevel::~HeadlessLevel() {
  eng::Engine::Reset();
  eng::Store::Close();
  if (cheats_) DevSettings::SetCheatsForced(false);
  GameScreens::Install(nullptr);
  std::filesystem::remove_all(dir_);
}

void HeadlessLevel::Frames(int n) {
  for (int i = 0; i < n; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
}

glm::vec2 BackdropProbe() {
  Level* level = GameManager::IsValid() ? GameManager::Inst()->level() : nullptr;
  eng::GameObject* walls = level ? level->gameObject().FindChild("Walls") : nullptr;
  const eng::Camera* cam = eng::Camera::main();
  if (!walls || !cam) {
    ADD_FAILURE() << "no level with walls in play to find its backdrop";
    return {};
  }
  // Starts at the right edge and shrinks to the leftmost wall vertex as the camera projects it.
  float left = float(eng::Screen::width());
  for (eng::MeshRenderer* r : walls->GetComponentsInChildren<eng::MeshRenderer>(false))
    if (const eng::MeshData* mesh = eng::Meshes::Get(r->mesh)) {
      const glm::mat4 m = r->transform().localToWorld();
      for (const eng::MeshVertex& v : mesh->vertices)
        left = std::min(left, cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(v.position, 1.0f))).x);
    }
  const glm::vec4 band = cam->fitRect();
  EXPECT_GT(left, 8.0f) << "the level's walls leave no backdrop at the side";
  // With the wall at x 60 and a band from 100 up, 1000 high, the point is (30, 600) from the
  // bottom, or (30, 680) in a window 1280 high.
  return ToWindow(glm::vec2(0.5f * left, band.y + 0.5f * band.w));
}

Drag PinDrag(int n) {
  Level* level = GameManager::IsValid() ? GameManager::Inst()->level() : nullptr;
  std::vector<Pin*> pins = level ? level->gameObject().GetComponentsInChildren<Pin>() : std::vector<Pin*>{};
  glm::vec3 grab, pull;
  // The size is checked first, so pins[n - 1] is not read past the end; PinPullPath then fills in
  // both vectors.
  if (int(pins.size()) < n || !PinPullPath(*pins[n - 1], grab, pull)) {
    ADD_FAILURE() << "pin " << n << " is not there or cannot be reached (" << pins.size() << " pins)";
    return {};
  }
  return {ToWindow(grab), ToWindow(grab + pull * 4.0f)};
}

glm::vec2 ButtonCentre(eng::GameObject* root, const std::string& path, glm::vec2* face) {
  eng::GameObject* b = root ? root->FindChild(path) : nullptr;
  if (!b) {
    ADD_FAILURE() << path << " is not there";
    return {};
  }
  // The element stays active afterwards. Refresh has to follow, so that the rectangle is measured
  // with it shown.
  b->SetActive(true);
  glm::vec4 r(0.0f);
  eng::ui::System().Refresh();
  if (!eng::ui::System().ScreenRect(b, r)) {
    ADD_FAILURE() << path << " has no place on screen";
    return {};
  }
  // For a bottom at 200 and a height of 100, the face point is at 218 and the centre at 250, both
  // before the flip.
  if (face) *face = ToWindow(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.18f));
  return ToWindow(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

}  // namespace mf::test
