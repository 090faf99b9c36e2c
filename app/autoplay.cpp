/*
 * Plays a level by stepping the engine in fixed frames through a single Runner, whose frame count
 * is the game clock for every wait and for the time limit. PlayLevel stores the level number,
 * loads the scene, lets the balls settle, drags the pins, then steps on until the run is over and
 * copies the results out of the live game. RunAutoplay wraps this for the command line: it opens
 * the store if needed, builds the result line while the game still exists, and only then resets
 * the engine and closes the event log and the store.
 */
#include "app/autoplay.h"

#include "app/autoplay_then.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <glm/glm.hpp>

#include "app/frame_stats.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/scripted_pointer.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "foundation/saturating.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "pieces/pin_lock.h"

namespace mf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Half a second of game time; one faster frame starts the count again.
constexpr int kQuietFrames = 30;       // ... for this many frames in a row
constexpr float kMaxWait = 12.0f;      // longest wait for the balls after one pull
constexpr float kDragDistance = 4.0f;  // world units the pointer travels along the pull
constexpr int kDragFrames = 12;

std::vector<Ball*> BallsOf(Level& level) { return level.gameObject().GetComponentsInChildren<Ball>(); }

// Runs the game frame by frame and keeps the game-time budget.
class Runner {
 public:
  // The limit is in game seconds, so a slow machine plays as many frames as a fast one.
  explicit Runner(float limit) : limit_(limit) {}
  // One frame; false once the level is decided or the time is up.
  bool Step() {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    eng::Engine::Get().Frame(kDt);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // `frames_` is raised further down, so the stored number counts from 0; on a tie the earlier
    // frame stays.
    if (ms > worstMs_) worstMs_ = ms, worstFrame_ = frames_;
    const double cpuMs = ThreadCpuMs() - c0;
    worstCpuMs_ = std::max(worstCpuMs_, cpuMs);
    cpuMs_.push_back(cpuMs);
    ++frames_;
    // The level is looked up again after each frame, and the highest count is kept here because
    // balls may be gone by the time the run is measured.
    if (Level* lv = GameManager::Inst()->level()) peak_ = std::max(peak_, static_cast<int>(BallsOf(*lv).size()));
    return !Over();
  }
  double worstMs() const { return worstMs_; }
  double worstCpuMs() const { return worstCpuMs_; }
  const std::vector<double>& cpuMs() const { return cpuMs_; }
  int worstFrame() const { return worstFrame_; }
  int peak() const { return peak_; }
  bool Decided() const { return GameManager::Inst()->state() != GameManager::eState::None; }
  bool Over() const { return Decided() || seconds() >= limit_; }
  float seconds() const { return frames_ * kDt; }
  int frames() const { return frames_; }

 private:
  float limit_;
  int frames_ = 0;
  double worstMs_ = 0.0, worstCpuMs_ = 0.0;
  std::vector<double> cpuMs_;
  int worstFrame_ = -1;
  int peak_ = 0;
};


// Waits until every ball rests (or the wait or the level ends), after at least `minFrames`.
void WaitForRest(Runner& run, Level& level, int minFrames) {
  // The wait is measured from this frame, not from the level's start, so each pull gets its own
  // allowance of about 12 s.
  const int start = run.frames();
  int quiet = 0;
  while (!run.Over() && run.frames() - start < static_cast<int>(kMaxWait / kDt)) {
    // A level with no balls yet has speed 0 and looks quiet, which is why the caller can ask for
    // `minFrames`: with 42, thirty quiet frames at the start are not enough to return.
    quiet = FastestBall(level) < kQuietSpeed ? quiet + 1 : 0;
    if (quiet >= kQuietFrames && run.frames() - start >= minFrames) return;
    run.Step();
  }
}

// The world direction a player drags to pull the pin out.
glm::vec3 PullDirection(const Pin& pin) {
  // A straight pin uses only the sign of its own axis. Type None uses both: Right and Up give (1,
  // 1), normalized to about (0.71, 0.71), so a slanted drag covers the same distance as a straight
  // one.
  float sx = pin.dirX == Pin::EDir::Right ? 1.0f : -1.0f;
  float sy = pin.dirY == Pin::EDir::Up ? 1.0f : -1.0f;
  switch (pin.type) {
    case Pin::EType::Hor:
      return {sx, 0.0f, 0.0f};
    case Pin::EType::Ver:
      return {0.0f, sy, 0.0f};
    case Pin::EType::None:
      break;
  }
  return glm::normalize(glm::vec3(sx, sy, 0.0f));
}

