// What a player reads off a level before touching it: a pin's knob (the thing to drag) never
// looks like a wall's post (a round cap that does nothing), in any stick skin, and a fake
// bottle carries a trap sign where a real one shows its count. Outlines are compared as the
// camera sees them, looking down the depth axis, on a grid over each piece's own square.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/contrast.h"
#include "tools/skin_pictures.h"

namespace mf::test {
namespace {

constexpr int kGrid = 32;
// Two outlines closer than this (a share of the grid's cells) read as the same shape: a
// sphere and an end-on cylinder of the same width differ by about 1%, a ring and a disc by 15%.
constexpr double kSameShape = 0.08;

struct Outline {
  std::vector<bool> cells = std::vector<bool>(kGrid * kGrid, false);
  glm::vec3 lo{1e9f}, hi{-1e9f};  // the mesh's box in the frame it was read in
};

double Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The cells whose centre some triangle of the renderer's mesh covers, seen along -z in the
// frame `frame` takes world points into, over the square around the mesh's outline.
Outline OutlineOf(const eng::MeshRenderer& r, const glm::mat4& frame = glm::mat4(1.0f)) {
  Outline o;
  const eng::MeshData* mesh = eng::Meshes::Get(r.mesh);
  if (!mesh) return o;
  const glm::mat4 m = frame * r.transform().localToWorld();
  std::vector<glm::vec3> pts;
  for (const eng::MeshVertex& v : mesh->vertices) {
    pts.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
    o.lo = glm::min(o.lo, pts.back());
    o.hi = glm::max(o.hi, pts.back());
  }
  const float side = std::max(o.hi.x - o.lo.x, o.hi.y - o.lo.y);
  const glm::vec2 origin = 0.5f * (glm::vec2(o.lo) + glm::vec2(o.hi)) - glm::vec2(0.5f * side);
  const float cell = side / kGrid;
  auto index = [&](float v, float from) { return std::clamp(static_cast<int>((v - from) / cell), 0, kGrid - 1); };
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    glm::vec2 a(pts[mesh->indices[t]]), b(pts[mesh->indices[t + 1]]), c(pts[mesh->indices[t + 2]]);
    if (std::abs(Cross(a, b, c)) < 1e-9) continue;  // edge-on to the camera
    glm::vec2 tlo = glm::min(a, glm::min(b, c)), thi = glm::max(a, glm::max(b, c));
    for (int j = index(tlo.y, origin.y); j <= index(thi.y, origin.y); ++j)
      for (int i = index(tlo.x, origin.x); i <= index(thi.x, origin.x); ++i) {
        glm::vec2 p = origin + cell * glm::vec2(i + 0.5f, j + 0.5f);
        double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) o.cells[j * kGrid + i] = true;
      }
  }
  return o;
}

double Difference(const Outline& a, const Outline& b) {
  int differ = 0;
  for (size_t k = 0; k < a.cells.size(); ++k) differ += a.cells[k] != b.cells[k];
  return static_cast<double>(differ) / static_cast<double>(a.cells.size());
}

