// ScriptedPointer: a pointer for tests and tools. It queues one sample per frame (press at a
// world point, move along a straight path over N frames, hold, release) and feeds them through
// the same path a real mouse takes (PointerSystem::Feed), one per frame's input phase. World
// points are turned into screen points through the main camera when they are played, so the
// pointer lands where the camera sees that point.
//
//   eng::ScriptedPointer p;
//   p.Press(pin.position()).Move(pin.position() + glm::vec3(0, 2, 0), 10).Release();
//   p.Run();  // frames of 1/60 s until it has played out
#pragma once
#include <deque>

#include <glm/glm.hpp>

namespace eng {

class PointerSystem;

class ScriptedPointer {
 public:
  ScriptedPointer();
  ~ScriptedPointer();
  ScriptedPointer(const ScriptedPointer&) = delete;
  ScriptedPointer& operator=(const ScriptedPointer&) = delete;

  // One frame: the pointer goes down at a world point.
  ScriptedPointer& Press(const glm::vec3& world);
  // `frames` frames, held: evenly spaced points from the last point to `world`, the last
  // one at `world`.
  ScriptedPointer& Move(const glm::vec3& world, int frames);
  // `frames` frames held where it is.
  ScriptedPointer& Hold(int frames);
  // One frame: the pointer goes up where it is.
  ScriptedPointer& Release();
  // The same in screen pixels (origin bottom left).
  ScriptedPointer& PressScreen(const glm::vec2& screen);
  ScriptedPointer& MoveScreen(const glm::vec2& screen, int frames);

  bool done() const { return steps_.empty(); }
  // Runs engine frames of `dt` until every step has played.
  void Run(float dt = 1.0f / 60.0f);

  // Plays the next step into the pointer system (called by it once per frame).
  void PlayNext(PointerSystem& pointer);

 private:
  struct Step {
    glm::vec3 point;
    bool world;  // point is a world point (else screen pixels)
    bool pressed;
  };
  std::deque<Step> steps_;
  Step last_{glm::vec3(0.0f), false, false};
};

}  // namespace eng
