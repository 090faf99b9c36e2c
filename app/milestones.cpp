#include "app/milestones.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"
#include "screens/loading.h"
#include "screens/ui_manager.h"

namespace mf {

namespace {

// True while the popup screen holding `go` still plays its entrance (a fade or a scale of any
// of its parts), or while `go` or a parent is still tweened: an OutBack scale stands still
// for a frame or two at its overshoot, and a button said pressable then would be pictured
// under a backdrop not yet dark.
bool StillMovingIn(eng::GameObject& go, eng::Transform* popupLayer) {
  eng::GameObject* screen = nullptr;
  for (eng::Transform* t = &go.transform(); t; t = t->parent()) {
    if (auto* tweener = t->gameObject()->GetComponent<eng::ui::Tweener>(); tweener && tweener->busy()) return true;
    if (t->parent() && t->parent() == popupLayer) screen = t->gameObject();
  }
  if (screen)
    for (eng::ui::Tweener* tweener : screen->GetComponentsInChildren<eng::ui::Tweener>())
      if (tweener->busy()) return true;
  return false;
}

constexpr float kQuietSeconds = 0.5f;   // balls slower than kQuietSpeed for this much game time
constexpr int kQuietFrames = 10;        // ... and at least this many frames
constexpr float kPinFlySeconds = 2.0f;  // a pulled pin flies out this long

// The managers as they are: a watch must never create one (Inst() would, in the start-up
// scene, before the game's own come up).
GameManager* Game() { return eng::Engine::Get().FindObjectOfType<GameManager>(); }

bool PinInReach(Level& level) {
  glm::vec3 grab, pull;
  for (Pin* pin : level.gameObject().GetComponentsInChildren<Pin>())
    if (PinPullPath(*pin, grab, pull)) return true;
  return false;
}

bool PinFlying(Level& level) {
  for (Pin* pin : level.gameObject().GetComponentsInChildren<Pin>())
    if (pin->isPull && pin->time < kPinFlySeconds) return true;
  return false;
}

std::string PathOf(eng::GameObject& go) {
  std::string path = go.name();
  for (eng::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// Screen pixels (origin bottom left) to window pixels (origin top left).
glm::ivec2 ToWindow(glm::vec2 screen) {
  return {int(std::lround(screen.x)), int(std::lround(float(eng::Screen::height()) - screen.y))};
}

}  // namespace

bool IsMilestone(const std::string& name) { return name == "startup-drawn" || name == "level-playable"; }

bool MilestoneReached(const std::string& name) {
  eng::Engine& e = eng::Engine::Get();
  if (name == "startup-drawn") return e.FindObjectOfType<Loading>() != nullptr;
  if (name == "level-playable")
    return GameManager::IsValid() && GameManager::Inst()->level() &&
           GameManager::Inst()->state() == GameManager::eState::None;
  return false;
}

SignalFile::~SignalFile() {
  if (fd_ >= 0) close(fd_);
}

bool SignalFile::Open(const std::string& file, std::string& error) {
  fd_ = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) error = "cannot write the signal file " + file + ": " + std::strerror(errno);
  return fd_ >= 0;
}

void SignalFile::Say(const std::string& line) {
  if (fd_ < 0) return;
  const std::string whole = line + "\n";
  std::lock_guard<std::mutex> lock(mutex_);
  // One write of the whole line: a reader never sees half of it followed by another's.
  if (write(fd_, whole.data(), whole.size()) < 0) {
    close(fd_);  // a full disk ends the signals, not the game
    fd_ = -1;
  }
}

std::vector<std::string> MilestoneWatch::AfterFrame(float dt) {
  std::vector<std::string> lines;
  if (!startupDrawn_ && MilestoneReached("startup-drawn")) {
    startupDrawn_ = true;
    lines.push_back("startup-drawn");
  }
  WatchLevel(dt, lines);
  WatchScreens(lines);
  WatchButtons(lines);
  WatchPointer(lines);
  return lines;
}

void MilestoneWatch::WatchLevel(float dt, std::vector<std::string>& lines) {
  GameManager* gm = Game();
  Level* level = gm ? gm->level() : nullptr;
  if (level != level_.get()) {  // a new level (or none): everything is to be said again
    level_ = level;
    UserManager* user = eng::Engine::Get().FindObjectOfType<UserManager>();
    levelNumber_ = user ? user->Level() : 0;
    playableSaid_ = decidedSaid_ = restSaid_ = false;
    ballCount_ = 0;
    quietSeconds_ = 0.0f;
    quietFrames_ = 0;
  }
  if (!level) return;
  const GameManager::eState state = gm->state();
  if (!playableSaid_ && state == GameManager::eState::None && PinInReach(*level)) {
    playableSaid_ = true;
    lines.push_back(eng::Format("level-playable {0}", levelNumber_));
  }
  if (!decidedSaid_ && state != GameManager::eState::None) {
    decidedSaid_ = true;
    lines.push_back(
        eng::Format("level-decided {0} {1}", levelNumber_, state == GameManager::eState::Clear ? "clear" : "fail"));
  }
  const std::vector<Ball*> balls = level->gameObject().GetComponentsInChildren<Ball>();
  const bool quiet =
      !balls.empty() && balls.size() == ballCount_ && !PinFlying(*level) && FastestBall(*level) < kQuietSpeed;
  ballCount_ = balls.size();
  if (!quiet) {
    quietSeconds_ = 0.0f;
    quietFrames_ = 0;
    restSaid_ = false;
    return;
  }
  quietSeconds_ += dt;
  ++quietFrames_;
  if (!restSaid_ && quietSeconds_ >= kQuietSeconds && quietFrames_ >= kQuietFrames) {
    restSaid_ = true;
    lines.push_back(eng::Format("balls-at-rest {0}", levelNumber_));
  }
}

void MilestoneWatch::WatchScreens(std::vector<std::string>& lines) {
  std::set<std::string> now;
  UiManager* ui = eng::Engine::Get().FindObjectOfType<UiManager>();
  if (eng::Transform* popup = ui ? ui->tmPopup() : nullptr)
    for (eng::Transform* child : popup->children())
      if (child->gameObject()->activeInHierarchy() && !child->gameObject()->destroying()) now.insert(child->gameObject()->name());
  for (const std::string& name : now)
    if (!screens_.count(name)) lines.push_back("screen " + name + " shown");
  for (const std::string& name : screens_)
    if (!now.count(name)) lines.push_back("screen " + name + " closed");
  screens_ = std::move(now);
}

void MilestoneWatch::WatchButtons(std::vector<std::string>& lines) {
  std::map<std::string, glm::ivec4> now;
  eng::Engine& e = eng::Engine::Get();
  if (auto* ui = e.FindSystem<eng::ui::UiSystem>()) {
    UiManager* screens = e.FindObjectOfType<UiManager>();
    eng::Transform* popupLayer = screens ? screens->tmPopup() : nullptr;
    for (eng::ui::Selectable* s : e.FindObjectsOfType<eng::ui::Selectable>()) {
      glm::vec4 r;
      if (!ui->Pressable(s) || StillMovingIn(s->gameObject(), popupLayer) || !ui->ScreenRect(&s->gameObject(), r)) continue;
      const glm::ivec2 topLeft = ToWindow({r.x, r.y + r.w});
      now[PathOf(s->gameObject())] = {topLeft.x, topLeft.y, int(std::lround(r.z)), int(std::lround(r.w))};
    }
  }
  for (const auto& [path, rect] : now) {
    auto last = lastRects_.find(path);
    const bool still = last != lastRects_.end() && last->second == rect;
    auto said = pressable_.find(path);
    if (still && (said == pressable_.end() || said->second != rect)) {
      pressable_[path] = rect;
      lines.push_back(eng::Format("pressable {0} {1} {2} {3} {4}", rect.x, rect.y, rect.z, rect.w, path));
    }
  }
  for (auto it = pressable_.begin(); it != pressable_.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    lines.push_back("unpressable " + it->first);
    it = pressable_.erase(it);
  }
  lastRects_ = std::move(now);
}

void MilestoneWatch::WatchPointer(std::vector<std::string>& lines) {
  const glm::ivec2 at = ToWindow(glm::vec2(eng::Input::mousePosition()));
  auto say = [&](const char* what) {
    lines.push_back(eng::Format("pointer {0} {1} {2}", what, at.x, at.y));
    pointerSaid_ = at;
  };
  if (eng::Input::GetMouseButtonDown(0)) say("down");
  if (eng::Input::GetMouseButton(0) && !eng::Input::GetMouseButtonDown(0) && at != pointerSaid_) say("drag");
  if (eng::Input::GetMouseButtonUp(0)) say("up");
}

}  // namespace mf
