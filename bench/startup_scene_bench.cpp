// Start-up costs of the real binary, each run a fresh process with a fresh player store:
//   - process start to the first drawn frame of the start-up screen (--until startup-drawn)
//   - process start to the first playable frame of level 1 (--until level-playable)
// headless and in a window under Xvfb, beside the baseline of the same binary printing its
// --help (process start and exit, nothing loaded), timed in the same run. Counter
// ratio = measured / baseline.
// Under Xvfb the level-1 time includes the bar easing to full in real time (about a second,
// by design). And the 500-ball preload of the start-up screen on its own, beside one ball.
// Targets under Xvfb, each printed as measured / target (at most 1 meets it): the start-up
// screen (its picture and bar) drawn within 250 ms of process start, and level 1 playable
// within 100 ms of the bar's own easing reaching full (the milestones the game signals).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "foundation/pool.h"
#include "screens/loading.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The game's command line and environment as the arrays posix_spawn takes, with the strings
// they point into.
struct SpawnLine {
  std::vector<std::string> all, env;
  std::vector<char*> argv, envp;
  SpawnLine(const std::vector<std::string>& args, const std::vector<std::string>& environment) : env(environment) {
    all = {MF_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
};

// Spawn actions that send the game's output and errors to /dev/null.
void QuietActions(posix_spawn_file_actions_t& fa) {
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
}

// Runs the binary with `args` (stdout and stderr to /dev/null); seconds from spawn to exit,
// negative when it could not run or failed.
double RunSeconds(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  SpawnLine line(args, env);
  posix_spawn_file_actions_t fa;
  QuietActions(fa);
  const auto start = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, line.argv[0], &fa, nullptr, line.argv.data(), line.envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1.0;
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1.0;
}

// Runs the binary with `args` and its milestones (--signal) on a pipe; for each of `lines`,
// the milliseconds from spawn to the game saying it (negative when it never did). The game
// is stopped once it has said them all.
std::vector<double> MilestoneMs(std::vector<std::string> args, const std::vector<std::string>& env,
                                const std::vector<std::string>& lines) {
  std::vector<double> ms(lines.size(), -1.0);
  int fds[2];
  if (pipe(fds) != 0) return ms;
  args.insert(args.end(), {"--signal", "/dev/fd/3"});
  SpawnLine line(args, env);
  posix_spawn_file_actions_t fa;
  QuietActions(fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);  // first: the read end may be fd 3 itself
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, line.argv[0], &fa, nullptr, line.argv.data(), line.envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return ms;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
    text.append(buf, size_t(n));
    const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (size_t i = 0; i < lines.size(); ++i)
      if (ms[i] < 0 && text.find(lines[i] + "\n") != std::string::npos) ms[i] = now;
    if (std::none_of(ms.begin(), ms.end(), [](double v) { return v < 0; })) {
      kill(pid, SIGTERM);
      break;
    }
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return ms;
}

std::vector<std::string> Environment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
    env.push_back(v);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

// One Xvfb server for the whole run (or the display we already have).
class XServer {
 public:
  static XServer& Get() {
    static XServer x;
    return x;
  }
  const std::string& display() const { return display_; }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      display_ = d;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "720x1280x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    char buf[32] = {0};
    ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
    close(fds[0]);
    std::string number(buf, n > 0 ? size_t(n) : 0);
    number.erase(number.find_last_not_of(" \n") + 1);
    if (!number.empty()) display_ = ":" + number;
  }
  pid_t pid_ = -1;
  std::string display_;
};

std::string TempStore() {
  std::string pattern = (std::filesystem::temp_directory_path() / "marblefall-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each start is timed beside a run of the baseline (the binary printing its usage) taken just
// before it, and the ratio is of the two medians: the same statistic on both sides, and a
// machine that slows down or speeds up mid-run moves both alike.
void StartUp(benchmark::State& state, const std::string& until, bool windowed) {
  std::string display;
  if (windowed) {
    display = XServer::Get().display();
    if (display.empty()) {
      state.SkipWithError("no X display and Xvfb could not start");
      return;
    }
  }
  std::vector<double> starts, baselines;
  for (auto _ : state) {
    state.PauseTiming();
    const double help = RunSeconds({"--help"}, Environment(""));
    const std::string store = TempStore();
    std::vector<std::string> args = {"--data-dir", store, "--until", until, "--frames", "2000"};
    if (!windowed) args.insert(args.begin(), "--headless");
    state.ResumeTiming();
    const double s = RunSeconds(args, Environment(display));
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    if (s < 0 || help < 0) {
      state.SkipWithError("the game did not reach the milestone");
      break;
    }
    starts.push_back(s);
    baselines.push_back(help);
    state.ResumeTiming();
  }
  if (!starts.empty()) {
    state.counters["ms"] = 1000.0 * Median(starts);
    state.counters["baseline_ms"] = 1000.0 * Median(baselines);
    state.counters["ratio"] = Median(starts) / Median(baselines);
  }
}

void BM_Baseline_ProcessHelp(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunSeconds({"--help"}, Environment("")));
}
void BM_StartUpScreenFirstFrame_Headless(benchmark::State& s) { StartUp(s, "startup-drawn", false); }
void BM_Level1Playable_Headless(benchmark::State& s) { StartUp(s, "level-playable", false); }
void BM_StartUpScreenFirstFrame_Xvfb(benchmark::State& s) { StartUp(s, "startup-drawn", true); }
void BM_Level1Playable_Xvfb(benchmark::State& s) { StartUp(s, "level-playable", true); }

BENCHMARK(BM_Baseline_ProcessHelp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpScreenFirstFrame_Headless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Level1Playable_Headless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpScreenFirstFrame_Xvfb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Level1Playable_Xvfb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The start-up targets under Xvfb, medians of a few fresh starts.
void BM_StartUpTargets_Xvfb(benchmark::State& state) {
  constexpr double kStartUpScreenTargetMs = 250.0, kPlayableAfterBarTargetMs = 100.0;
  const std::string display = XServer::Get().display();
  if (display.empty()) {
    state.SkipWithError("no X display and Xvfb could not start");
    return;
  }
  std::vector<double> screen, afterBar;
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) {
      const std::string store = TempStore();
      const std::vector<double> ms =
          MilestoneMs({"--data-dir", store, "--frames", "2000"}, Environment(display),
                      {"startup-drawn", "startup-bar-full", "level-playable 1"});
      std::error_code ec;
      std::filesystem::remove_all(store, ec);
      if (std::any_of(ms.begin(), ms.end(), [](double v) { return v < 0; })) {
        state.SkipWithError("the game did not say its start-up milestones");
        return;
      }
      screen.push_back(ms[0]);
      afterBar.push_back(ms[2] - ms[1]);
    }
  }
  state.counters["startup_screen_ms"] = Median(screen);
  state.counters["startup_screen_target_ratio"] = Median(screen) / kStartUpScreenTargetMs;
  state.counters["playable_after_bar_ms"] = Median(afterBar);
  state.counters["playable_after_bar_target_ratio"] = Median(afterBar) / kPlayableAfterBarTargetMs;
}
BENCHMARK(BM_StartUpTargets_Xvfb)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up screen's pool fill: 500 balls of one skin in one frame, beside the cost of
// parking a single ball (timed in the same run): ratio = cost per ball / single-ball cost.
double PreloadSeconds(int count) {
  eng::Engine::Reset();
  mf::GPoolManager* pool = mf::GPoolManager::Inst();
  const auto start = Clock::now();
  pool->PreLoad_noCoroutine("Prefabs/Balls/Ball 0", count, nullptr);
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  eng::Engine::Reset();
  return s;
}

void BM_Preload500Balls(benchmark::State& state) {
  eng::log::SetQuiet(true);
  std::vector<double> single;
  for (int i = 0; i < 31; ++i) single.push_back(PreloadSeconds(1));
  std::sort(single.begin(), single.end());
  const double oneBall = single[single.size() / 2];
  double total = 0.0;
  for (auto _ : state) {
    const double s = PreloadSeconds(mf::Loading::kPreloadBalls);
    state.SetIterationTime(s);
    total += s;
  }
  const double perBall = total / double(state.iterations()) / mf::Loading::kPreloadBalls;
  state.counters["us_per_ball"] = perBall * 1e6;
  state.counters["baseline_one_ball_us"] = oneBall * 1e6;
  state.counters["ratio"] = perBall / oneBall;
  eng::log::SetQuiet(false);
}
BENCHMARK(BM_Preload500Balls)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
