/*
 * Tests levels by playing them in many pull orders, timings and seeds, and judges whether each
 * order ends the same way every time. RunCheckLevels first takes a layout look at each level,
 * because that yields the pin count and key pins from which the pull orders are built; then it
 * plays the runs, judges each level and prints a table. Forked workers claim run indices from a
 * shared counter and write results into shared memory, one slot per run. The parent copies the
 * slots back into the run list once the workers have ended.
 */
#include "app/level_check.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/short_text.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/store/store.h"
#include "foundation/pell_config.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "pieces/debug_gizmo.h"
#include "pieces/hint.h"
#include "pieces/pin.h"
#include "pieces/pin_lock.h"

namespace mf::tools {
namespace {

constexpr float kTimeLimit = 90.0f;    // game seconds; a decided run ends long before
constexpr float kStillStop = 5.0f;     // a run with pins left in ends once this still
constexpr int kFirstFailingLevel = 3;  // the first two levels only teach
constexpr int kMaxBowls = 6;           // bottles reported per run
// Judge reports a decided run whose margin is below this: a clear with 11 balls for a target of 10
// has margin 1 and is a fault, 12 balls are enough.
constexpr int kMargin = 2;             // balls a bottle's target keeps from what it holds
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSettleLimit = 10.0f;  // game seconds the balls get to rest after a decision
// The screen the levels are laid out on, and what a finger needs on it.
constexpr int kScreenW = 720, kScreenH = 1280;
constexpr float kKnobSide = 60.0f;  // px from a knob's centre to the screen's side
constexpr float kGrabApart = 48.0f;  // px between the grab zones of two pins
constexpr int kFaultText = 1536;
// PlayRuns copies no more keys than this, and RunsFor treats a pin without a key entry as
// unlocked.
constexpr int kMaxPins = 16;  // pins whose keys a layout look reports
// Levels being made beyond the game's last one: the highest number --level takes.
constexpr int kMaxDesignLevel = 99;

// The text also serves as data: Judge compares the start of a clearing order with the hint's pin,
// so the first pin must stay in front and be followed by a dash, as in "3-1-2".
std::string OrderText(const std::vector<int>& order) {
  if (order.empty()) return "none";
  std::string s;
  for (int p : order) s += (s.empty() ? "" : "-") + std::to_string(p);
  return s;
}

// Every order of every non-empty set of the pins 1..n.
void Orders(int n, std::vector<int>& prefix, std::vector<bool>& used, std::vector<std::vector<int>>& out) {
  // Recording the prefix at every depth is what adds the partial orders. Three pins give 3 + 6 + 6
  // = 15 orders, four give 4 + 12 + 24 + 24 = 64, so the run count climbs steeply with the pins.
  if (!prefix.empty()) out.push_back(prefix);
  for (int p = 1; p <= n; ++p) {
    if (used[p]) continue;
    used[p] = true;
    // The prefix and the used flags are shared by the whole recursion, so both are put back after
    // the call; otherwise later branches would miss pins.
    prefix.push_back(p);
    Orders(n, prefix, used, out);
    prefix.pop_back();
    used[p] = false;
  }
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Clear:
      return "Clear";
    case Outcome::Fail:
      return "Fail";
    case Outcome::Undecided:
      return "Undecided";
    case Outcome::Crashed:
      return "Crashed";
    case Outcome::Skipped:
      return "Skipped";
  }
  return "?";
}

// One slot per run in memory shared with the workers.
struct Slot {
  // Stored last, after the rest of the slot. A slot whose flag is still 0 when the workers have
  // ended is reported as Crashed, whatever else it holds.
  std::atomic<int> done;
  int outcome;
  float seconds;
  int peakBalls;
  int pinCount;
  int bowlCounts[kMaxBowls];
  int targets[kMaxBowls];
  int allBalls;
  int unreachable;  // bit n-1: pin n could not be grabbed
  int hintPin;
  int keys[kMaxPins];       // layout: pin n's key pin at n-1 (0 = not locked)
  char faults[kFaultText];  // layout faults, one a line
};
struct Shared {
  // Index of the next unclaimed run. fetch_add hands out each index once, so workers need no other
  // lock and a slow run does not hold up the others.
  std::atomic<int> next;
  Slot slots[1];
};

// The end-of-level screens may not be built yet; the pool's line about them is no fault of a level.
bool ScreenNotBuiltYet(const std::string& line) {
  // The line is dropped only while the named template is absent; once it exists, the same message
  // is printed again.
  for (const char* id : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"})
    if (line.find(id) != std::string::npos && !eng::Templates::Exists(id)) return true;
  return false;
}

// The balls inside a bottle (its walls' box, and the heap up to a ball over its mouth).
int BallsInside(Bowl& bowl, Level& level) {
  // Starts as an inverted box that the first collider replaces. A bottle without box colliders
  // leaves it inverted, and the check below returns 0.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (eng::BoxCollider* c : bowl.gameObject().GetComponents<eng::BoxCollider>()) {
    eng::Bounds b = c->bounds();
    lo = glm::min(lo, b.min());
    hi = glm::max(hi, b.max());
  }
  if (lo.x > hi.x) return 0;
  int n = 0;
  for (Ball* ball : level.gameObject().GetComponentsInChildren<Ball>()) {
    // Only x and y are compared, by the ball's centre; depth plays no part.
    glm::vec3 p = ball->transform().position();
    if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y + 0.8f) ++n;
  }
  return n;
}