// A point on the pin's centre line that a ray from the camera meets on the pin itself (no
// ball or wall in front of it).
bool GrabPoint(Pin& pin, eng::Camera& cam, glm::vec3& world) {
  eng::Transform& tm = pin.transform();
  const glm::vec3 head = tm.position();
  const glm::vec3 along = tm.up();  // the body reaches down the pin's own y axis
  // Distances from the head, tried in this order until one works: the body first, the head itself
  // (0.0) last. With the head at y = 5 and the pin upright, the first try is y = 2.5.
  for (float k : {2.5f, 3.5f, 1.5f, 4.5f, 0.8f, 5.5f, 0.0f}) {
    glm::vec3 p = head - along * k;
    glm::vec3 origin, dir;
    cam.ScreenPointToRay(glm::vec2(cam.WorldToScreenPoint(p)), origin, dir);
    eng::Physics::RaycastHit hit;
    // The search goes up the parents, so a collider on a child object still counts as this pin,
    // while another pin's collider does not. `world` is written only on success.
    if (eng::Physics::Raycast(origin, dir, 1000.0f, hit) && hit.collider &&
        hit.collider->gameObject().GetComponentInParent<Pin>() == &pin) {
      world = p;
      return true;
    }
  }
  return false;
}

// Unreachable means no drag was made; Refused means the drag was made but a locked pin did not
// start to move.
enum class Pull { Done, Unreachable, Refused };

// Presses the pin, drags the pointer along its pull direction and lets go, through the
// engine's input path; then waits for the fly-out to end, or `gap` seconds when it is set.
// A locked pin whose key is still in refuses the drag.
Pull PullPin(Runner& run, Pin& pin, float gap) {
  eng::Camera* cam = GameManager::Inst()->mainCam();
  if (!cam) cam = eng::Camera::main();
  glm::vec3 at;
  if (!cam || !GrabPoint(pin, *cam, at)) {
    eng::log::Warning("autoplay: pin \"{0}\" cannot be reached by the pointer", pin.gameObject().name());
    return Pull::Unreachable;
  }
  // Frames run between here and the later reads of the pin, so those go through `ref` and test it
  // first.
  eng::Ref<Pin> ref = &pin;
  const PinLock* lock = pin.gameObject().GetComponent<PinLock>();
  // Read before the drag, so that the result depends on the lock as the player found it.
  const bool locked = lock && lock->locked();
  eng::ScriptedPointer pointer;
  pointer.Press(at).Move(at + PullDirection(pin) * kDragDistance, kDragFrames).Release();
  // Ends early when the level is decided or the time runs out in mid-drag.
  while (!pointer.done() && run.Step()) {
  }
  // A locked pin that started to move, or is gone by now, counts as Done.
  const Pull result = locked && ref && !ref->isPull ? Pull::Refused : Pull::Done;
  if (gap >= 0.0f) {
    // Rounded to whole frames: a gap of 0.5 s waits 30 frames, and 0 waits none.
    const int until = run.frames() + static_cast<int>(gap / kDt + 0.5f);
    while (run.frames() < until && run.Step()) {
    }
    return result;
  }
  // A refused pin has `isPull` false and passes straight through; the bound on `time` keeps a pin
  // that stays in the pulled state from holding up the run.
  while (ref && ref->isPull && ref->time < 2.0f && run.Step()) {
  }
  return result;
}

// Turns a number from 1 into an index, so 2 gives pins[1]; a number outside the list gives null.
Pin* NthPin(Level& level, int n) {
  std::vector<Pin*> pins = level.gameObject().GetComponentsInChildren<Pin>();
  return n >= 1 && n <= static_cast<int>(pins.size()) ? pins[n - 1] : nullptr;
}

// The largest `genQty` of the level's generators, or 0 without any; PlayLevel uses it to set the
// shortest first wait.
int LongestRun(Level& level) {
  int most = 0;
  for (BallGen* g : level.gameObject().GetComponentsInChildren<BallGen>()) most = std::max(most, g->genQty);
  return most;
}

