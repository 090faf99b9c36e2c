// The app's pause and resume as SDL reports them (going to the background and back, or the
// window minimised and restored) reach the window's callback, and through the application
// state every active component, the ads wrapper among them, which tells the ad SDK.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/platform/sdl_window.h"
#include "engine/resources/resources.h"
#include "engine/sdk/ad_sdk.h"
#include "services/iron_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

class AppPause : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    if (!window.Open(ws)) GTEST_SKIP() << "no window can be made here";
    window.PumpEvents();
  }
  void TearDown() override {
    eng::Application::Reset();
    EngineTest::TearDown();
  }
  static void PushApp(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  eng::Window window;
};

TEST_F(AppPause, BackgroundForegroundMinimiseAndRestoreReachTheCallback) {
  std::vector<bool> heard;
  window.onAppPause = [&](bool paused) { heard.push_back(paused); };
  PushApp(SDL_APP_WILLENTERBACKGROUND);
  PushApp(SDL_APP_DIDENTERFOREGROUND);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(window.PumpEvents());
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AppPause, TheAdsWrapperForwardsPauseThenResumeToTheSdk) {
  mf::IronManager::Inst();
  Frames(1);
  std::vector<bool> sdkStates;
  window.onAppPause = [&](bool paused) {
    eng::Application::SetPaused(paused);
    sdkStates.push_back(eng::sdk::AdSdk::Get().paused());
  };
  PushApp(SDL_APP_WILLENTERBACKGROUND);
  PushApp(SDL_APP_DIDENTERFOREGROUND);
  window.PumpEvents();
  EXPECT_EQ(sdkStates, (std::vector<bool>{true, false}));
}

}  // namespace
