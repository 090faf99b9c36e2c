// Start-up: the game binary started afresh until its first frame is drawn, beside the same
// binary printing its --help (process start, dynamic linking, exit) in the same run.
//   windowed_ms   to the first frame on screen, the start-up screen (needs a display: make
//                 bench runs under Xvfb); windowed_game_ms to the first frame of the game
//   headless_ms   to the first headless frame run
//   help_ms       to --help's exit
// Each is the median of 15 starts, taken in turns; ratios are against --help, and
// headless_target_ratio is headless_ratio against its target of 1.15 (at most 1 meets it). The runs use a
// scratch player store, removed afterwards.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the binary with `args` and returns the milliseconds until it printed a line holding
// `marker` (or, with no marker, until it exited); negative when it failed.
double MsUntil(const std::vector<std::string>& args, const std::string& marker) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  std::string binary = MF_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = Clock::now();
  int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  double ms = -1;
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    text.append(buf, size_t(n));
    if (!marker.empty() && ms < 0 && text.find(marker) != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (marker.empty()) ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_StartUp(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "mf-startup-bench";
  std::filesystem::remove_all(dir);
  const char* display = std::getenv("DISPLAY");
  const bool windowed = display && *display;
  const std::string drawn = "stats: first frame drawn";
  const std::string game = "stats: first game frame drawn";
  std::vector<double> help, headless, window, windowGame;
  bool failed = false;
  for (auto _ : state) {
    for (int i = 0; i < 15; ++i) {
      help.push_back(MsUntil({"--help"}, ""));
      headless.push_back(MsUntil({"--headless", "--frames", "1", "--stats", "--data-dir", dir.string()}, drawn));
      if (windowed) {
        window.push_back(MsUntil({"--frames", "1", "--stats", "--data-dir", dir.string()}, drawn));
        windowGame.push_back(MsUntil({"--frames", "1", "--stats", "--data-dir", dir.string()}, game));
      }
    }
  }
  for (const auto* v : {&help, &headless, &window, &windowGame})
    failed = failed || std::any_of(v->begin(), v->end(), [](double ms) { return ms < 0; });
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (failed) {
    state.SkipWithError("the game did not start, or did not report its first frame");
    return;
  }
  state.counters["help_ms"] = Median(help);
  state.counters["headless_ms"] = Median(headless);
  state.counters["headless_ratio"] = Median(headless) / Median(help);
  state.counters["headless_target_ratio"] = Median(headless) / Median(help) / 1.15;
  if (windowed) {
    state.counters["windowed_ms"] = Median(window);
    state.counters["windowed_ratio"] = Median(window) / Median(help);
    state.counters["windowed_game_ms"] = Median(windowGame);
  } else {
    state.SetLabel("no display: windowed start-up not measured");
  }
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