// What each bottle holds once the balls rest. The game stops counting at its decision, so
// the balls still on their way are let fall (the end-of-level screen, which would take the
// level away, is held back) and the ones that come to lie in a bottle are added. The full
// bottles' lids come off first: the margin is how many balls the layout brings to a bottle,
// not how many a lid turned away once it was full.
void MeasureBottles(Slot& slot) {
  GameManager* gm = GameManager::Inst();
  Level* lv = gm ? gm->level() : nullptr;
  // -1 means there is no count for this bottle. PlayRuns stops copying at the first -1, so a run
  // whose level has gone reports no bottles rather than empty ones.
  for (int b = 0; b < kMaxBowls; ++b) slot.bowlCounts[b] = slot.targets[b] = -1;
  if (!lv) return;
  // Only a decided run gets the extra settling time; an undecided one is measured as it stands.
  if (gm->state() != GameManager::eState::None) {
    gm->CancelInvoke();
    for (const eng::Ref<Bowl>& bowl : lv->bowlList)
      if (bowl && bowl->lid) bowl->lid->SetActive(false);
    // The balls count as at rest after 30 quiet frames in a row, half a second of game time. One
    // faster frame sets the count back to 0, so a ball at the top of a bounce does not end the
    // wait.
    int quiet = 0;
    for (int f = 0; f < static_cast<int>(kSettleLimit / kDt) && quiet < 30; ++f) {
      eng::Engine::Get().Frame(kDt);
      if (!gm->level()) return;
      quiet = FastestBall(*lv) < kQuietSpeed ? quiet + 1 : 0;
    }
  }
  for (int b = 0; b < kMaxBowls && b < static_cast<int>(lv->bowlList.size()); ++b) {
    Bowl* bowl = lv->bowlList[b].get();
    if (!bowl) continue;
    slot.targets[b] = bowl->targetCnt;
    // Takes the larger of the game's own count and the balls found lying inside. The first may
    // have stopped at the decision, the second can miss balls outside the box. A bottle that is
    // switched off is not searched and keeps the game's count.
    int held = std::max(0, bowl->GetCnt());
    if (bowl->gameObject().activeInHierarchy()) held = std::max(held, BallsInside(*bowl, *lv));
    slot.bowlCounts[b] = held;
  }
}

// A level beyond the game's last one is played from its own template, which the game would
// not pick for that level number yet.
void PlayTemplateOf(int level) { Level::SetDesignTemplate(level > PellConfig::MAX_STAGE ? level : 0); }

void PlayOne(const CheckRun& job, Slot& slot) {
  // Seeding at the start of the run ties its random numbers to the job and not to the worker that
  // picked it up or the runs that worker played before.
  eng::Random::Seed(job.seed);
  PlayTemplateOf(job.level);
  AutoplayRequest req;
  req.level = job.level;
  req.pulls = job.order;
  req.pullGap = job.pullGap;
  req.timeLimit = kTimeLimit;
  req.stopWhenStill = kStillStop;
  AutoplayResult r = PlayLevel(req);
  // A rejected request is not counted as a crash. It goes on to the mapping below, where a refused
  // pin turns it into Skipped and an outcome other than Clear or Fail becomes Undecided.
  if (!r.ran && !r.badRequest) {
    std::fprintf(stderr, "marblefall: check-levels: level %d: %s\n", job.level, r.error.c_str());
    slot.outcome = static_cast<int>(Outcome::Crashed);
  } else {
    slot.outcome = static_cast<int>(r.outcome == "Clear"  ? Outcome::Clear
                                    : r.outcome == "Fail" ? Outcome::Fail
                                                          : Outcome::Undecided);
    // A locked pin the run could not pull: no player plays this order.
    if (!r.refusedPins.empty()) slot.outcome = static_cast<int>(Outcome::Skipped);
  }
  slot.seconds = r.seconds;
  slot.peakBalls = r.peakBalls;
  slot.pinCount = r.pinCount;
  slot.allBalls = r.allBallCnt;
  slot.unreachable = 0;
  // Pin 3 sets bit 2, value 4. Judge ORs these masks over a level's runs, so one run in which a
  // pin was out of reach is enough to report it.
  for (int n : r.unreachablePins) slot.unreachable |= 1 << (n - 1);
  // Has to come before the reset, since it reads the live level and may step the engine further.
  MeasureBottles(slot);
  eng::Engine::Reset();
}

// --- The look at the level on the screen it is laid out on ---------------------------------

using Poly = std::vector<glm::vec2>;

// Positive when b lies to the left of the line from o to a: (0,0), (1,0), (0,1) gives 1. Hull and
// Inside both depend on this sign.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull by the monotone chain method: the points are sorted by x, then one pass builds the
// lower side and a second, backwards, the upper side. The result runs counter-clockwise, which
// Inside requires. Fewer than three points come back merely sorted.
Poly Hull(Poly pts) {
  std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  if (pts.size() < 3) return pts;
  Poly h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    // The loop above drops points that would turn right or go straight on, so collinear and
    // repeated points do not stay as corners.
    h[k++] = pts[i];
  }
  // t is the smallest size at which the upper side may drop points; it keeps this pass from eating
  // into the finished lower side.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The second pass ends on the point the first one began with, so the last entry is a duplicate
  // and is cut off.
  h.resize(k - 1);
  return h;
}

// For a counter-clockwise outline an inner point is on the left of every edge. A point exactly on
// an edge gives 0 and counts as inside; an outline with fewer than three corners contains nothing.
bool Inside(const Poly& hull, glm::vec2 p) {
  if (hull.size() < 3) return false;
  for (size_t i = 0; i < hull.size(); ++i)
    if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0) return false;
  return true;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  // t is the nearest point's place along the segment, held between its ends. For a = (0,0), b =
  // (10,0), p = (14,3) it is 1.4, clamped to 1, and the distance is that from (4,3) to the origin,
  // 5. A segment of no length uses t = 0, which avoids a division by zero.
  float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Screen distance between two convex outlines (0 when they touch or overlap).
float Apart(const Poly& a, const Poly& b) {
  for (glm::vec2 p : a)
    if (Inside(b, p)) return 0.0f;
  for (glm::vec2 p : b)
    if (Inside(a, p)) return 0.0f;
  // For outlines that lie apart, the shortest distance has a corner of one of them at an end, so
  // corners against edges, tried both ways round, are enough. An empty outline leaves the 1e9 in
  // place, and the pair is not reported as too close.
  float d = 1e9f;
  for (int pass = 0; pass < 2; ++pass) {
    const Poly& from = pass ? b : a;
    const Poly& to = pass ? a : b;
    for (glm::vec2 p : from)
      for (size_t i = 0; i < to.size(); ++i) d = std::min(d, SegmentDistance(p, to[i], to[(i + 1) % to.size()]));
  }
  return d;
}

// A pin's grab zone: its collider (the part that takes the pointer) as seen on the screen.
Poly GrabZone(const Pin& pin, const eng::Camera& cam) {
  Poly pts;
  auto* box = pin.gameObject().GetComponent<eng::BoxCollider>();
  if (!box) return pts;
  const glm::mat4 m = pin.transform().localToWorld();
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sign on each axis: i = 5, binary 101, is the corner at
    // +x, -y, +z. Counting from 0 to 7 covers the eight corners of the box.
    glm::vec3 c = box->center + 0.5f * box->size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    pts.push_back(glm::vec2(cam.WorldToScreenPoint(glm::vec3(m * glm::vec4(c, 1.0f)))));
  }
  return Hull(pts);
}

