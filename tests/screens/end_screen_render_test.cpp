// What the player sees behind the end-of-level screens, on a real OpenGL ES context: the
// clear screen and the full gift box remove the level as they open, the fail screen leaves
// it, and behind every one of them the blur shows the level as it was (darkened by the
// popup's backdrop as that fades in), never the empty scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay.h"
#include "data/data_manager.h"
#include "data/gift_reward_data.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "game/game_manager.h"
#include "screens/gift_box.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

// The popups' backdrop, "#101830B0".
const glm::vec3 kBackdrop(0x10, 0x18, 0x30);
constexpr float kBackdropAlpha = float(0xB0) / 255.0f;

// Mean colour of the rows 10 to 150 pixels above the bottom: below the popups' panel, where
// level 1 and level 3 have their bottles and floor.
glm::vec3 BottomBandMean(int w, int h, const std::vector<uint8_t>& rgba) {
  glm::dvec3 sum(0.0);
  long long n = 0;
  for (int y = h - 150; y < h - 10; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      sum += glm::dvec3(p[0], p[1], p[2]);
      ++n;
    }
  return glm::vec3(sum / double(n));
}

// How far `c` is from every mix of `plain` with the backdrop over it, from none to full.
float DistanceFromBackdropMixes(glm::vec3 c, glm::vec3 plain) {
  const glm::vec3 full = glm::mix(plain, kBackdrop, kBackdropAlpha);
  const glm::vec3 way = full - plain;
  const float t = std::clamp(glm::dot(c - plain, way) / std::max(glm::dot(way, way), 1e-6f), 0.0f, 1.0f);
  return glm::length(c - (plain + way * t));
}

struct EndScreenCase {
  const char* name;
  int level;
  std::vector<int> pulls;
  bool fillsTheGiftMeter;
  std::function<bool()> shown;
};

bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class EndScreenRender : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    if (!window.Open(eng::WindowSettings::Offscreen()))
      GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    ASSERT_TRUE(gl.Init());
    eng::Screen::SetSize(720, 1280);
  }
  void TearDown() override {
    eng::RenderSystem::SetBackend(nullptr);
    InGameTest::TearDown();
  }
  // One frame of the game, drawn as the window would draw it.
  glm::vec3 FrameBand() {
    eng::Engine::Get().Frame(1.0f / 60.0f);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(gl.ReadPixels(w, h, rgba));
    return w > 0 ? BottomBandMean(w, h, rgba) : glm::vec3(-1000.0f);
  }

  eng::Window window;
  eng::GlRenderer gl;  // declared after the window: goes first, while its context lives
};

TEST_F(EndScreenRender, TheBlurBehindEveryEndScreenShowsTheLevelNeverTheEmptyScene) {
  const EndScreenCase cases[] = {
      {"clear", 1, {1}, false, [] { return Shown(UILevelClear::Inst()); }},
      {"fail", 3, {1, 2}, false, [] { return Shown(UILevelFail::Inst()); }},
      {"gift box", 1, {1}, true, [] { return Shown(GiftBoxFilled::Inst()); }},
  };
  for (const EndScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine::Reset();
    eng::Store::DeleteAll();
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    if (c.fillsTheGiftMeter) {
      const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(0);
      ASSERT_NE(gift, nullptr);
      user->SetMyGiftPoint(std::max(0.0f, gift->GetPoint() - 1.0f));
    }
    user->OnSave();
    AutoplayRequest req;
    req.level = c.level;
    req.pulls = c.pulls;
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    ASSERT_FALSE(c.shown()) << "the screen comes a second after the decision";

    // From here every frame is drawn, as in the game's window.
    eng::RenderSystem::SetBackend(&gl);
    eng::Engine::Get().System<eng::RenderSystem>();
    // The last frame before the screen shows the level; the frame the screen opens in is
    // the first one under it, then the next half second (the entrance and beyond).
    glm::vec3 level(0.0f), now(0.0f);
    int drawn = 0;
    while (!c.shown() && drawn < 120) {
      level = now;
      now = FrameBand();
      ++drawn;
    }
    ASSERT_TRUE(c.shown());
    ASSERT_GT(drawn, 1);
    const eng::Color bg = eng::Camera::main()->backgroundColor;
    const glm::vec3 empty = glm::vec3(bg.r, bg.g, bg.b) * 255.0f;
    ASSERT_GT(glm::length(level - empty), 60.0f) << "the level's own colours differ from the empty scene's";
    std::vector<glm::vec3> under{now};
    for (int i = 0; i < 30; ++i) under.push_back(FrameBand());
    for (size_t i = 0; i < under.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i << " of the screen");
      EXPECT_LT(DistanceFromBackdropMixes(under[i], level), 10.0f)
          << "the level (" << level.r << "," << level.g << "," << level.b << ") under the backdrop, not ("
          << under[i].r << "," << under[i].g << "," << under[i].b << ")";
      EXPECT_GT(DistanceFromBackdropMixes(under[i], empty), 30.0f) << "not the empty scene";
    }
    eng::RenderSystem::SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace mf::test
