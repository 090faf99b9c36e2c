// The music in a real window: the game runs with SDL's disk audio driver, which writes what
// the game gives its sound device to a file at the pace of a real card (44.1 kHz stereo
// floats). Once level 1 is playable the next seconds of output hold the loop; with the sound
// stored off they are silent, every sample.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/store/store.h"
#include "support/real_game.h"
#include "tests/support/engine_fixture.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBytesPerSecond = 44100 * 2 * sizeof(float);

class WindowedMusicTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("mf-e2e-music-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    fs::remove_all(dir, ec);
    EngineTest::TearDown();
  }
  // Plays level 1 in a window until two seconds of output have followed its start, and
  // gives the samples of those two seconds.
  std::vector<float> TwoSecondsOfPlay(test::RealGame& game, const std::string& name) {
    const fs::path out = dir / (name + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);  // the game's child process inherits these
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    if (!game.Start(dir, name, {"--level", "1", "--data-dir", (dir / name).string(), "--seed", "1"}) ||
        !game.Wait("level-playable 1"))
      return {};
    std::error_code ec;
    const size_t from = fs::exists(out, ec) ? fs::file_size(out, ec) : 0;
    const auto end = std::chrono::steady_clock::now() + test::kGameWait;
    while ((fs::exists(out, ec) ? fs::file_size(out, ec) : 0) < from + 2 * kBytesPerSecond) {
      if (std::chrono::steady_clock::now() >= end || !test::ProcessRunning(game.pid())) {
        ADD_FAILURE() << "two seconds of sound never reached the device; " << game.Report();
        return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    game.Stop();
    std::vector<float> samples(2 * kBytesPerSecond / sizeof(float));
    std::ifstream in(out, std::ios::binary);
    in.seekg(std::streamoff(from - from % (2 * sizeof(float))));
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    EXPECT_TRUE(in) << "the output file holds the two seconds";
    return samples;
  }
  static float Rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float x : v) sum += double(x) * x;
    return v.empty() ? 0.0f : float(std::sqrt(sum / v.size()));
  }
  fs::path dir;
};

TEST_F(WindowedMusicTest, TheLoopReachesTheSoundDeviceAndTheStoredSoundOffSilencesIt) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  test::RealGame game;
  const std::vector<float> on = TwoSecondsOfPlay(game, "sound-on");
  ASSERT_FALSE(on.empty());
  EXPECT_GT(Rms(on), 0.02f) << "the music plays behind level 1";

  // A player who switched the sound off in an earlier run.
  ASSERT_TRUE(eng::Store::Open((dir / "sound-off").string()));
  eng::Store::SetString("usr_sound", "False");
  eng::Store::Save();
  eng::Store::Close();
  const std::vector<float> off = TwoSecondsOfPlay(game, "sound-off");
  ASSERT_FALSE(off.empty());
  for (size_t i = 0; i < off.size(); ++i)
    if (off[i] != 0.0f) FAIL() << "sample " << i << " is " << off[i] << " with the sound off";
}

}  // namespace
}  // namespace mf
