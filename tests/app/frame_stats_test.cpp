// --stats: the spread of the game thread's CPU per frame, and what a run with --stats prints.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_stats.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "screens/hud_level.h"
#include "tests/game/in_game_fixture.h"

namespace {

TEST(FrameStats, SpreadIsNearestRankOfTheFrames) {
  struct Case {
    std::vector<double> ms;
    double p50, p99, max;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
  // Nearest rank takes the value at position ceil(p * n) of the sorted frames, so each result is a
  // frame that really occurred, never an average of two. With four frames p50 is position 2 (value
  // 2), and p99 is ceil(3.96) = 4 (value 4). No frames at all must give zeros.
  const Case cases[] = {{{}, 0, 0, 0}, {{3.0}, 3, 3, 3}, {{1, 2, 3, 4}, 2, 4, 4}, {hundred, 50, 99, 100}};
  for (const Case& c : cases) {
    mf::FrameStats::Spread s = mf::FrameStats::SpreadOf(c.ms);
    EXPECT_EQ(s.p50, c.p50) << c.ms.size() << " frames";
    EXPECT_EQ(s.p99, c.p99) << c.ms.size() << " frames";
    EXPECT_EQ(s.max, c.max) << c.ms.size() << " frames";
  }
}

TEST(FrameStats, ThreadClockCountsWorkNotSleep) {
  const double t0 = mf::ThreadCpuMs();
  // Volatile makes every addition a real load and store, so the loop can't be optimised away and
  // leave no work to measure.
  volatile double x = 0;
  for (int i = 0; i < 20000000; ++i) x = x + i;
  const double worked = mf::ThreadCpuMs() - t0;
  EXPECT_GT(worked, 1.0);
  const double t1 = mf::ThreadCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A wall clock would show at least the 50 ms slept; the limit of 10 leaves room for the cost of
  // the call itself.
  EXPECT_LT(mf::ThreadCpuMs() - t1, 10.0);
}

TEST(FrameStats, HeadlessRunWithStatsReportsItsFirstFrameAndCpuSpread) {
  auto dir = std::filesystem::temp_directory_path() / "mf-frame-stats";
  std::filesystem::remove_all(dir);
  // popen hands back stdout only, so stderr is merged into it and also appears in the failure
  // messages.
  std::string cmd = std::string(MF_BINARY) + " --headless --frames 120 --stats --data-dir " + dir.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf;
  // Reads to the end of the output before pclose waits for the process, which could otherwise
  // block on a full pipe.
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  EXPECT_EQ(pclose(p), 0) << out;
  std::filesystem::remove_all(dir);
  EXPECT_NE(out.find("stats: first frame drawn"), std::string::npos) << out;
  EXPECT_NE(out.find("stats: first game frame drawn"), std::string::npos) << out;
  // One line a game second, then the whole run's.
  EXPECT_NE(out.find("cpu p50 "), std::string::npos) << out;
  const auto total = out.find("stats: 120 frames, cpu per frame p50 ");
  ASSERT_NE(total, std::string::npos) << out;
  double p50 = -1, p99 = -1, max = -1;
  // Parsing starts at the whole-run line found above; a result of 3 means every figure was read.
  ASSERT_EQ(
      std::sscanf(out.c_str() + total, "stats: 120 frames, cpu per frame p50 %lf p99 %lf max %lf", &p50, &p99, &max),
      3);
  EXPECT_GE(p50, 0.0);
  EXPECT_LE(p50, p99);
  EXPECT_LE(p99, max);
}

}  // namespace


namespace mf::test {
namespace {

class FrameStatsOverlay : public InGameTest {
 protected:
  void TearDown() override {
    // The overlay text and screen size are static state that would carry over into later tests.
    eng::RenderSystem::SetOverlayText("");
    eng::Screen::SetSize(720, 1280);
    InGameTest::TearDown();
  }
};

// The on-screen figures (four lines of 22 pixels, about 360 wide) sit clear of every element
// the HUD draws, at every screen shape.
TEST_F(FrameStatsOverlay, TheFiguresSitClearOfTheHud) {
  const glm::ivec2 shapes[] = {{720, 1280}, {1080, 2400}, {960, 1280}, {1280, 720}};
  for (glm::ivec2 shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    eng::Engine::Reset();
    eng::Screen::SetSize(shape.x, shape.y);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(2);
    mf::FrameStats stats(true);
    stats.Add(1.0, 2.0, 10, 1, 20, 0.5);  // a whole second: the figures go up
    eng::RenderFrame f;
    eng::RenderSystem::Gather(f);
    ASSERT_FALSE(f.overlayText.empty());
    const glm::vec2 at = f.overlayTextAt;
    ASSERT_GE(at.x, 0.0f);
    // The anchor is the top left corner and y grows upwards: with at.y = 1000 the box spans 912 to
    // 1000.
    const glm::vec2 lo(at.x, at.y - 4 * 22.0f), hi(at.x + 360.0f, at.y);
    HudLevel* hud = eng::Engine::Get().FindObjectOfType<HudLevel>();
    ASSERT_NE(hud, nullptr);
    int measured = 0;
    for (eng::ui::Graphic* g : hud->gameObject().GetComponentsInChildren<eng::ui::Graphic>(false)) {
      // A fully transparent graphic still counts if it takes touches, as the figures would cover
      // its touch area.
      if (g->color.a <= 0.001f && !g->raycastTarget) continue;
      glm::vec4 r;
      if (!eng::ui::System().ScreenRect(&g->gameObject(), r)) continue;
      ++measured;
      // The rectangle is x, y, width, height. Strict comparisons let edges touch without counting
      // as overlap.
      const bool overlaps = lo.x < r.x + r.z && r.x < hi.x && lo.y < r.y + r.w && r.y < hi.y;
      EXPECT_FALSE(overlaps) << "the figures cover the HUD's " << g->gameObject().name();
    }
    // Without this the test would pass when no element had a rectangle to compare.
    EXPECT_GT(measured, 5);
    EXPECT_GE(lo.y, 0.0f);
  }
}

}  // namespace
}  // namespace mf::test