// The knob a finger presses: the shown stick's head.
eng::GameObject* Knob(Pin& pin) {
  // Stays null when the pin has no object named "Head"; LookAtLayout then leaves out the side
  // check for that pin.
  eng::GameObject* knob = nullptr;
  pin.gameObject().Walk(
      [&](eng::GameObject* g) {
        if (g->name() == "Head") knob = g;
        return knob == nullptr;
      },
      false);
  return knob;
}

void Note(std::string& faults, const std::string& line) {
  // A line that does not fit is dropped whole instead of being cut. The strict comparison leaves
  // one byte for the terminator when the text is copied into the slot's buffer.
  if (faults.size() + line.size() + 1 < kFaultText) faults += line + "\n";
}

void LookAtLayout(const CheckRun& job, Slot& slot) {
  // Assumes failure first: the early returns below leave this value standing, and RunCheckLevels
  // then gives up on the level as not playable.
  slot.outcome = static_cast<int>(Outcome::Crashed);
  PlayTemplateOf(job.level);
  eng::Screen::SetSize(kScreenW, kScreenH);
  UserManager* user = UserManager::Inst();
  if (!user->isLoaded()) user->OnLoad();
  // The level has to be set before the scene is loaded, as LoadScene is told only the scene's
  // name. The worker's store is a scratch one, so no real player's progress is touched.
  user->SetLevel(job.level);
  user->OnSave();
  if (!eng::Engine::Get().LoadScene("InGame")) return;
  for (int f = 0; f < 3; ++f) eng::Engine::Get().Frame(kDt);
  GameManager* gm = GameManager::Inst();
  Level* lv = gm->level();
  eng::Camera* cam = gm->mainCam() ? gm->mainCam() : eng::Camera::main();
  if (!lv || !cam) return;
  std::string faults;
  // The HUD band: the screen edges the camera keeps its view clear of (a piece may reach
  // past the screen's edge where no HUD is; within a pixel of the band is not under it).
  const float top = kScreenH - cam->fitInsets.w, bottom = cam->fitInsets.y;
  auto screen = [&](const glm::vec3& w) { return glm::vec2(cam->WorldToScreenPoint(w)); };
  // Takes a piece's lowest and highest screen y, measured upwards from the bottom. With a top
  // inset of 100 the band starts at 1180: a piece from 1150 to 1190 is a fault, one that ends at
  // 1181 is within the pixel allowed, and one from 1290 up is off the screen and ignored. An inset
  // of 0 turns that side's check off.
  auto offBand = [&](float lo, float hi, const std::string& what) {
    if (cam->fitInsets.w > 0.0f && hi > top + 1.0f && lo < kScreenH)
      Note(faults, eng::Format("{0} reaches under the HUD band at the top", what));
    if (cam->fitInsets.y > 0.0f && lo < bottom - 1.0f && hi > 0.0f)
      Note(faults, eng::Format("{0} reaches under the HUD band at the bottom", what));
  };
  std::set<std::string> noted;
  for (eng::MeshRenderer* r : lv->gameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
    eng::GameObject* piece = &r->gameObject();
    if (piece->name() == "Bg") continue;  // the backdrop fills the whole view on purpose
    const eng::MeshData* mesh = eng::Meshes::Get(r->mesh);
    if (!mesh) continue;
    const glm::mat4 m = r->transform().localToWorld();
    float lo = 1e9f, hi = -1e9f;
    // Every vertex is projected, so the span is that of the shape itself; the corners of a
    // bounding box could reach further on a rotated piece and raise a false fault.
    for (const eng::MeshVertex& v : mesh->vertices) {
      float y = screen(glm::vec3(m * glm::vec4(v.position, 1.0f))).y;
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    // Name the piece by its child of the level's groups ("Walls/Wall 3", "Pins/Pin 2").
    eng::Transform* t = &r->transform();
    while (t->parent() && t->parent()->parent() && t->parent()->parent() != &lv->transform()) t = t->parent();
    std::string what = t->gameObject()->name();
    if (t->parent() && t->parent() != &lv->transform()) what = t->parent()->gameObject()->name() + "/" + what;
    // Several meshes can share one piece name. The text is remembered so that lines added for a
    // name already noted can be taken back, which leaves the faults of the first offending mesh
    // only.
    std::string before = faults;
    offBand(lo, hi, what);
    if (faults != before && !noted.insert(what).second) faults = before;
  }
  for (BallGen* g : lv->gameObject().GetComponentsInChildren<BallGen>()) {
    auto* gizmo = g->gameObject().GetComponent<debugGizmo>();
    const float r = gizmo ? gizmo->radius : 0.0f;
    const glm::vec3 at = g->transform().position();
    // The span checked goes from the largest ball radius above the generator to that radius plus
    // the gizmo's below it. Without a gizmo its radius counts as 0.
    offBand(screen(at - glm::vec3(0, r + g->maxRadius, 0)).y, screen(at + glm::vec3(0, g->maxRadius, 0)).y,
            "the balls of " + g->gameObject().name());
  }
  std::vector<Pin*> pins = lv->gameObject().GetComponentsInChildren<Pin>();
  std::vector<Poly> zones;
  for (size_t i = 0; i < pins.size(); ++i) {
    if (eng::GameObject* knob = Knob(*pins[i])) {
      float x = screen(knob->transform().position()).x;
      // On the 720 px wide screen a knob's centre may lie from 60 to 660. One at x = 690 is
      // reported as 30 px from the side, the smaller of 690 and 30.
      if (x < kKnobSide || x > kScreenW - kKnobSide)
        Note(faults, eng::Format("pin {0}'s knob is {1} px from the side", static_cast<int>(i + 1),
                                 static_cast<int>(std::min(x, kScreenW - x))));
    }
    // A pin without a collider still adds its empty zone, so that index i keeps standing for pin i
    // + 1 in the messages below.
    zones.push_back(GrabZone(*pins[i], *cam));
  }
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      float d = Apart(zones[i], zones[j]);
      if (d < kGrabApart)
        Note(faults, eng::Format("pins {0} and {1} are {2} px apart", static_cast<int>(i + 1), static_cast<int>(j + 1),
                                 static_cast<int>(d)));
    }
  // The hint hand points at the pin whose head is nearest the marker.
  slot.hintPin = 0;
  // The nearest pin is found by distance in the world, not on the screen. On a tie the first pin
  // stays, and without a marker the 0 remains, which Judge reports.
  if (Hint* hint = lv->gameObject().GetComponentInChildren<Hint>()) {
    float best = 1e9f;
    for (size_t i = 0; i < pins.size(); ++i) {
      float d = glm::length(pins[i]->transform().position() - hint->transform().position());
      if (d < best) best = d, slot.hintPin = static_cast<int>(i + 1);
    }
  }
  slot.pinCount = static_cast<int>(pins.size());
  // Each locked pin's key, by the numbers a pull order uses.
  for (int i = 0; i < kMaxPins; ++i) slot.keys[i] = 0;
  // If pin 3 is opened by pin 1, keys[2] becomes 1. A lock with no key pin set keeps 0, so RunsFor
  // treats that pin as free.
  for (size_t i = 0; i < pins.size() && i < static_cast<size_t>(kMaxPins); ++i)
    if (const PinLock* lock = pins[i]->gameObject().GetComponent<PinLock>(); lock && lock->keyPin)
      for (size_t k = 0; k < pins.size(); ++k)
        if (pins[k] == lock->keyPin.get()) slot.keys[i] = static_cast<int>(k + 1);
  std::snprintf(slot.faults, sizeof slot.faults, "%s", faults.c_str());
  // Nothing is played here, so Undecided just stands for a finished look; Judge only asks whether
  // it is Crashed.
  slot.outcome = static_cast<int>(Outcome::Undecided);
  eng::Engine::Reset();
}

