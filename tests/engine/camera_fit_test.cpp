// The in-game camera frames the play field in the band the HUD leaves free, on every phone
// shape from 3:4 to 9:21 and on landscape screens: all thirty levels are built in the real
// in-game scene at each screen size, and every piece (each triangle of the walls, pins with
// their knobs, blocks and bottles, and the area where each generator places its balls) must
// stay clear of every HUD element, whose rectangles are read from the live interface; pins,
// bottles, blocks and the balls at spawn must show whole, the walls at their full width;
// each pin's knob keeps at least the room to be dragged in its pull direction that it has at
// 9:16, and never less than a finger's pull.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "pieces/debug_gizmo.h"
#include "pieces/pin.h"
#include "screens/hud_level.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

struct ScreenShape {
  const char* name;
  int w, h;
};
const ScreenShape kShapes[] = {{"3:4", 960, 1280},       {"9:16", 720, 1280},         {"9:20", 1080, 2400},
                               {"1170x2532", 1170, 2532}, {"9:21", 1080, 2520},        {"16:9 landscape", 1280, 720},
                               {"4:3 landscape", 1280, 960}};

constexpr float kKnobRoom = 1.5f;  // world units a knob needs for a finger's pull (60 px at 720 wide)

// A screen rectangle in pixels (origin bottom left).
struct Box {
  std::string name;
  glm::vec2 lo{1e9f}, hi{-1e9f};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// Whether a screen triangle and a rectangle share any area (separating axes: the rectangle's
// two and the triangle's three edge normals).
bool TriangleOverlaps(const glm::vec2 (&t)[3], const Box& r) {
  const glm::vec2 corners[4] = {r.lo, {r.hi.x, r.lo.y}, r.hi, {r.lo.x, r.hi.y}};
  auto separated = [&](glm::vec2 axis) {
    float tlo = 1e9f, thi = -1e9f, rlo = 1e9f, rhi = -1e9f;
    for (const glm::vec2& p : t) tlo = std::min(tlo, glm::dot(p, axis)), thi = std::max(thi, glm::dot(p, axis));
    for (const glm::vec2& p : corners) rlo = std::min(rlo, glm::dot(p, axis)), rhi = std::max(rhi, glm::dot(p, axis));
    return thi <= rlo || rhi <= tlo;
  };
  if (separated({1, 0}) || separated({0, 1})) return false;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 e = t[(i + 1) % 3] - t[i];
    if (glm::dot(e, e) < 1e-8f) continue;
    if (separated({-e.y, e.x})) return false;
  }
  return true;
}

// The HUD's elements as the player sees them: each direct child of the level HUD that draws,
// its rectangle the union of everything it draws (shadows included) and of its hit area.
std::vector<Box> HudBoxes() {
  std::vector<Box> out;
  HudLevel* hud = eng::Engine::Get().FindObjectOfType<HudLevel>();
  if (!hud) return out;
  eng::ui::UiSystem& ui = eng::ui::System();
  ui.Refresh();
  for (eng::Transform* child : hud->transform().children()) {
    Box b;
    b.name = child->gameObject()->name();
    for (eng::ui::Graphic* g : child->gameObject()->GetComponentsInChildren<eng::ui::Graphic>(false)) {
      if (g->color.a <= 0.001f && !g->raycastTarget) continue;
      glm::vec4 r;
      if (!ui.ScreenRect(&g->gameObject(), r)) continue;
      b.Add({r.x, r.y});
      b.Add({r.x + r.z, r.y + r.w});
    }
    if (b.lo.x < b.hi.x) out.push_back(b);
  }
  return out;
}

struct PieceCheck {
  const eng::Camera& cam;
  const std::vector<Box>& hud;
  std::vector<std::string> faults;

  glm::vec2 Screen(const glm::vec3& world) const { return glm::vec2(cam.WorldToScreenPoint(world)); }

  // Every triangle of every renderer under `root` stays off the HUD; returns the screen extent.
  Box Mesh(eng::GameObject& root, const std::string& what) {
    Box extent;
    for (eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>(false)) {
      const eng::MeshData* mesh = eng::Meshes::Get(r->mesh);
      if (!mesh) continue;
      const glm::mat4 m = r->transform().localToWorld();
      std::vector<glm::vec2> pts;
      pts.reserve(mesh->vertices.size());
      for (const eng::MeshVertex& v : mesh->vertices) {
        pts.push_back(Screen(glm::vec3(m * glm::vec4(v.position, 1.0f))));
        extent.Add(pts.back());
      }
      std::set<std::string> hit;
      for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const glm::vec2 tri[3] = {pts[mesh->indices[i]], pts[mesh->indices[i + 1]], pts[mesh->indices[i + 2]]};
        for (const Box& h : hud)
          if (!hit.count(h.name) && TriangleOverlaps(tri, h)) hit.insert(h.name);
      }
      for (const std::string& h : hit)
        faults.push_back(eng::Format("{0} ({1}) is under the HUD's \"{2}\"", what, r->gameObject().name(), h));
    }
    return extent;
  }

  void Whole(const Box& e, const std::string& what) {
    const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
    if (e.lo.x < 0.0f || e.lo.y < 0.0f || e.hi.x > w || e.hi.y > h)
      faults.push_back(eng::Format("{0} spans x {1}..{2}, y {3}..{4} on a {5}x{6} screen", what, e.lo.x, e.hi.x,
                                   e.lo.y, e.hi.y, w, h));
  }

  void OffHud(const Box& e, const std::string& what) {
    for (const Box& h : hud)
      if (e.Overlaps(h)) faults.push_back(eng::Format("{0} is under the HUD's \"{1}\"", what, h.name));
  }
};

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

