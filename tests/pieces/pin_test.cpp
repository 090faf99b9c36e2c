// Pins dragged through the real pointer path (a scripted pointer, the main camera, collider
// picking) on the fixture level 5, whose pins stand on pivots turned 0, 180, +90 and -90
// degrees; and the stick skin a pin shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/scripted_pointer.h"
#include "pieces/pin.h"
#include "pieces/stick.h"
#include "tests/pieces/pieces_b_fixture.h"

namespace mf::test {
namespace {

class PinTest : public PiecesBTest {
 protected:
  Pin* PinNamed(const std::string& name) {
    eng::GameObject* go = Find(name + " Pivot/" + name);
    return go ? go->GetComponent<Pin>() : nullptr;
  }
  // A point on the pin's shaft, one unit behind its head.
  static glm::vec3 Grip(Pin* pin) { return pin->transform().TransformPoint({0.0f, -1.0f, 0.0f}); }
  static float Travel(Pin* pin, float startY) { return pin->transform().localPosition().y - startY; }
};

struct DragCase {
  const char* pin;
  std::vector<glm::vec2> moves;  // successive pointer movements in world units
  float slide;                   // expected travel along the pivot's y
  bool pulled;
  glm::vec2 worldMove;  // where that travel takes the pin in the world
};

TEST_F(PinTest, APinSlidesOnlyByThePartsOfTheDragInItsPullDirection) {
  const std::vector<DragCase> cases = {
      {"Ver Up", {{0, 1.5f}, {0, -0.5f}, {0, 1}}, 2.5f, true, {0, 2.5f}},
      {"Ver Up", {{0, -2}}, 0.0f, false, {0, 0}},
      {"Ver Up", {{1.5f, 0.2f}}, 0.2f, true, {0, 0.2f}},  // only the vertical part counts
      {"Ver Down", {{0, -1.5f}}, 1.5f, true, {0, -1.5f}},
      {"Ver Down", {{0, 1.5f}}, 0.0f, false, {0, 0}},
      {"Hor Left", {{-2, 0}}, 2.0f, true, {-2, 0}},
      {"Hor Left", {{2, 0}}, 0.0f, false, {0, 0}},
      // No sideways movement at all counts as a pull to the left: pulled, but moved 0.
      {"Hor Left", {{0, 1.5f}}, 0.0f, true, {0, 0}},
      {"Hor Right", {{3, -1}}, 3.0f, true, {3, 0}},
      // Type None moves only on movements right and up together, by their vertical part.
      {"None Right Up", {{1, 1}, {1, -1}, {-1, 1}, {0.5f, 2}}, 3.0f, true, {0, 3}},
      {"None Right Up", {{-1, 1}, {1, -1}}, 0.0f, false, {0, 0}},
  };
  for (const DragCase& c : cases) {
    std::string name = c.pin;
    SCOPED_TRACE(name + " moved " + std::to_string(c.moves.size()) + " times");
    eng::Engine::Reset();
    StartLevel(5);
    Frames(1);
    Pin* pin = PinNamed(name);
    ASSERT_NE(pin, nullptr);
    float startY = pin->transform().localPosition().y;
    glm::vec3 startWorld = pin->transform().position();
    glm::vec3 at = Grip(pin);
    eng::ScriptedPointer pointer;
    pointer.Press(at);
    for (glm::vec2 m : c.moves) {
      at += glm::vec3(m, 0.0f);
      pointer.Move(at, 6);
    }
    pointer.Hold(2);
    pointer.Run();
    EXPECT_EQ(pin->isPull, c.pulled);
    EXPECT_NEAR(Travel(pin, startY), c.slide, 2e-3f);
    glm::vec3 moved = pin->transform().position() - startWorld;
    EXPECT_NEAR(moved.x, c.worldMove.x, 2e-3f);
    EXPECT_NEAR(moved.y, c.worldMove.y, 2e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
    // Releasing flies a pulled pin out and leaves an unpulled one where it is.
    float before = Travel(pin, startY);
    pointer.Release();
    pointer.Run();
    Frames(30);
    if (c.pulled)
      EXPECT_GT(Travel(pin, startY) - before, 30.0f);
    else
      EXPECT_FLOAT_EQ(Travel(pin, startY), before);
  }
}

TEST_F(PinTest, AReleasedPinFliesAbout160UnitsInTwoSecondsAndStops) {
  StartLevel(5);
  Frames(1);
  Pin* pin = PinNamed("Hor Left");
  ASSERT_NE(pin, nullptr);
  glm::vec3 start = pin->transform().position();
  eng::ScriptedPointer pointer;
  pointer.Press(Grip(pin)).Move(Grip(pin) + glm::vec3(-1, 0, 0), 4).Release();
  pointer.Run();
  float pulled = start.x - pin->transform().position().x;
  EXPECT_NEAR(pulled, 1.0f + 80.0f / 60.0f, 2e-3f);  // the drag, and the flight's first step
  Frames(125);
  float flown = start.x - pin->transform().position().x - 1.0f;
  EXPECT_NEAR(flown, 160.0f, 1.5f);
  Frames(60);
  EXPECT_NEAR(start.x - pin->transform().position().x - 1.0f, flown, 1e-3f);
  EXPECT_NEAR(pin->transform().position().y, start.y, 1e-3f);  // along its axis only
  EXPECT_GE(pin->time, 2.0f);
}

TEST_F(PinTest, ASecondReleaseDuringTheFlyOutSendsThePinFurther) {
  StartLevel(5);
  Frames(1);
  Pin* pin = PinNamed("Ver Up");
  ASSERT_NE(pin, nullptr);
  float startY = pin->transform().localPosition().y;
  eng::ScriptedPointer pointer;
  pointer.Press(Grip(pin)).Move(Grip(pin) + glm::vec3(0, 1, 0), 4).Release();
  pointer.Run();
  Frames(30);
  // Catch it in flight. Picking sees the colliders as of the last physics step, which may
  // lag the flight by a frame or two, so aim well down the shaft.
  pointer.Press(pin->transform().TransformPoint({0.0f, -4.0f, 0.0f})).Release();
  pointer.Run();
  Frames(240);
  float travel = Travel(pin, startY) - 1.0f;
  EXPECT_GT(travel, 185.0f);  // one fly-out alone makes about 160
  EXPECT_LT(travel, 215.0f);
}

TEST_F(PinTest, AfterTheLevelIsDecidedPressesKeepTheGrabAndDragsMoveNothing) {
  StartLevel(5);
  Frames(1);
  Pin* pin = PinNamed("Ver Up");
  ASSERT_NE(pin, nullptr);
  eng::ScriptedPointer pointer;
  pointer.Press(Grip(pin)).Release();
  pointer.Run();
  glm::vec3 grab = pin->offset;
  gm->SetState(GameManager::eState::Clear);
  float y = pin->transform().localPosition().y;
  glm::vec3 lower = pin->transform().TransformPoint({0.0f, -3.0f, 0.0f});
  pointer.Press(lower).Move(lower + glm::vec3(0, 2, 0), 6).Release();
  pointer.Run();
  Frames(30);
  EXPECT_FLOAT_EQ(pin->offset.x, grab.x);
  EXPECT_FLOAT_EQ(pin->offset.y, grab.y);
  EXPECT_FALSE(pin->isPull);
  EXPECT_FLOAT_EQ(pin->transform().localPosition().y, y);
}

TEST_F(PinTest, APinPulledBeforeTheDecisionStillFliesWhenReleasedAfterIt) {
  StartLevel(5);
  Frames(1);
  Pin* pin = PinNamed("Ver Up");
  ASSERT_NE(pin, nullptr);
  float startY = pin->transform().localPosition().y;
  eng::ScriptedPointer pointer;
  pointer.Press(Grip(pin)).Move(Grip(pin) + glm::vec3(0, 1, 0), 4);
  pointer.Run();
  gm->SetState(GameManager::eState::Fail);
  pointer.Release();
  pointer.Run();
  Frames(30);
  EXPECT_GT(Travel(pin, startY), 30.0f);
}

TEST_F(PinTest, APinShowsTheSelectedStickSkinStretchedToItsLength) {
  for (int skin : {0, 2, 3, 6}) {
    SCOPED_TRACE("stick skin " + std::to_string(skin));
    eng::Engine::Reset();
    StartLevel(5, skin);
    Frames(1);
    for (const char* name : {"Ver Up", "Hor Right"}) {
      SCOPED_TRACE(name);
      Pin* pin = PinNamed(name);
      ASSERT_NE(pin, nullptr);
      ASSERT_EQ(pin->transform().childCount(), 7u);
      EXPECT_FLOAT_EQ(pin->pinLength, 6.0f);
      for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(pin->transform().child(k)->gameObject()->activeSelf(), static_cast<int>(k) == skin) << k;
      eng::Transform* shown = pin->transform().child(static_cast<size_t>(skin));
      EXPECT_FLOAT_EQ(shown->Find("pPinCylinder")->localScale().y, pin->pinLength);
      // Upside-down models are turned round on pins pulled to the left only.
      bool upsideDown = shown->gameObject()->GetComponent<Stick>()->isUpsideDown;
      bool turned = std::abs(glm::dot(shown->localRotation(), glm::quat(1, 0, 0, 0))) < 0.01f;
      EXPECT_EQ(turned, upsideDown && pin->dirX == Pin::EDir::Left);
      if (turned) {
        EXPECT_NEAR((shown->localRotation() * glm::vec3(1, 0, 0)).x, -1.0f, 1e-4f);
      }
    }
  }
}

}  // namespace
}  // namespace mf::test