// A worker: its own scratch store, then runs until the shared counter is past the end.
[[noreturn]] void Worker(const std::vector<CheckRun>& runs, Shared* shared) {
  std::string dir = (std::filesystem::temp_directory_path() / "marblefall-check-XXXXXX").string();
  // mkdtemp fills in the X's within the string, giving each worker a folder of its own, so
  // parallel workers do not write to the same store. The exit code 3 makes PlayRuns report an
  // abnormal end.
  if (!mkdtemp(dir.data()) || !eng::Store::Open(dir)) _exit(3);
  eng::log::SetQuiet(true);
  eng::log::SetSink([](eng::log::Level level, const std::string& line) {
    if (level != eng::log::Level::Info && !ScreenNotBuiltYet(line)) std::fprintf(stderr, "%s\n", line.c_str());
  });
  for (;;) {
    int i = shared->next.fetch_add(1);
    // The counter may run past the end, once for each worker that finds nothing left to claim.
    if (i >= static_cast<int>(runs.size())) break;
    if (runs[i].layout)
      LookAtLayout(runs[i], shared->slots[i]);
    else
      PlayOne(runs[i], shared->slots[i]);
    shared->slots[i].done.store(1);
  }
  eng::Store::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // _exit skips the exit handlers and static destructors copied from the parent, and with them the
  // flushing of buffered output, so that is done by hand here.
  std::fflush(nullptr);
  _exit(0);
}

std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      // Empty lines are left out, so a look without faults gives an empty list and not one blank
      // problem.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += *c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The bottles' margin in one decided run: a clear keeps every bottle 2 over its target, a
// fail keeps a bottle that stops it 2 under. Returns the margin and the bottle that sets it.
int RunMargin(const CheckRun& r, int& bottle) {
  // With targets 10 and 8, a clear holding 13 and 9 has surpluses 3 and 1: margin 1, set by bottle
  // 2. A fail holding 6 and 9 is 4 short in bottle 1: margin 4. Bottles with a target of 0 or less
  // are skipped, and a clear with none to compare keeps 99.
  bottle = 0;
  int margin = 99;
  if (r.outcome == Outcome::Clear) {
    for (size_t b = 0; b < r.targets.size() && b < r.bowlCounts.size(); ++b)
      if (r.targets[b] > 0 && r.bowlCounts[b] - r.targets[b] < margin)
        margin = r.bowlCounts[b] - r.targets[b], bottle = static_cast<int>(b + 1);
  } else if (r.outcome == Outcome::Fail) {
    // Starting from 0 matters: if balls that landed after the decision filled every bottle, the
    // fail gets margin 0 and is reported as too close.
    int shortBy = 0;  // the fail holds when one bottle is far enough short
    for (size_t b = 0; b < r.targets.size() && b < r.bowlCounts.size(); ++b)
      if (r.targets[b] > 0 && r.targets[b] - r.bowlCounts[b] > shortBy)
        shortBy = r.targets[b] - r.bowlCounts[b], bottle = static_cast<int>(b + 1);
    margin = shortBy;
  }
  return margin;
}

}  // namespace

// A timing's interval runs from the start of one pull to the start of the next, so the drag's own
// time is taken off. An interval shorter than the drag gives a gap of 0, and a negative one is
// passed on as -1, the "rest" timing.
float Timing::PullGap() const { return interval < 0.0f ? -1.0f : std::max(0.0f, interval - PullDragSeconds()); }

std::vector<Timing> CheckTimings(bool quick) {
  if (quick) return {{"rest", -1.0f}, {"0.5s", 0.5f}};
  // The order matters to RunsFor, which plays a single-pin order at the first two entries only:
  // "rest" and one timed entry.
  return {{"rest", -1.0f}, {"0.25s", 0.25f}, {"0.5s", 0.5f}, {"1s", 1.0f}, {"2.2s", 2.2f}};
}

std::vector<LevelDesign> LoadDesigns(std::string& error) {
  // Indexed directly by level number, so entry 0 is unused and a level without notes has a default
  // entry. Callers can look up any level up to the limit.
  std::vector<LevelDesign> out(kMaxDesignLevel + 1);
  auto json = eng::Resources::LoadJson("Prefabs/Level/Design", ".json");
  if (!json) return out;  // no design notes: every level is held to the plain rules
  if (!json->is_object()) {
    error = "Prefabs/Level/Design.json: not an object of levels";
    return out;
  }
  for (auto& [key, v] : json->items()) {
    // atoi gives 0 for a key that does not start with a number, and the range check then rejects
    // it. The caller stops the whole check on such an error.
    int n = std::atoi(key.c_str());
    if (n < 1 || n > kMaxDesignLevel || !v.is_object()) {
      error = eng::Format("Prefabs/Level/Design.json: \"{0}\" is not a level from 1 to {1}", eng::ShortText(key),
                          kMaxDesignLevel);
      return out;
    }
    LevelDesign& d = out[n];
    // Text and flag fields of the wrong type are passed over and keep their defaults, whereas a
    // mayStayIn that is not a list is an error, because it changes which partial orders may clear.
    if (v.contains("idea") && v["idea"].is_string()) d.idea = v["idea"];
    if (v.contains("solution") && v["solution"].is_string()) d.solution = v["solution"];
    if (v.contains("pieces") && v["pieces"].is_string()) d.pieces = v["pieces"];
    if (v.contains("legacy") && v["legacy"].is_boolean()) d.legacy = v["legacy"];
    if (v.contains("mayStayIn")) {
      if (!v["mayStayIn"].is_array()) {
        error = "Prefabs/Level/Design.json: level " + eng::ShortText(key) + " mayStayIn is not a list of pins";
        return out;
      }
      for (auto& p : v["mayStayIn"])
        if (p.is_number_integer()) d.mayStayIn.push_back(p.get<int>());
    }
  }
  return out;
}

