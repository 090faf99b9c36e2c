// The window's event pump: mouse and touch become pointer samples in drawable pixels with
// the origin at the bottom left; touches echoed as mouse events count once; the mouse wheel
// becomes notches at the mouse's position; quitting ends the pump. Events are pushed into SDL's queue as the platform would deliver them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/sdl_window.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Sample {
  glm::vec2 at;
  bool pressed;
};

class SdlWindow : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    if (!window.Open(ws)) GTEST_SKIP() << "no window can be made here";
    window.PumpEvents();  // whatever the window's opening queued
    window.onPointer = [this](glm::vec2 at, bool pressed) { samples.push_back({at, pressed}); };
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  eng::Window window;
  std::vector<Sample> samples;
};

TEST_F(SdlWindow, MouseBecomesPointerSamplesFromTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Mouse(SDL_MOUSEMOTION, 110, 250);
  Mouse(SDL_MOUSEBUTTONUP, 120, 300);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // a touch echoed as a mouse press
  ASSERT_TRUE(window.PumpEvents());
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].at, glm::vec2(100.5f, 1280.0f - 200.5f));
  EXPECT_TRUE(samples[0].pressed);
  EXPECT_EQ(samples[1].at, glm::vec2(110.5f, 1280.0f - 250.5f));
  EXPECT_TRUE(samples[1].pressed);
  EXPECT_EQ(samples[2].at, glm::vec2(120.5f, 1280.0f - 300.5f));
  EXPECT_FALSE(samples[2].pressed);
}

TEST_F(SdlWindow, FirstFingerDrivesThePointer) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  ASSERT_TRUE(window.PumpEvents());
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].at, glm::vec2(180.0f, 960.0f));
  EXPECT_TRUE(samples[0].pressed);
  EXPECT_EQ(samples[1].at, glm::vec2(360.0f, 640.0f));
  EXPECT_EQ(samples[2].at, glm::vec2(360.0f, 320.0f));
  EXPECT_FALSE(samples[2].pressed);
}

TEST_F(SdlWindow, TheWheelBecomesNotchesWhereTheMouseIs) {
  struct Turn {
    glm::vec2 at, notches;
  };
  std::vector<Turn> turns;
  window.onWheel = [&](glm::vec2 at, glm::vec2 notches) { turns.push_back({at, notches}); };
  auto wheel = [](int x, int y, float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.x = static_cast<Sint32>(dx);
    e.wheel.y = static_cast<Sint32>(dy);
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  };
  wheel(100, 200, 0.0f, -1.0f);  // one notch towards the player
  wheel(300, 400, 0.0f, 2.5f);   // a touchpad's scroll, in parts of notches
  Mouse(SDL_MOUSEMOTION, 5, 5);  // the pointer is told apart
  ASSERT_TRUE(window.PumpEvents());
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].at, glm::vec2(100.5f, 1280.0f - 200.5f));
  EXPECT_EQ(turns[0].notches, glm::vec2(0.0f, -1.0f));
  EXPECT_EQ(turns[1].at, glm::vec2(300.5f, 1280.0f - 400.5f));
  EXPECT_EQ(turns[1].notches, glm::vec2(0.0f, 2.5f));
  EXPECT_EQ(samples.size(), 1u);
}

TEST_F(SdlWindow, QuittingEndsThePump) {
  EXPECT_TRUE(window.PumpEvents());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window.PumpEvents());
  EXPECT_FALSE(window.isOpen());
}

}  // namespace
