// Pointer routing: presses reach the collider under the pointer through the main camera,
// drags go to what was pressed every frame it is held, releases end it.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/pointer_system.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "tests/engine/physics_helpers.h"

namespace mf::test {
namespace {

using eng::GameObject;

class PointerInput : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(720, 1280);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, 30});
    camera = cam->AddComponent<eng::Camera>();
  }
  eng::Camera* camera = nullptr;
};

// Records where the pointer is, in world units at depth 0, on every drag.
class DragTrack : public eng::Component {
 public:
  std::vector<glm::vec3> points;
  void OnPointerDrag() override {
    eng::Camera* cam = eng::Camera::main();
    glm::vec3 screen = eng::Input::mousePosition();
    screen.z = cam->WorldToScreenPoint(transform().position()).z;
    points.push_back(cam->ScreenToWorldPoint(screen));
  }
};

TEST_F(PointerInput, PressDragReleaseReachThePressedObjectEvenOffIt) {
  GameObject* pin = MakeBox("Pin", {2, 1, 0}, {1, 1, 1});
  auto* log = pin->AddComponent<EventLog>();
  auto* track = pin->AddComponent<DragTrack>();
  log->SetEnabled(false);  // pointer events reach disabled components too
  eng::ScriptedPointer pointer;
  pointer.Press({2, 1, 0}).Move({6, 1, 0}, 10).Release();
  pointer.Run();

  ASSERT_EQ(log->events.size(), 12u);
  EXPECT_EQ(log->events.front(), "down");
  EXPECT_EQ(log->Count("drag"), 10);
  EXPECT_EQ(log->events.back(), "up");
  ASSERT_EQ(track->points.size(), 10u);
  EXPECT_NEAR(track->points[0].x, 2.4f, 1e-3f);
  EXPECT_NEAR(track->points[9].x, 6.0f, 1e-3f);  // far off the pin, still its drag
  EXPECT_NEAR(track->points[9].y, 1.0f, 1e-3f);
  EXPECT_FALSE(eng::Input::GetMouseButton(0));
}

TEST_F(PointerInput, PressOnNothingOrWithoutCameraReachesNoOne) {
  GameObject* pin = MakeBox("Pin", {2, 1, 0}, {1, 1, 1});
  auto* log = pin->AddComponent<EventLog>();
  {
    eng::ScriptedPointer pointer;
    pointer.Press({-3, -3, 0}).Move({2, 1, 0}, 5).Release();  // moving onto it is no press
    pointer.Run();
  }
  EXPECT_TRUE(log->events.empty());
  camera->SetEnabled(false);
  eng::Input::FeedPointer({360, 640}, true);
  Frames(2);
  eng::Input::FeedPointer({360, 640}, false);
  Frames(1);
  EXPECT_TRUE(log->events.empty());
  EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
}

TEST_F(PointerInput, TriggerVolumesCountOnlyOnObjectsWithoutSolidColliders) {
  GameObject* pin = MakeBox("Pin", {0, 0, 0}, {1, 1, 1});
  // A floor-like object: a solid part off to the side and a large volume in front of the pin.
  GameObject* floor = MakeBox("Floor", {3, 3, 0}, {1, 1, 1});
  auto* volume = floor->AddComponent<eng::BoxCollider>();
  volume->isTrigger = true;
  volume->center = {-3, -3, 2};
  volume->size = {4, 4, 1};
  auto* pinLog = pin->AddComponent<EventLog>();
  auto* floorLog = floor->AddComponent<EventLog>();
  eng::ScriptedPointer pointer;
  pointer.Press({0, 0, 0}).Release();
  pointer.Run();
  EXPECT_EQ(pinLog->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(floorLog->events.empty());
  // A volume with no solid collider of its own takes presses, even in front of a pin.
  GameObject* zone = MakeBox("Zone", {0, 0, 2}, {2, 2, 1}, true);
  auto* zoneLog = zone->AddComponent<EventLog>();
  pointer.Press({0, 0, 0}).Release();
  pointer.Run();
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(pinLog->events.size(), 2u);
}

TEST_F(PointerInput, ChildColliderPressReachesItsRigidBodysObjectAndQuickClicksCount) {
  GameObject* body = GameObject::Create("Body");
  auto* rb = body->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  GameObject* part = GameObject::Create("Part", &body->transform());
  part->transform().SetLocalPosition({-2, 0, 0});
  part->AddComponent<eng::BoxCollider>();
  auto* bodyLog = body->AddComponent<EventLog>();
  auto* partLog = part->AddComponent<EventLog>();
  // Press and release inside one frame, as a fast tap gives them.
  glm::vec2 screen(camera->WorldToScreenPoint({-2, 0, 0}));
  eng::Input::FeedPointer(screen, true);
  eng::Input::FeedPointer(screen, false);
  Frames(1);
  EXPECT_EQ(partLog->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(bodyLog->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_NEAR(eng::Input::mousePosition().x, screen.x, 1e-3f);
}

TEST_F(PointerInput, UserInterfaceHitTestTakesThePress) {
  GameObject* pin = MakeBox("Pin", {0, 0, 0}, {1, 1, 1});
  auto* log = pin->AddComponent<EventLog>();
  eng::Engine::Get().System<eng::PointerSystem>().SetUiHitTest([](const glm::vec2&) { return true; });
  eng::ScriptedPointer pointer;
  pointer.Press({0, 0, 0}).Hold(3).Release();
  pointer.Run();
  EXPECT_TRUE(log->events.empty());
}

}  // namespace
}  // namespace mf::test