bool Playable(const std::vector<int>& order, const std::vector<int>& keys) {
  for (size_t i = 0; i < order.size(); ++i) {
    const int p = order[i];
    const int key = p >= 1 && p <= static_cast<int>(keys.size()) ? keys[p - 1] : 0;
    // The search covers only the pins pulled before position i; reaching its end means the key is
    // still in. With pin 3 locked by pin 1, 1-3 can be played, while 3-1, 2-3 and 3 alone cannot.
    if (key > 0 && std::find(order.begin(), order.begin() + static_cast<long>(i), key) == order.begin() + static_cast<long>(i))
      return false;
  }
  return true;
}

std::vector<CheckRun> RunsFor(int level, int pins, const std::vector<unsigned>& seeds,
                              const std::vector<Timing>& timings, const std::vector<int>& keys) {
  std::vector<std::vector<int>> orders;
  std::vector<int> prefix;
  // One entry longer than the pin count because pins are numbered from 1.
  std::vector<bool> used(pins + 1, false);
  Orders(pins, prefix, used, orders);
  std::erase_if(orders, [&](const std::vector<int>& o) { return !Playable(o, keys); });
  std::vector<CheckRun> runs;
  for (unsigned seed : seeds) {
    // A run that pulls nothing, once per seed. It shows whether the level decides itself, and it
    // is what JudgeLegacy compares single-pin orders with.
    CheckRun alone;
    alone.level = level;
    alone.seed = seed;
    runs.push_back(alone);
    for (const auto& order : orders)
      for (size_t t = 0; t < timings.size(); ++t) {
        // One pin has no interval to keep: every timing but rest plays it the same.
        if (order.size() == 1 && t > 1) continue;
        // Three unlocked pins at five timings give 67 runs per seed: 1 without pulls, 3 single
        // pins at 2 timings, and 12 longer orders at 5.
        CheckRun r;
        r.level = level;
        r.order = order;
        r.seed = seed;
        r.timing = static_cast<int>(t);
        r.pullGap = timings[t].PullGap();
        runs.push_back(r);
      }
  }
  return runs;
}

bool PlayRuns(std::vector<CheckRun>& runs, int jobs, std::string& error) {
  if (runs.empty()) return true;
  // Slots follow the counter in one block, indexed by run number, so the mapping has to grow with
  // the number of runs.
  const size_t bytes = sizeof(Shared) + sizeof(Slot) * runs.size();
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) {
    error = "cannot map memory for the workers";
    return false;
  }
  auto* shared = static_cast<Shared*>(mem);  // zero-filled by mmap: nothing claimed, nothing done
  jobs = std::max(1, std::min(jobs, static_cast<int>(runs.size())));
  // Text still waiting in stdio buffers would be copied into each child by fork and could then be
  // printed more than once.
  std::fflush(nullptr);
  std::vector<pid_t> workers;
  for (int k = 0; k < jobs; ++k) {
    pid_t pid = fork();
    // The child does not come back from this call. It reads its own copy of the run list, so
    // changes there would not reach the parent; results travel through the shared mapping alone.
    if (pid == 0) Worker(runs, shared);
    if (pid < 0) {
      error = "cannot start a worker process";
      // Workers already started carry on and can finish all the runs. The function then still
      // returns true, with the error text set for the caller to check.
      break;
    }
    workers.push_back(pid);
  }
  bool ok = !workers.empty();
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A worker that dies loses the run it was playing; the others go on claiming the rest. This
    // too sets the error text without making the function return false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (error.empty()) error = eng::Format("a worker process ended abnormally (status {0})", status);
    }
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const Slot& s = shared->slots[i];
    if (!s.done.load()) {
      runs[i].outcome = Outcome::Crashed;
      continue;
    }
    runs[i].outcome = static_cast<Outcome>(s.outcome);
    runs[i].seconds = s.seconds;
    runs[i].peakBalls = s.peakBalls;
    runs[i].pinCount = s.pinCount;
    runs[i].allBalls = s.allBalls;
    runs[i].unreachable = s.unreachable;
    runs[i].hintPin = s.hintPin;
    runs[i].keys.clear();
    if (runs[i].layout)
      for (int k = 0; k < kMaxPins && k < s.pinCount; ++k) runs[i].keys.push_back(s.keys[k]);
    runs[i].layoutFaults = Lines(s.faults);
    runs[i].bowlCounts.clear();
    runs[i].targets.clear();
    // A layout look does not write bottle counts, and the zeros from the fresh mapping would read
    // as six bottles holding nothing.
    if (!runs[i].layout)
      for (int b = 0; b < kMaxBowls && s.bowlCounts[b] >= 0; ++b) {
        runs[i].bowlCounts.push_back(s.bowlCounts[b]);
        runs[i].targets.push_back(s.targets[b]);
      }
  }
  munmap(mem, bytes);
  return ok;
}