TEST_F(CameraFitTest, EveryPieceOfEveryLevelShowsClearOfTheHud) {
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
      const std::vector<Box> hud = HudBoxes();
      // The restart, settings and shop buttons, the level badge and the coin panel at least.
      ASSERT_GE(hud.size(), 5u);
      PieceCheck check{*cam, hud, {}};

      std::vector<Pin*> pins = lv->gameObject().GetComponentsInChildren<Pin>();
      ASSERT_FALSE(pins.empty());
      for (size_t i = 0; i < pins.size(); ++i) {
        const std::string what = eng::Format("pin {0}", i + 1);
        check.Whole(check.Mesh(pins[i]->gameObject(), what), what);
        const std::string key = eng::Format("{0}/{1}", n, i);
        const float room = DragRoom(*cam, *pins[i]);
        EXPECT_GE(room, kKnobRoom) << what << " can be dragged only " << room << " before it leaves the frame";
        if (std::string(shape.name) == "9:16")
          roomAt916[key] = room;
        else
          EXPECT_GE(room, roomAt916[key] - 1e-3f) << what << " has less room to be dragged than at 9:16";
      }

      std::vector<Bowl*> bowls = eng::Engine::Get().FindObjectsOfType<Bowl>();
      ASSERT_EQ(bowls.size(), lv->Bowls.size());
      for (size_t i = 0; i < bowls.size(); ++i) {
        const std::string what = eng::Format("bottle {0}", i + 1);
        check.Whole(check.Mesh(bowls[i]->gameObject(), what), what);
      }

      // Blocks, dividers, holes and markers: everything else in the level but the walls and
      // the backdrop behind the whole level.
      for (eng::Transform* t : lv->transform().children()) {
        eng::GameObject& piece = *t->gameObject();
        if (piece.name() == "Walls" || piece.name() == "Bg" || piece.GetComponentInChildren<Pin>() || piece.GetComponent<Bowl>()) continue;
        const Box e = check.Mesh(piece, piece.name());
        if (e.lo.x < e.hi.x && piece.name() != "Floor") check.Whole(e, piece.name());
      }

      // The walls stay off the HUD and show their whole width (their height may run past the frame).
      if (eng::GameObject* walls = lv->gameObject().FindChild("Walls")) {
        const Box e = check.Mesh(*walls, "wall");
        EXPECT_GE(e.lo.x, 0.0f) << "walls start at x " << e.lo.x;
        EXPECT_LE(e.hi.x, float(shape.w)) << "walls end at x " << e.hi.x;
      }

      // Where each generator places its balls: the lower half of its disc, a ball's size around it.
      std::vector<BallGen*> gens = lv->gameObject().GetComponentsInChildren<BallGen>();
      ASSERT_FALSE(gens.empty());
      for (size_t i = 0; i < gens.size(); ++i) {
        const BallGen& gen = *gens[i];
        const debugGizmo* gizmo = gen.gameObject().GetComponent<debugGizmo>();
        const float r = gen.isRandomPos ? (gizmo ? gizmo->radius : 3.0f) : 0.0f, half = 0.5f * gen.maxRadius;
        const glm::vec3 at = gen.transform().position();
        Box e;
        for (float dx : {-r - half, r + half})
          for (float dy : {-r - half, half})
            for (float dz : {-half, half}) e.Add(check.Screen(at + glm::vec3(dx, dy, dz)));
        const std::string what = eng::Format("the balls of generator {0}", i + 1);
        check.Whole(e, what);
        check.OffHud(e, what);
      }

      for (const std::string& f : check.faults) ADD_FAILURE() << f;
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

// The camera's fit follows the HUD: the band it frames starts below the HUD's lowest element.
TEST_F(CameraFitTest, TheFramedBandStartsBelowTheHud) {
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    ASSERT_NE(Build(1, s.w, s.h), nullptr);
    const eng::Camera* cam = eng::Camera::main();
    float hudBottom = float(s.h);
    for (const Box& b : HudBoxes()) hudBottom = std::min(hudBottom, b.lo.y);
    const glm::vec4 band = cam->fitRect();
    EXPECT_LT(hudBottom, float(s.h)) << "no HUD measured";
    EXPECT_LE(band.y + band.w, hudBottom + 0.5f);
    EXPECT_GT(band.w, 0.5f * float(s.h));
  }
}

}  // namespace
}  // namespace mf::test