// The shown stick's knob: the first active "Head" under the pin.
eng::GameObject* Knob(eng::GameObject& pin) {
  eng::GameObject* head = nullptr;
  pin.Walk(
      [&](eng::GameObject* g) {
        if (g->name() == "Head") head = g;
        return head == nullptr;
      },
      false);
  return head;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class PieceLooksTest : public InGameTest {};

// For every stick skin: the knob's outline is not a post's, in any level, and a bright rim
// runs round it that shows whichever way the stick is mounted. Posts are caps of their
// walls' own colour, so the bright, shaped knob is the one thing that invites a drag.
TEST_F(PieceLooksTest, NoKnobOfAnySkinLooksLikeAWallPost) {
  if (!UserManager::Inst()->isLoaded()) UserManager::Inst()->OnLoad();
  const int skins = tools::StickSkinCount();
  ASSERT_GE(skins, 1);

  // The walls' posts of every level, and what they are drawn with.
  std::vector<Outline> posts;
  std::vector<std::string> postNames;
  for (int n = 1; n <= 30; ++n) {
    eng::GameObject* root = eng::Templates::Instantiate(eng::Format("Prefabs/Level/Level {0}", n));
    ASSERT_NE(root, nullptr) << eng::Templates::LastError();
    eng::GameObject* walls = root->FindChild("Walls");
    ASSERT_NE(walls, nullptr);
    const eng::MeshRenderer* wall = nullptr;
    for (eng::Transform* t : walls->transform().children())
      if (StartsWith(t->gameObject()->name(), "Wall")) wall = t->gameObject()->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(wall, nullptr);
    for (eng::Transform* t : walls->transform().children()) {
      if (!StartsWith(t->gameObject()->name(), "Post")) continue;
      const std::string name = eng::Format("Level {0} {1}", n, t->gameObject()->name());
      auto* r = t->gameObject()->GetComponent<eng::MeshRenderer>();
      ASSERT_NE(r, nullptr) << name;
      EXPECT_EQ(r->currentMaterial(), wall->currentMaterial()) << name << " is not drawn as its wall";
      EXPECT_EQ(r->effectiveColor(), wall->effectiveColor()) << name << " is not its wall's colour";
      posts.push_back(OutlineOf(*r));
      postNames.push_back(name);
    }
    eng::Destroy(root);
    Frames(1);
  }
  ASSERT_FALSE(posts.empty());

  // The measure tells a round knob from a post: a ball of a post's width reads as one.
  {
    eng::GameObject* ball = eng::GameObject::Create("Round knob");
    ball->transform().SetLocalScale(glm::vec3(0.55f));
    ball->AddComponent<eng::MeshRenderer>()->mesh = "Sphere";
    EXPECT_LT(Difference(OutlineOf(*ball->GetComponent<eng::MeshRenderer>()), posts.front()), kSameShape);
    eng::Destroy(ball);
  }

  for (int skin = 0; skin < skins; ++skin) {
    SCOPED_TRACE(eng::Format("Stick {0}", skin));
    // Asked for again: the level templates built above come and go with a frame of the
    // engine, and the user data's object may go with them.
    UserManager* user = UserManager::Inst();
    if (!user->isLoaded()) user->OnLoad();
    user->SetSelectedStick(skin);
    // The knob as the pin template shows it, in the pin's own frame (pulled along +y).
    eng::GameObject* pin = eng::Templates::Instantiate("Prefabs/Pieces/Pin");
    ASSERT_NE(pin, nullptr) << eng::Templates::LastError();
    eng::GameObject* head = Knob(*pin);
    ASSERT_NE(head, nullptr);
    auto* knob = head->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(knob, nullptr);
    const Outline shape = OutlineOf(*knob);
    for (size_t p = 0; p < posts.size(); ++p)
      EXPECT_GE(Difference(shape, posts[p]), kSameShape) << "the knob has the outline of " << postNames[p];

    // The rim: bright, unlit, round the knob's whole outline, inside its depth.
    const eng::MeshRenderer* rim = nullptr;
    for (auto* r : head->GetComponentsInChildren<eng::MeshRenderer>())
      if (r != knob && r->currentMaterial() && r->currentMaterial()->shading == "unlit" &&
          Luminance(r->effectiveColor()) >= 0.8)
        rim = r;
    ASSERT_NE(rim, nullptr) << "no bright rim on the knob";
    const Outline ring = OutlineOf(*rim);
    for (int k = 0; k < 2; ++k) {
      EXPECT_LT(ring.lo[k], shape.lo[k] - 0.04f);
      EXPECT_GT(ring.hi[k], shape.hi[k] + 0.04f);
    }
    EXPECT_GE(ring.lo.z, shape.lo.z) << "the rim would cover the knob when the stick is mounted the other way";
    EXPECT_LE(ring.hi.z, shape.hi.z) << "the rim covers the knob";
    const std::string knobMesh = knob->mesh;
    const std::string knobMaterial = knob->materialPath;
    eng::Destroy(pin);
    Frames(1);

    // Every level's pins show that same knob.
    for (int n = 1; n <= 30; ++n) {
      eng::GameObject* root = eng::Templates::Instantiate(eng::Format("Prefabs/Level/Level {0}", n));
      ASSERT_NE(root, nullptr) << eng::Templates::LastError();
      for (Pin* p : root->GetComponentsInChildren<Pin>()) {
        eng::GameObject* h = Knob(p->gameObject());
        ASSERT_NE(h, nullptr) << "Level " << n;
        auto* r = h->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr) << "Level " << n;
        EXPECT_EQ(r->mesh, knobMesh) << "Level " << n;
        EXPECT_EQ(r->materialPath, knobMaterial) << "Level " << n;
      }
      eng::Destroy(root);
      Frames(1);
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// In every level each fake bottle, and only a fake one, shows its trap sign from the start:
// a red sign with a mark on it that stands out, in front of the bottle and within its width.
// The sign goes with the bottle when it bursts on the floor.
TEST_F(PieceLooksTest, EveryFakeBottleShowsItsTrapSign) {
  int fakes = 0;
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(eng::Format("Level {0}", n));
    eng::Engine::Reset();  // a fresh game for each level, as at start-up
    UserManager* user = UserManager::Inst();
    if (!user->isLoaded()) user->OnLoad();
    user->SetLevel(n);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(2);  // the level makes its bottles before its first frame, they set up before theirs
    Level* lv = GameManager::Inst()->level();
    ASSERT_NE(lv, nullptr);
    ASSERT_FALSE(lv->bowlList.empty());
    for (const eng::Ref<Bowl>& ref : lv->bowlList) {
      Bowl* bowl = ref.get();
      ASSERT_NE(bowl, nullptr);
      eng::GameObject* sign = bowl->trapMark.get();
      ASSERT_NE(sign, nullptr) << "the bottle template has no trap sign";
      const bool fake = bowl->targetCnt == 0;
      EXPECT_EQ(sign->activeInHierarchy(), fake) << "a bottle for " << bowl->targetCnt;
      if (!fake) continue;
      ++fakes;
      // Its red face, and the mark in front of it.
      const eng::MeshRenderer* face = nullptr;
      float faceFront = -1e9f;
      for (auto* r : sign->GetComponentsInChildren<eng::MeshRenderer>()) {
        eng::Color c = r->effectiveColor();
        if (c.r >= 0.7f && c.g <= 0.35f && c.b <= 0.35f && r->currentMaterial()->shading == "unlit") {
          face = r;
          faceFront = OutlineOf(*r).hi.z;
        }
      }
      ASSERT_NE(face, nullptr) << "no red face on the trap sign";
      bool marked = false;
      for (auto* r : sign->GetComponentsInChildren<eng::MeshRenderer>())
        marked =
            marked || (OutlineOf(*r).hi.z > faceFront && Contrast(r->effectiveColor(), face->effectiveColor()) >= 3.0);
      EXPECT_TRUE(marked) << "nothing stands out on the red face";
      // On the bottle: in front of its glass, within its width.
      auto* glass = bowl->gameObject().FindChild("Bottle")->GetComponent<eng::MeshRenderer>();
      const Outline bottle = OutlineOf(*glass), red = OutlineOf(*face);
      EXPECT_GT(red.lo.z, bottle.hi.z);
      EXPECT_GT(red.lo.x, bottle.lo.x);
      EXPECT_LT(red.hi.x, bottle.hi.x);
      EXPECT_GT(red.hi.x - red.lo.x, 0.35f * (bottle.hi.x - bottle.lo.x)) << "too small to read";

      bowl->SetIsOnFloor(true);
      EXPECT_FALSE(sign->activeInHierarchy()) << "the sign stays where the bottle burst";
    }
  }
  EXPECT_GE(fakes, 3) << "the levels hold fake bottles";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mf::test