namespace {

// The old rules, for a legacy level in the quick check: some full order clears in every run;
// from level 3 on some full order fails with every seed at one timing at least; every pin
// changes the outcome of some order and no clearing order leaves one in; nothing hangs.
void JudgeLegacy(LevelVerdict& v, int pins, const std::map<std::vector<int>, std::set<Outcome>>& seen,
                 const std::map<std::vector<int>, std::vector<std::set<Outcome>>>& perTiming) {
  bool failsAtATiming = false;
  for (const auto& [order, outs] : seen) {
    if (static_cast<int>(order.size()) != pins) continue;
    // Asks for a timing whose outcomes are Fail and nothing else. A timing with mixed results, or
    // one with no runs, does not count.
    for (const std::set<Outcome>& t : perTiming.at(order))
      failsAtATiming = failsAtATiming || t == std::set<Outcome>{Outcome::Fail};
  }
  // Replaces the strict findings; Judge puts back those about pins that cannot be grabbed.
  v.problems.clear();
  if (v.crashed) v.problems.push_back(eng::Format("{0} runs did not finish", v.crashed));
  if (!v.undecided.empty()) v.problems.push_back("undecided with every pin out: " + v.undecided.front());
  if (v.clears.empty()) v.problems.push_back("no order clears it every time");
  if (v.level >= kFirstFailingLevel && !failsAtATiming) v.problems.push_back("no order fails it at any timing");
  for (int p = 1; p <= pins; ++p) {
    bool matters = false, leftIn = false;
    for (const auto& [order, outs] : seen) {
      if (std::find(order.begin(), order.end(), p) == order.end()) {
        leftIn = leftIn || outs == std::set<Outcome>{Outcome::Clear};
        continue;
      }
      // The same order without pin p: for p = 2, 1-2-3 is compared with 1-3. If the outcomes
      // differ, the pin matters. It also counts as mattering when the shorter order was not
      // played, for instance because pin p is the key to a pin in it.
      std::vector<int> without;
      for (int q : order)
        if (q != p) without.push_back(q);
      auto it = seen.find(without);
      matters = matters || it == seen.end() || it->second != outs;
    }
    if (!matters) v.problems.push_back(eng::Format("pin {0} never changes the outcome", p));
    if (leftIn) v.problems.push_back(eng::Format("clears with pin {0} left in", p));
  }
}

}  // namespace