// Reads the live GameManager and level, so it has to run before the engine is reset. Without a
// level the bowl fields keep their defaults.
void Measure(AutoplayResult& r, Runner& run) {
  GameManager* gm = GameManager::Inst();
  r.seconds = run.seconds();
  r.ballsMoved = gm->BallsMoved();
  r.allBallCnt = gm->AllBallCnt;
  r.templateNumber = gm->curLv;
  switch (gm->state()) {
    case GameManager::eState::Clear:
      r.outcome = "Clear";
      break;
    case GameManager::eState::Fail:
      r.outcome = "Fail";
      break;
    case GameManager::eState::None:
      r.outcome = "Undecided";
      break;
  }
  if (Level* lv = gm->level()) {
    r.bowlCount = static_cast<int>(lv->bowlList.size());
    r.filledBowls = 0;
    r.bowlCounts.clear();
    for (auto& b : lv->bowlList) {
      if (b && b->isFilled) ++r.filledBowls;
      // An empty entry still adds a 0, so positions match the level's bowl list; negative counts
      // are raised to 0.
      r.bowlCounts.push_back(b ? std::max(0, b->GetCnt()) : 0);
    }
  }
}

}  // namespace

// 12 frames at 1/60 s, or 0.2 s.
float PullDragSeconds() { return kDragFrames * kDt; }

// Uses the same grab search and direction as PullPin, but only with the main camera. On false
// neither output has been changed.
bool PinPullPath(Pin& pin, glm::vec3& grab, glm::vec3& pullDirection) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !GrabPoint(pin, *cam, grab)) return false;
  pullDirection = PullDirection(pin);
  return true;
}

AutoplayResult PlayLevel(const AutoplayRequest& request) {
  AutoplayResult r;
  r.level = request.level;
  UserManager* user = UserManager::Inst();
  if (!user->isLoaded()) user->OnLoad();
  // The level is stored before the scene loads, because the scene takes the level to build from
  // the stored number.
  user->SetLevel(request.level);
  user->OnSave();
  if (!eng::Engine::Get().LoadScene("InGame")) {
    r.error = "the in-game scene \"InGame\" could not be loaded";
    return r;
  }
  GameManager* gm = GameManager::Inst();
  Level* level = gm->level();
  r.templateNumber = gm->curLv;
  if (!level) {
    r.error = eng::Format("level {0} (template {1}) could not be built", request.level, gm->curLv);
    return r;
  }
  // Later frames may take the level away, so the loops below test this reference before each use.
  eng::Ref<Level> levelRef = level;
  r.pinCount = static_cast<int>(level->gameObject().GetComponentsInChildren<Pin>().size());
  // The whole list is checked before the first frame: with 3 pins, pulls 2,4 fail at 4 and nothing
  // is played.
  for (int n : request.pulls)
    if (n < 1 || n > r.pinCount) {
      r.badRequest = true;
      r.error = eng::Format("level {0} has {1} pins; there is no pin {2}", request.level, r.pinCount, n);
      return r;
    }

  Runner run(request.timeLimit);
  // This wait spends the same time limit as the pulls. A largest `genQty` of 40 makes it last at
  // least 42 frames, unless the run ends first.
  WaitForRest(run, *level, LongestRun(*level) + 2);
  for (int n : request.pulls) {
    if (run.Over() || !levelRef) break;
    if (Pin* pin = NthPin(*levelRef, n)) {
      const Pull pulled = PullPin(run, *pin, request.pullGap);
      if (pulled == Pull::Unreachable) r.unreachablePins.push_back(n);
      if (pulled == Pull::Refused) r.refusedPins.push_back(n);
    }
    // Only without a set gap; PullPin has already waited out the gap otherwise.
    if (request.pullGap < 0.0f && !run.Over() && levelRef) WaitForRest(run, *levelRef, 0);
  }
  int still = 0;
  while (run.Step()) {
    if (request.stopWhenStill <= 0.0f || !levelRef) continue;
    // Counts still frames in a row, so a `stopWhenStill` of 0.5 needs about 30 of them and any
    // faster ball starts over.
    still = FastestBall(*levelRef) < kQuietSpeed ? still + 1 : 0;
    if (still * kDt >= request.stopWhenStill) break;
  }
  // True for an undecided level as well; `ran` says that it was played, not how it ended.
  r.ran = true;
  r.worstFrameMs = run.worstMs();
  r.worstFrame = run.worstFrame();
  r.worstFrameCpuMs = run.worstCpuMs();
  r.frameCpuMs = run.cpuMs();
  Measure(r, run);
  r.peakBalls = run.peak();
  return r;
}

