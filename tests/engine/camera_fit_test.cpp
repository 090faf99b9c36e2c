// The in-game camera fits the play field on every phone shape from 3:4 to 9:21: all thirty levels
// are built in the real in-game scene at each screen size, and every pin and bottle (each
// vertex of their meshes) and the walls' full width must project inside the frame; each
// pin's knob keeps at least the room to be dragged in its pull direction that it has at 9:16.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

struct ScreenShape {
  const char* name;
  int w, h;
};
const ScreenShape kShapes[] = {{"3:4", 960, 1280},        {"9:16", 720, 1280},  {"9:20", 1080, 2400},
                               {"1170x2532", 1170, 2532}, {"9:21", 1080, 2520}, {"4:3 landscape", 1280, 960}};

// The extent, in viewport units, of everything a renderer draws.
struct Extent {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  void Add(const glm::vec3& v) {
    lo = glm::min(lo, glm::vec2(v));
    hi = glm::max(hi, glm::vec2(v));
  }
};

void AddRenderers(const eng::Camera& cam, eng::GameObject& root, Extent& e) {
  for (eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>(false)) {
    const eng::MeshData* mesh = eng::Meshes::Get(r->mesh);
    if (!mesh) continue;
    const glm::mat4 m = r->transform().localToWorld();
    for (const eng::MeshVertex& v : mesh->vertices)
      e.Add(cam.WorldToViewportPoint(glm::vec3(m * glm::vec4(v.position, 1.0f))));
  }
}

bool Inside(const Extent& e, float margin = 0.0f) {
  return e.lo.x >= margin && e.lo.y >= margin && e.hi.x <= 1.0f - margin && e.hi.y <= 1.0f - margin;
}

// World distance a pin's knob can travel along its pull direction before it leaves the frame.
float DragRoom(const eng::Camera& cam, const Pin& pin) {
  const glm::vec3 knob = pin.transform().position();
  const eng::Transform* parent = pin.transform().parent();
  const glm::vec3 dir = glm::normalize(parent ? parent->up() : glm::vec3(0, 1, 0));
  auto inFrame = [&](float t) {
    glm::vec3 v = cam.WorldToViewportPoint(knob + dir * t);
    return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  };
  if (!inFrame(0.0f)) return 0.0f;
  float in = 0.0f, out = 200.0f;
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (in + out);
    (inFrame(mid) ? in : out) = mid;
  }
  return in;
}

class CameraFitTest : public InGameTest {
 protected:
  void TearDown() override {
    eng::Screen::SetSize(720, 1280);
    InGameTest::TearDown();
  }
  // Builds level n in the in-game scene on a screen of w x h; its bottles stand after two frames.
  Level* Build(int n, int w, int h) {
    eng::Engine::Reset();
    eng::Screen::SetSize(w, h);
    StoreLevel(n);
    if (!eng::Engine::Get().LoadScene("InGame")) return nullptr;
    Frames(2);
    return GameManager::Inst()->level();
  }
};

TEST_F(CameraFitTest, EveryPinAndBottleOfEveryLevelIsInTheFrame) {
  std::map<std::string, float> roomAt916;  // "level/pin" -> drag room at 9:16
  // 9:16 first: it is the shape the levels are laid out on.
  std::vector<ScreenShape> shapes(std::begin(kShapes), std::end(kShapes));
  std::stable_partition(shapes.begin(), shapes.end(),
                        [](const ScreenShape& s) { return std::string(s.name) == "9:16"; });
  for (const ScreenShape& shape : shapes) {
    for (int n = 1; n <= 30; ++n) {
      SCOPED_TRACE(eng::Format("level {0} at {1} ({2}x{3})", n, shape.name, shape.w, shape.h));
      Level* lv = Build(n, shape.w, shape.h);
      ASSERT_NE(lv, nullptr);
      const eng::Camera* cam = eng::Camera::main();
      ASSERT_NE(cam, nullptr);

      std::vector<Pin*> pins = lv->gameObject().GetComponentsInChildren<Pin>();
      ASSERT_FALSE(pins.empty());
      for (size_t i = 0; i < pins.size(); ++i) {
        Extent e;
        AddRenderers(*cam, pins[i]->gameObject(), e);
        EXPECT_TRUE(Inside(e)) << "pin " << i + 1 << " spans x " << e.lo.x << ".." << e.hi.x << ", y " << e.lo.y << ".."
                               << e.hi.y;
        const std::string key = eng::Format("{0}/{1}", n, i);
        const float room = DragRoom(*cam, *pins[i]);
        if (std::string(shape.name) == "9:16")
          roomAt916[key] = room;
        else
          EXPECT_GE(room, roomAt916[key] - 1e-3f) << "pin " << i + 1 << " has less room to be dragged than at 9:16";
      }

      std::vector<Bowl*> bowls = eng::Engine::Get().FindObjectsOfType<Bowl>();
      ASSERT_EQ(bowls.size(), lv->Bowls.size());
      for (size_t i = 0; i < bowls.size(); ++i) {
        Extent e;
        AddRenderers(*cam, bowls[i]->gameObject(), e);
        EXPECT_TRUE(Inside(e)) << "bottle " << i + 1 << " spans x " << e.lo.x << ".." << e.hi.x << ", y " << e.lo.y
                               << ".." << e.hi.y;
      }

      // The side walls: their whole width shows (their height may run past the frame).
      if (eng::GameObject* walls = lv->gameObject().FindChild("Walls")) {
        Extent e;
        AddRenderers(*cam, *walls, e);
        EXPECT_GE(e.lo.x, 0.0f) << "walls start at x " << e.lo.x;
        EXPECT_LE(e.hi.x, 1.0f) << "walls end at x " << e.hi.x;
      }
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Tall phones see more above and below and the same at the sides; wide ones more at the sides.
TEST_F(CameraFitTest, TallScreensGainHeightWideScreensGainWidth) {
  auto visible = [&](int w, int h) {
    Build(1, w, h);
    const eng::Camera* cam = eng::Camera::main();
    glm::vec3 lo = cam->ScreenToWorldPoint({0.0f, 0.0f, 30.0f}),
              hi = cam->ScreenToWorldPoint({float(w), float(h), 30.0f});
    return glm::vec2(hi - lo);
  };
  const glm::vec2 base = visible(720, 1280);
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    glm::vec2 v = visible(s.w, s.h);
    EXPECT_GE(v.x, base.x - 1e-3f);
    EXPECT_GE(v.y, base.y - 1e-3f);
    const float aspect = float(s.w) / float(s.h);
    if (aspect < 720.0f / 1280.0f) {
      EXPECT_NEAR(v.x, base.x, 1e-3f) << "a tall phone keeps the width";
    }
  }
}

}  // namespace
}  // namespace mf::test