// Works in two steps. The first pass sorts this level's runs by pull order and timing and keeps
// the worst figures; the second reads the collected outcomes of each order and turns them into
// lists and problems. The runs may belong to many levels, and the layout look must be among them
// for the hint to be checked.
LevelVerdict Judge(int level, int pins, const std::vector<CheckRun>& runs, const std::vector<Timing>& timings,
                   const LevelDesign& design, bool strict) {
  LevelVerdict v;
  v.level = level;
  v.pins = pins;
  const size_t nt = timings.size();
  v.clearRuns.assign(nt, 0);
  v.failRuns.assign(nt, 0);
  // The outcomes each order gave, in all and per timing.
  std::map<std::vector<int>, std::set<Outcome>> seen;
  std::map<std::vector<int>, std::vector<std::set<Outcome>>> perTiming;
  int unreachable = 0;
  bool looked = false;
  // Holds at most three examples, so a level with a thin margin does not fill the table with one
  // line per seed.
  std::vector<std::string> marginFaults;
  for (const CheckRun& r : runs) {
    if (r.level != level) continue;
    if (r.layout) {
      looked = r.outcome != Outcome::Crashed;
      v.hintPin = r.hintPin;
      for (const std::string& f : r.layoutFaults) v.problems.push_back(f);
      if (!looked) ++v.crashed;
      continue;
    }
    if (r.outcome == Outcome::Skipped) {
      ++v.skipped;
      // Leaves before any count, so an order the player cannot carry out affects neither the
      // outcomes nor the margins.
      continue;
    }
    ++v.runs;
    seen[r.order].insert(r.outcome);
    auto& pt = perTiming[r.order];
    pt.resize(nt);
    if (r.timing >= 0 && r.timing < static_cast<int>(nt)) pt[r.timing].insert(r.outcome);
    const bool full = static_cast<int>(r.order.size()) == pins;
    if (full && r.timing >= 0 && r.timing < static_cast<int>(nt)) {
      if (r.outcome == Outcome::Clear) ++v.clearRuns[r.timing];
      if (r.outcome == Outcome::Fail) ++v.failRuns[r.timing];
    }
    if (r.outcome == Outcome::Crashed) ++v.crashed;
    if (r.outcome == Outcome::Clear || r.outcome == Outcome::Fail) {
      v.slowest = std::max(v.slowest, r.seconds);
      int bottle = 0;
      const int m = RunMargin(r, bottle);
      v.worstMargin = std::min(v.worstMargin, m);
      if (m < kMargin && marginFaults.size() < 3)
        marginFaults.push_back(eng::Format("bottle {0} is {1} ball(s) from its target ({2} {3}, seed {4}, {5})",
                                           bottle, m, OutcomeName(r.outcome), OrderText(r.order), r.seed,
                                           r.timing < static_cast<int>(nt) ? timings[r.timing].name : "?"));
    }
    v.peakBalls = std::max(v.peakBalls, r.peakBalls);
    unreachable |= r.unreachable;
  }
  v.orders = static_cast<int>(seen.size());
  std::vector<std::vector<int>> orders;
  for (auto& [order, outs] : seen) orders.push_back(order);
  // Longest orders first, then by pin number, so the full orders lead each list in the report.
  std::sort(orders.begin(), orders.end(),
            [](const auto& a, const auto& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
  // Per timing: C cleared with every seed, F failed with every seed, ~ both, - neither.
  auto signature = [&](const std::vector<int>& order) {
    std::string s;
    for (const std::set<Outcome>& outs : perTiming[order]) {
      const bool c = outs.count(Outcome::Clear), f = outs.count(Outcome::Fail);
      const bool other = outs.count(Outcome::Undecided) || outs.count(Outcome::Crashed);
      // With the timings rest and 0.5s, "C~" means it cleared with every seed at rest but gave
      // differing results at 0.5s. A dot marks a timing without runs, as for single-pin orders
      // beyond the second timing.
      s += outs.empty() ? '.' : (c && !f && !other) ? 'C' : (f && !c && !other) ? 'F' : (!c && !f) ? '-' : '~';
    }
    return s;
  };
  std::vector<std::string> partialClears;
  for (const auto& order : orders) {
    const std::set<Outcome>& outs = seen[order];
    const bool full = static_cast<int>(order.size()) == pins;
    bool designedPartial = false;
    if (!full) {
      // A partial order is part of the design only if every pin it leaves in is listed in
      // mayStayIn. With three pins and a list of just pin 3, order 1-2 qualifies, while order 1-3
      // leaves pin 2 in and does not.
      designedPartial = !design.mayStayIn.empty();
      for (int p = 1; p <= pins; ++p)
        if (std::find(order.begin(), order.end(), p) == order.end() &&
            std::find(design.mayStayIn.begin(), design.mayStayIn.end(), p) == design.mayStayIn.end())
          designedPartial = false;
    }
    const std::string text = OrderText(order);
    // Such an order is also listed as mixed below, so it can show up under two problems.
    if (full && (outs.count(Outcome::Undecided) || outs.count(Outcome::Crashed))) v.undecided.push_back(text);
    if (full || designedPartial) {
      if (outs == std::set<Outcome>{Outcome::Clear})
        v.clears.push_back(text);
      else if (outs == std::set<Outcome>{Outcome::Fail} && full)
        v.fails.push_back(text);
      else if (full || outs.count(Outcome::Clear))
        v.mixed.push_back(text + " " + signature(order));
    } else if (outs.count(Outcome::Clear)) {
      // A clear that skips pins the design does not allow to stay in; one seed at one timing is
      // enough to make it a problem.
      partialClears.push_back(text + " " + signature(order));
    }
  }
  for (int p = 1; p <= pins; ++p)
    if (unreachable & (1 << (p - 1))) v.problems.push_back(eng::Format("pin {0} cannot always be grabbed", p));
  if (v.crashed) v.problems.push_back(eng::Format("{0} runs did not finish", v.crashed));
  if (!v.undecided.empty()) v.problems.push_back("undecided with every pin out: " + v.undecided.front());
  if (v.clears.empty()) v.problems.push_back("no order clears it every time");
  for (const std::string& m : v.mixed) v.problems.push_back("order " + m + " is decided by timing or luck");
  if (level >= kFirstFailingLevel && v.fails.empty()) v.problems.push_back("no order fails it every time");
  for (const std::string& p : partialClears) v.problems.push_back("partial order " + p + " clears it");
  if (looked) {
    // The comparison includes the dash, so that pin 1 does not match an order starting with pin
    // 12; the second test covers a clearing order of a single pin.
    bool starts = false;
    for (const std::string& c : v.clears) starts = starts || c.rfind(std::to_string(v.hintPin) + "-", 0) == 0 ||
                                                   c == std::to_string(v.hintPin);
    if (v.hintPin == 0)
      v.problems.push_back("no hint marker");
    else if (!starts && !v.clears.empty())
      v.problems.push_back(eng::Format("the hint's pin {0} starts no clearing order", v.hintPin));
  }
  for (const std::string& m : marginFaults) v.problems.push_back(m);
  if (!strict) {
    // Unreachable pins and a broken look still count.
    std::vector<std::string> kept;
    // The match is by wording, so this text and the message above have to change together. A
    // failed look survives through v.crashed, which JudgeLegacy reports itself; faults of layout,
    // margin and hint are dropped under the old rules.
    for (const std::string& p : v.problems)
      if (p.find("cannot always be grabbed") != std::string::npos) kept.push_back(p);
    JudgeLegacy(v, pins, seen, perTiming);
    v.problems.insert(v.problems.begin(), kept.begin(), kept.end());
    v.legacy = true;
  }
  return v;
}

std::string FormatTable(const std::vector<LevelVerdict>& verdicts, const std::vector<Timing>& timings) {
  auto join = [](const std::vector<std::string>& v, const char* sep) {
    if (v.empty()) return std::string("-");
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : sep) + x;
    return s;
  };
  std::string out = "level pins slowest  peak margin";
  for (const Timing& t : timings) {
    char col[32];
    std::snprintf(col, sizeof col, " %9s", (t.name + " c/f").c_str());
    out += col;
  }
  out += "  clears | fails | mixed | verdict\n";
  out += "(orders that pull a locked pin before its key are skipped: a player cannot play them)\n";
  int failed = 0;
  for (const LevelVerdict& v : verdicts) {
    char head[64];
    // A worst margin of 99 means no bottle set one, and it is printed as 0.
    std::snprintf(head, sizeof head, "%5d %4d %6.1fs %5d %6d", v.level, v.pins, v.slowest, v.peakBalls,
                  v.worstMargin == 99 ? 0 : v.worstMargin);
    std::string row = head;
    for (size_t t = 0; t < timings.size(); ++t) {
      char col[32];
      std::snprintf(col, sizeof col, " %9s",
                    eng::Format("{0}/{1}", t < v.clearRuns.size() ? v.clearRuns[t] : 0,
                                t < v.failRuns.size() ? v.failRuns[t] : 0)
                        .c_str());
      row += col;
    }
    std::string verdict = v.problems.empty() ? (v.legacy ? "ok (old rules: not yet reworked)" : "ok")
                                             : "FAIL: " + join(v.problems, "; ");
    if (!v.problems.empty()) ++failed;
    out += row + "  " + join(v.clears, " ") + " | " + join(v.fails, " ") + " | " + join(v.mixed, ", ") + " | " +
           verdict + "\n";
  }
  // The totals over every level.
  int runs = 0, orders = 0, peak = 0, peakLevel = 0, slowLevel = 0;
  float slowest = 0.0f;
  std::vector<int> clear(timings.size(), 0), fail(timings.size(), 0);
  for (const LevelVerdict& v : verdicts) {
    runs += v.runs;
    orders += v.orders;
    // The strict comparison names the first level listed when several share the peak; the slowest
    // decision is handled the same way.
    if (v.peakBalls > peak) peak = v.peakBalls, peakLevel = v.level;
    if (v.slowest > slowest) slowest = v.slowest, slowLevel = v.level;
    for (size_t t = 0; t < timings.size() && t < v.clearRuns.size(); ++t)
      clear[t] += v.clearRuns[t], fail[t] += v.failRuns[t];
  }
  char slow[32];
  std::snprintf(slow, sizeof slow, "%.1f", slowest);
  out += eng::Format("totals: {0} runs of {1} orders; full orders cleared/failed:", runs, orders);
  for (size_t t = 0; t < timings.size(); ++t) out += eng::Format(" {0} {1}/{2}", timings[t].name, clear[t], fail[t]);
  out += eng::Format("; slowest decision {0} s (level {1}); peak {2} balls (level {3})\n", slow, slowLevel, peak,
                     peakLevel);
  out += eng::Format("{0} of {1} levels pass\n", static_cast<int>(verdicts.size()) - failed,
                     static_cast<int>(verdicts.size()));
  return out;
}

namespace {

// docs/levels.md: the table, then each level's idea and solution.
bool WriteDoc(const std::string& path, const std::string& table, const std::vector<LevelVerdict>& verdicts,
              const std::vector<LevelDesign>& designs, const std::string& how, std::string& error) {
  // The text goes to a neighbouring file that is then renamed over the target, so a failure to
  // open or rename leaves the previous document in place. The inner block closes the stream, and
  // so flushes it, before the rename.
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp);
    if (!f) {
      error = "cannot write " + path;
      return false;
    }
    f << "# The levels\n\n"
      << "Written by `make check-levels` (`marblefall check-levels --out docs/levels.md`): " << how
      << ". Each column per timing gives the runs of full pull orders that cleared and failed; "
         "\"margin\" is the fewest balls any bottle kept from its target in a decided run. "
         "A level passes only when every order is decided the same way in every run.\n\n"
      << "```\n"
      << table << "```\n\n";
    for (const LevelVerdict& v : verdicts) {
      const LevelDesign& d = v.level < static_cast<int>(designs.size()) ? designs[v.level] : LevelDesign{};
      f << "## Level " << v.level
        << (v.level > PellConfig::MAX_STAGE
                ? eng::Format(" (beyond the game's run of {0}: played by number, --level {1})", PellConfig::MAX_STAGE, v.level)
                : std::string())
        << "\n\n";
      if (!d.idea.empty()) f << d.idea << "\n\n";
      if (!d.pieces.empty()) f << "Pieces: " << d.pieces << ".\n\n";
      if (!d.solution.empty()) f << "Solution: " << d.solution << "\n\n";
      std::string clears;
      for (const std::string& c : v.clears) clears += (clears.empty() ? "" : ", ") + c;
      f << "Clearing orders: " << (clears.empty() ? "none" : clears) << ". " << v.pins << " pins, hint on pin "
        << v.hintPin << ". " << (v.problems.empty() ? "Passes." : "Fails the check.") << "\n\n";
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 when every level passes, 2 for a level number it cannot take, and 1 for anything else
// that goes wrong, a failed level included.
int RunCheckLevels(const Options& o) {
  std::vector<int> levels;
  if (o.level > 0) {
    // Beyond the game's last level only a level being made, whose template exists.
    const bool made = o.level <= kMaxDesignLevel && eng::Templates::Exists(eng::Format("Prefabs/Level/Level {0}", o.level));
    if (o.level > PellConfig::MAX_STAGE && !made) {
      std::fprintf(stderr, "marblefall: check-levels: --level takes 1 to %d or a level being made, got %d\n",
                   PellConfig::MAX_STAGE, o.level);
      return 2;
    }
    levels.push_back(o.level);
  } else {
    // The game's levels, then the levels being made beyond them, as far as their templates run.
    for (int n = 1; n <= PellConfig::MAX_STAGE; ++n) levels.push_back(n);
    // Stops at the first number without a template, so a level made after a gap is reached only by
    // asking for it with --level.
    for (int n = PellConfig::MAX_STAGE + 1;
         n <= kMaxDesignLevel && eng::Templates::Exists(eng::Format("Prefabs/Level/Level {0}", n)); ++n)
      levels.push_back(n);
  }
  const std::vector<Timing> timings = CheckTimings(o.quick);
  // A quick check uses one seed unless a number was given on purpose. Seeds count up from the
  // base: base 5 with three seeds gives 5, 6 and 7.
  const int seedCount = o.quick && !o.seedsGiven ? 1 : o.seeds;
  std::vector<unsigned> seeds;
  for (int k = 0; k < seedCount; ++k) seeds.push_back(static_cast<unsigned>(o.seed + k));
  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  const std::vector<LevelDesign> designs = LoadDesigns(error);
  if (!error.empty()) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }

  // First a look at each level on the screen, which also tells how many pins it has.
  std::vector<CheckRun> probes;
  for (int n : levels) {
    CheckRun r;
    r.level = n;
    r.layout = true;
    probes.push_back(r);
  }
  if (!PlayRuns(probes, jobs, error)) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }
  std::vector<CheckRun> runs;
  for (const CheckRun& p : probes) {
    // Without a pin count no orders can be built, so one level that fails its look ends the whole
    // check here, before any run is played.
    if (p.outcome == Outcome::Crashed || p.pinCount < 1) {
      std::fprintf(stderr, "marblefall: check-levels: level %d could not be played\n", p.level);
      return 1;
    }
    for (CheckRun& r : RunsFor(p.level, p.pinCount, seeds, timings, p.keys)) runs.push_back(r);
  }
  if (!PlayRuns(runs, jobs, error)) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }
  // Added only after the played runs are done, so the looks are not repeated; Judge needs them in
  // the same list for the hint pin and the layout faults.
  for (const CheckRun& p : probes) runs.push_back(p);
  std::vector<LevelVerdict> verdicts;
  bool pass = true;
  for (const CheckRun& p : probes) {
    const LevelDesign& d = designs[p.level];
    // The old rules apply only to a level marked legacy and only in the quick check; the full
    // check holds it to the strict ones.
    verdicts.push_back(Judge(p.level, p.pinCount, runs, timings, d, !(o.quick && d.legacy)));
    pass = pass && verdicts.back().problems.empty();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string table = FormatTable(verdicts, timings);
  std::fputs(table.c_str(), stdout);
  const std::string how = eng::Format("{0} seed(s), {1} timings", static_cast<int>(seeds.size()),
                                      static_cast<int>(timings.size()));
  // The number of runs includes the layout looks, one per level.
  std::printf("%d runs (%s) on %d workers in %.1f s\n", static_cast<int>(runs.size()), how.c_str(), jobs, wall);
  if (o.verbose) {
    for (const CheckRun& r : runs) {
      if (r.layout) continue;
      std::string bottles;
      for (size_t b = 0; b < r.bowlCounts.size(); ++b)
        bottles += eng::Format(" {0}/{1}", r.bowlCounts[b], b < r.targets.size() ? r.targets[b] : 0);
      std::printf("  level %d order %s seed %u %s: %s after %.1f s, balls %d, peak %d, bottles%s\n", r.level,
                  OrderText(r.order).c_str(), r.seed, timings[r.timing].name.c_str(), OutcomeName(r.outcome),
                  r.seconds, r.allBalls, r.peakBalls, bottles.c_str());
    }
  }
  if (!o.out.empty() && !WriteDoc(o.out, table, verdicts, designs, how, error)) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }
  // Reached with an error when a worker failed but the rest went through. The table has been
  // printed by then, yet the exit code is still 1, even if every level passed.
  if (!error.empty()) std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
  return pass && error.empty() ? 0 : 1;
}

}  // namespace mf::tools