// Refused pins are listed in the line, as in "2,5"; unreachable ones appear only in the result and
// in a logged warning.
std::string AutoplayLine(const AutoplayResult& r) {
  if (!r.ran) return "autoplay: " + r.error;
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", r.seconds);
  std::string line =
      eng::Format("level {0} template {1}: {2} after {3} s, balls {4}/{5}, bowls filled {6}/{7}", r.level,
                  r.templateNumber, r.outcome, secs, eng::Format("{0}", r.ballsMoved), r.allBallCnt, r.filledBowls,
                  r.bowlCount);
  std::string refused;
  for (int n : r.refusedPins) refused += (refused.empty() ? "" : ",") + std::to_string(n);
  if (!refused.empty()) line += "; locked pins refused: " + refused;
  return line;
}

int RunAutoplay(const Options& o) {
  if (o.level < 1) {
    std::fprintf(stderr, "marblefall: autoplay needs --level N (see --help)\n");
    return 2;
  }
  eng::Random::Seed(o.seed);
  eng::log::SetQuiet(true);  // the one result line is the output; warnings and errors still show
  // Whoever opened the store closes it, so a store that was already open is left open.
  const bool openedHere = !eng::Store::IsOpen();
  if (openedHere && !eng::Store::Open(o.dataDir)) return 1;
  Level::TryDesignTemplate(o.level);
  AutoplayRequest req;
  req.level = o.level;
  req.pulls = o.pulls;
  req.pullGap = o.pullGap;
  // Without a positive value the request keeps its own default limit.
  if (o.stopAt > 0.0f) req.timeLimit = o.stopAt;
  AutoplayResult r = PlayLevel(req);
  std::string line = AutoplayLine(r);
  ThenResult then;
  // Set up front so that a run without follow-up actions is not reported as failed below.
  then.ok = true;
  if (r.ran && !o.then.empty()) {
    then = PlayThen(o.then);
    std::string names;
    for (const std::string& a : o.then) names += (names.empty() ? "" : ",") + a;
    // The progress the store keeps: a clear whose screen is still up when the run ends is
    // counted as the next start pays it (the next level, its coins without doubling).
    UserManager* user = UserManager::Inst();
    int level = user->Level(), gold = user->Gold();
    std::string kept;
    // Only the printed numbers change, not the store. At level 3 with 10 gold, a pending clear of
    // level 3 worth 5 coins prints level 4, gold 15; one for another level is ignored.
    if (const auto& pending = user->pendingClear(); pending && pending->level == level) {
      level = SaturatingAdd(level, 1);
      gold = SaturatingAdd(gold, pending->coins);
      kept = eng::Format(" (the clear of level {0} is kept; its screen was not left)", pending->level);
    }
    line += eng::Format("; {0}: level {1}, gold {2}, gifts {3}, ball {4}, stick {5}{6}", names, level, gold,
                        user->MyRewardCnt(), user->SelectedBall(), user->SelectedStick(), kept);
  }
  // Comes after the last read of the user's data and before the log and the store close, so no
  // game object is left running on a closed store.
  eng::Engine::Reset();
  bool written = eng::sdk::EventLog::Close();
  // Close stands first in the condition, so the store is closed even when the event log could not
  // be written.
  if (openedHere) written = eng::Store::Close() && written;
  if (!r.ran) {
    std::fprintf(stderr, "marblefall: %s\n", r.error.c_str());
    return r.badRequest ? 2 : 1;
  }
  if (!then.ok) {
    std::fprintf(stderr, "marblefall: autoplay: %s\n", then.error.c_str());
    return 1;
  }
  std::printf("%s\n", line.c_str());
  // The result line is printed even when saving failed; only the exit code tells.
  return written ? 0 : 1;
}

// Balls without a Rigidbody are skipped. Callers compare the result with kQuietSpeed to decide
// that the whole level is at rest.
float FastestBall(Level& level) {
  float fastest = 0.0f;
  for (Ball* b : BallsOf(level))
    if (auto* rb = b->gameObject().GetComponent<eng::Rigidbody>())
      fastest = std::max(fastest, glm::length(rb->velocity()));
  return fastest;
}

}  // namespace mf
