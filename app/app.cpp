#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ad_screenshot.h"
#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "app/events_command.h"
#include "app/frame_stats.h"
#include "app/level_check.h"
#include "app/milestones.h"
#include "app/options.h"
#include "app/windowed.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "game/level.h"
#include "screens/ui_screens.h"
#include "services/dev_setting.h"
#include "tools/skin_pictures.h"
#include "tools/ui_pictures.h"

namespace mf {

namespace {

// The game without a window: its first scene (the start-up screen) on fixed 1/60 s frames.
int RunHeadless(const Options& o) {
  eng::Engine& e = eng::Engine::Get();
  if (!e.LoadScene(o.scene)) return 1;
  const float dt = 1.0f / 60.0f;
  const long long frames = o.frames < 0 ? 600 : o.frames;
  FrameStats stats(o.stats);
  for (long long i = 0; i < frames; ++i) {
    const double cpuStart = ThreadCpuMs();
    e.Frame(dt);
    const double cpuMs = ThreadCpuMs() - cpuStart;
    stats.FirstGameFrameDrawn();
    stats.Add(dt, cpuMs, 0, 0, 0, eng::Physics::lastStepMs());
    if (!o.until.empty() && MilestoneReached(o.until)) break;
    if (!e.failedScene().empty()) break;
  }
  stats.Finish();
  // A scene the start-up screen loaded that turned out broken ends the run as a failure.
  const int rc = e.failedScene().empty() ? 0 : 1;
  eng::Engine::Reset();
  return rc;
}

// A throw-away data folder for a tool run, removed with everything in it when the run ends.
class ScratchDataDir {
 public:
  bool Make() {
    std::error_code ec;  // TMPDIR naming something that is not a folder must not abort the tool
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "marblefall-tool-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "marblefall: cannot make a scratch data folder under %s\n", pattern.c_str());
      return false;
    }
    path_ = pattern;
    return true;
  }
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A picture of a level: at its start, or once the listed pins are pulled and the level is
// decided (then --frames more frames let the balls come to rest).
int Screenshot(const Options& o) {
  if (!o.showAd.empty()) return RunAdScreenshot(o);
  if (o.pulls.empty()) return RunScreenshot(o);
  return RunScreenshotAfter(o, [&] {
    AutoplayRequest req;
    req.level = o.level > 0 ? o.level : 1;
    req.pulls = o.pulls;
    req.pullGap = o.pullGap;
    if (o.stopAt > 0.0f) req.timeLimit = o.stopAt;
    AutoplayResult r = PlayLevel(req);
    if (!r.ran) {
      eng::log::Error("screenshot: {0}", r.error);
      return false;
    }
    eng::log::Info("{0}", AutoplayLine(r));
    if (!o.then.empty()) {
      // The screens that follow, pressed as autoplay --then does (the hint's hand, a skip...).
      ThenResult then = PlayThen(o.then);
      if (!then.ok) {
        eng::log::Error("screenshot: {0}", then.error);
        return false;
      }
    }
    for (long long f = 0; f < (o.frames >= 0 ? o.frames : 60); ++f) eng::Engine::Get().Frame(1.0f / 60.0f);
    return true;
  });
}

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

int RunApp(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "marblefall: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  InstallUiScreens();
  // The game opens on the start-up screen; the tools go straight into play.
  if (o.scene.empty()) o.scene = o.command.empty() ? "StartUp" : "InGame";
  DevSettings::SetCheatsForced(o.cheats);
  if (o.command == "events") return RunEventsCommand(o.dataDir);
  if (o.command == "skin-pictures") return tools::RunSkinPictures(o.out, o.pictureSize);  // touches no store
  if (o.command == "ui-pictures") return tools::RunUiPictures(o.out);                      // touches no store
  eng::sdk::AdBehaviour ads = eng::sdk::AdBehaviour::Ready;
  eng::sdk::ParseAdBehaviour(o.ads, ads);
  eng::sdk::AdSdk::SetLaunchBehaviour(ads);
  ScratchDataDir scratch;  // declared first, so it goes last: after the store has closed
  if (o.command == "check-levels") return tools::RunCheckLevels(o);  // each worker plays in its own scratch store
  if ((o.command == "autoplay" || o.command == "screenshot") && o.dataDir.empty()) {
    // Tools play in a throw-away store so they never touch the player's progress.
    if (!scratch.Make()) return 1;
    o.dataDir = scratch.path();
  }
  if (o.command == "autoplay") return RunAutoplay(o);
  const bool windowed = !o.headless && o.command != "screenshot";
  if (windowed && !HasDisplay()) {
    std::fprintf(stderr,
                 "marblefall: no display found; run headless with: marblefall --headless --frames 600"
                 " (or under xvfb-run)\n");
    return 1;
  }
  eng::Random::Seed(o.seed);
  if (!eng::Store::Open(o.dataDir)) return 1;
  if (o.level > 0) {
    // --level N plays level N: it becomes the stored level, as the testers' level jump does
    // (which also gives up a clear still waiting to be paid).
    UserManager::StoreLevelJump(o.level);
    // A level being made beyond the game's last plays its own template, so designers and
    // testers can try it (a player's level beyond the last still draws a random one).
    Level::TryDesignTemplate(o.level);
  }
  int rc = o.command == "screenshot" ? Screenshot(o) : windowed ? RunWindowed(o) : RunHeadless(o);
  // Quitting waits for the disk; what never reached it was said in one line, and the run fails.
  const bool eventsWritten = eng::sdk::EventLog::Close();
  const bool saved = eng::Store::Close();
  return rc == 0 && !(eventsWritten && saved) ? 1 : rc;
}

}  // namespace mf
