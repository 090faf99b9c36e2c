// Camera conversions, headless: world -> screen -> world round trips, viewport against
// screen, rays through screen points, for perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

// One camera setup and the screen it is viewed on. Screen size belongs to the case because pixel
// results and the horizontal extent both depend on it.
struct CameraCase {
  const char* name;
  bool ortho;
  glm::vec3 position;
  glm::vec3 euler;  // degrees
  int screenW, screenH;
};

// Later tests pick rows 0 and 3 by index for their exact numbers, so add new cases at the end.
const CameraCase kCases[] = {
    {"portrait perspective", false, {0, 0, 30}, {0, 0, 0}, 720, 1280},
    {"turned perspective", false, {3, 4, 25}, {10, -20, 5}, 720, 1280},
    {"landscape perspective", false, {-2, 1, 18}, {0, 15, 0}, 1280, 720},
    {"orthographic", true, {0, 0, 30}, {0, 0, 0}, 720, 1280},
    {"turned orthographic", true, {1, -2, 20}, {-12, 8, 30}, 1080, 1920},
};

// Each point has to lie in front of every camera in kCases, since the ray check expects a positive
// distance to it.
const glm::vec3 kPoints[] = {{0, 0, 0}, {3, -5, 0}, {-6, 11, 2}, {1, 2, -4}};

class CameraTest : public EngineTest {
 protected:
  // The screen size is set through a static call, so it is put back to 720 x 1280 for whatever
  // runs next.
  void TearDown() override {
    eng::Screen::SetSize(720, 1280);
    EngineTest::TearDown();
  }
  // Sets the screen before the camera exists and tags the object, which Camera::main() needs to
  // find it. Without a parent, the local position and angles are also the world ones.
  eng::Camera* MakeCamera(const CameraCase& c) {
    eng::Screen::SetSize(c.screenW, c.screenH);
    auto* go = eng::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetLocalPosition(c.position);
    go->transform().SetLocalEulerAngles(c.euler);
    auto* cam = go->AddComponent<eng::Camera>();
    cam->orthographic = c.ortho;
    return cam;
  }
};

TEST_F(CameraTest, ConversionsRoundTripAndAgree) {
  for (const CameraCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's camera, so that Camera::main() can only return the one made next.
    eng::Engine::Reset();
    eng::Camera* cam = MakeCamera(c);
    ASSERT_EQ(eng::Camera::main(), cam);
    for (const glm::vec3& p : kPoints) {
      glm::vec3 s = cam->WorldToScreenPoint(p);
      // s.z carries the depth; x and y alone would fit every point along a ray.
      glm::vec3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 2e-3f) << "point " << p.x << "," << p.y << "," << p.z;

      glm::vec3 v = cam->WorldToViewportPoint(p);
      // Viewport coordinates run from 0 to 1 across the screen, so 0.5 on a 720 wide screen is
      // pixel 360. Depth is the same in both forms.
      EXPECT_NEAR(v.x * c.screenW, s.x, 1e-2f);
      EXPECT_NEAR(v.y * c.screenH, s.y, 1e-2f);
      EXPECT_FLOAT_EQ(v.z, s.z);

      // The ray through the screen point passes through the world point.
      glm::vec3 origin, dir;
      cam->ScreenPointToRay(glm::vec2(s), origin, dir);
      EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
      glm::vec3 toP = p - origin;
      // Removing the part of toP that runs along dir leaves the distance from the ray's line,
      // which holds only for a dir of length one. The last check rules out a point behind the
      // origin.
      glm::vec3 off = toP - dir * glm::dot(toP, dir);
      EXPECT_NEAR(glm::length(off), 0.0f, 2e-3f);
      EXPECT_GT(glm::dot(toP, dir), 0.0f);
    }
  }
}

TEST_F(CameraTest, UnturnedCameraLooksDownMinusZAtTheScreenCentre) {
  eng::Camera* cam = MakeCamera(kCases[0]);
  glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 360.0f, 1e-3f);
  EXPECT_NEAR(s.y, 640.0f, 1e-3f);
  EXPECT_NEAR(s.z, 30.0f, 1e-4f);  // distance along the view axis
  // +X to the right, +Y up.
  glm::vec3 right = cam->WorldToScreenPoint({1, 0, 0}), up = cam->WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(right.x, s.x);
  EXPECT_NEAR(right.y, s.y, 1e-3f);
  EXPECT_GT(up.y, s.y);
  // The vertical field of view spans the screen height: the top edge at depth 30 is 30*tan(30°) up.
  glm::vec3 top = cam->ScreenToWorldPoint({360, 1280, 30});
  // Half of a 60 degree vertical view gives 30 * tan(30°), about 17.32 units. MakeCamera sets no
  // angle, so this also pins the camera's default.
  EXPECT_NEAR(top.y, 30.0f * std::tan(glm::radians(30.0f)), 1e-3f);
  EXPECT_NEAR(top.z, 0.0f, 1e-3f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  eng::Camera* cam = MakeCamera(kCases[3]);
  cam->orthographicSize = 12.5f;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 12.5f, 0}).y, 1280.0f, 1e-2f);
  // Half the width is the size times the aspect: 12.5 * 720 / 1280 is about 7.03 units, which
  // lands on the right edge.
  EXPECT_NEAR(cam->WorldToScreenPoint({12.5f * 720.0f / 1280.0f, 0, 0}).x, 720.0f, 1e-2f);
  // Depth does not move a point on screen.
  EXPECT_NEAR(cam->WorldToScreenPoint({2, 3, -5}).x, cam->WorldToScreenPoint({2, 3, 5}).x, 1e-3f);
}

TEST_F(CameraTest, MainCameraNeedsTheTagAndAnEnabledComponent) {
  auto* other = eng::GameObject::Create("Other");
  other->AddComponent<eng::Camera>();
  EXPECT_EQ(eng::Camera::main(), nullptr);
  eng::Camera* cam = MakeCamera(kCases[0]);
  EXPECT_EQ(eng::Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
  // Enabled again first, so the next null comes from the inactive object alone.
  cam->SetEnabled(true);
  cam->gameObject().SetActive(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

}  // namespace
