#include "app/browser_loop.h"

#if defined(__EMSCRIPTEN__)
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "engine/audio/audio.h"
#include "data/user_manager.h"
#include "engine/platform/file_persistence.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"

namespace mf {
namespace {

struct BrowserLoop {
  std::unique_ptr<WindowedGame> game;
  double lastMs = 0.0;  // when the previous frame ran (page clock, ms)
  double lastFrameSeconds = 0.0;
  long long frames = 0;
  bool hidden = false;
  bool levelInPlay = false;  // as the page was last told
  // The page's safe-area insets in CSS pixels (left, bottom, right, top), and those last
  // handed to the interface in canvas pixels.
  glm::vec4 safeAreaCss{0.0f}, safeAreaPixels{0.0f};
  // Page clock (ms since the page started loading) at the first drawn frame, and at the
  // first frame in which the level is in play with a pin the pointer can reach.
  double firstFrameMs = -1.0, firstPlayableMs = -1.0;
};
BrowserLoop& L() {
  static BrowserLoop loop;
  return loop;
}

// The managers as they are: these read-only queries must never create one (Inst() would,
// in the start-up scene, before the game's own come up).
GameManager* Game() { return eng::Engine::Get().FindObjectOfType<GameManager>(); }
UserManager* User() { return eng::Engine::Get().FindObjectOfType<UserManager>(); }

std::vector<Pin*> PinsInPlay() {
  GameManager* gm = Game();
  Level* level = gm ? gm->level() : nullptr;
  if (!level) return {};
  return level->gameObject().GetComponentsInChildren<Pin>();
}

bool Playable() {
  GameManager* gm = Game();
  if (!gm || gm->state() != GameManager::eState::None) return false;
  glm::vec3 grab, pull;
  for (Pin* pin : PinsInPlay())
    if (PinPullPath(*pin, grab, pull)) return true;
  return false;
}

// The safe area in canvas pixels: the canvas may have fewer pixels than CSS pixels or more.
void ApplySafeArea() {
  BrowserLoop& l = L();
  int cssW = 0, cssH = 0;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(w, &cssW, &cssH);
  const float ratio = cssW > 0 ? float(eng::Screen::width()) / float(cssW) : 1.0f;
  const glm::vec4 pixels = l.safeAreaCss * ratio;
  if (pixels == l.safeAreaPixels) return;
  l.safeAreaPixels = pixels;
  eng::ui::SetSafeAreaInsets(pixels);
}

// The page keeps the screen awake while a level is in play (see web/index.html).
void TellLevelInPlay() {
  BrowserLoop& l = L();
  GameManager* gm = Game();
  const bool inPlay = gm && gm->level();
  if (inPlay == l.levelInPlay) return;
  l.levelInPlay = inPlay;
  EM_ASM({
    if (Module.mfLevelInPlay) Module.mfLevelInPlay(!!$0);
  }, inPlay);
}

void OneFrame() {
  BrowserLoop& l = L();
  if (l.hidden) return;  // in the background the game stands still, as on a phone
  ApplySafeArea();
  double now = emscripten_get_now();
  double seconds = l.lastMs > 0.0 ? (now - l.lastMs) / 1000.0 : 1.0 / 60.0;
  l.lastMs = now;
  // Real time drives the game, as on the desktop; a long stall counts as one slow frame.
  float dt = float(std::clamp(seconds, 0.0, 0.1));
  if (!l.game->Frame(dt, l.lastFrameSeconds)) {
    emscripten_cancel_main_loop();
    return;
  }
  l.lastFrameSeconds = seconds;
  ++l.frames;
  if (l.firstFrameMs < 0.0) {
    l.firstFrameMs = emscripten_get_now();
    EM_ASM({
      if (Module.mfFirstFrame) Module.mfFirstFrame();
    });
  }
  if (l.firstPlayableMs < 0.0 && Playable()) l.firstPlayableMs = emscripten_get_now();
  TellLevelInPlay();
}

void PushAppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

const char* Answer(const nlohmann::json& j) {
  static std::string text;
  text = j.dump();
  return text.c_str();
}

}  // namespace

void RunBrowserLoop(std::unique_ptr<WindowedGame> game) {
  L().game = std::move(game);
  // 0 = the browser's own animation-frame rate; 1 = this call does not return.
  emscripten_set_main_loop(OneFrame, 0, 1);
  __builtin_unreachable();
}

}  // namespace mf

extern "C" {

// Page hide (0) and show (1). Hidden, the game stops stepping, and the player store is saved
// and the data folder copied to IndexedDB (a phone may drop a background page); the window
// layer gets SDL's background/foreground events, which it forwards as app pause and resume.
EMSCRIPTEN_KEEPALIVE void mf_web_page_visible(int visible) {
  mf::BrowserLoop& l = mf::L();
  const bool hidden = visible == 0;
  if (hidden == l.hidden) return;
  l.hidden = hidden;
  l.lastMs = 0.0;  // the time away is not game time
  mf::PushAppEvent(hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND);
  // Delivered now: a hidden page gets no animation frames, so the next frame may be long after.
  if (l.game) l.game->window().PumpEvents();
  if (!hidden) return;
  if (eng::Store::IsOpen()) eng::Store::Save();
  eng::Platform::PersistFiles();  // also what was written beside the store (the event log)
}

// The page's safe-area insets (env(safe-area-inset-*)) in CSS pixels; the interface keeps its
// safe-area elements inside them from the next frame on.
EMSCRIPTEN_KEEPALIVE void mf_web_safe_area(double left, double bottom, double right, double top) {
  mf::L().safeAreaCss = glm::vec4(float(left), float(bottom), float(right), float(top));
}

// The game's state as JSON: frames run, the player's level, coins and gift points, the
// level's outcome so far ("None", "Clear", "Fail"), pins in play, the coins of its clear, the drawn size in pixels, whether the page is
// hidden, whether a level is in play and the sound output is open, the safe-area insets in
// canvas pixels (left, bottom, right, top), and the page-clock times of the first drawn and
// first playable frames (-1 until then).
EMSCRIPTEN_KEEPALIVE const char* mf_web_state() {
  mf::BrowserLoop& l = mf::L();
  nlohmann::json j;
  j["frames"] = l.frames;
  j["hidden"] = l.hidden;
  j["firstFrameMs"] = l.firstFrameMs;
  j["firstPlayableMs"] = l.firstPlayableMs;
  j["levelInPlay"] = l.levelInPlay;
  j["audio"] = eng::Audio::IsDeviceOpen();
  j["safeArea"] = {l.safeAreaPixels.x, l.safeAreaPixels.y, l.safeAreaPixels.z, l.safeAreaPixels.w};
  if (l.game) {
    static const char* kStates[] = {"None", "Clear", "Fail"};
    mf::GameManager* gm = mf::Game();
    mf::UserManager* user = mf::User();
    j["state"] = gm ? kStates[std::clamp(int(gm->state()), 0, 2)] : "None";
    j["level"] = user ? user->Level() : eng::Store::GetInt("usr_level", 1);
    j["gold"] = user ? user->Gold() : eng::Store::GetInt("usr_gold", 0);
    j["giftPoint"] = user ? user->MyGiftPoint() : eng::Store::GetFloat("usr_GiftPoint", 0.0f);
    j["pins"] = mf::PinsInPlay().size();
    mf::Level* level = gm ? gm->level() : nullptr;
    j["clearCoin"] = level ? level->clearCoin : -1;  // what clearing the level in play pays
    j["width"] = eng::Screen::width();
    j["height"] = eng::Screen::height();
  }
  return mf::Answer(j);
}

// Where a player grabs pin `n` (from 1, in hierarchy order) and where a drag that pulls it
// out ends, in canvas pixels from the top left; {"ok":false} when the pin is not there or
// nothing reaches it.
EMSCRIPTEN_KEEPALIVE const char* mf_web_pin_drag(int n) {
  nlohmann::json j;
  j["ok"] = false;
  std::vector<mf::Pin*> pins = mf::L().game ? mf::PinsInPlay() : std::vector<mf::Pin*>{};
  glm::vec3 grab, pull;
  eng::Camera* cam = eng::Camera::main();
  if (n >= 1 && n <= int(pins.size()) && cam && mf::PinPullPath(*pins[n - 1], grab, pull)) {
    glm::vec3 from = cam->WorldToScreenPoint(grab), to = cam->WorldToScreenPoint(grab + pull * 4.0f);
    const float h = float(eng::Screen::height());
    j = {{"ok", true},
         {"x", from.x},
         {"y", h - from.y},
         {"toX", to.x},
         {"toY", h - to.y},
         {"width", eng::Screen::width()},
         {"height", eng::Screen::height()}};
  }
  return mf::Answer(j);
}

// The interface's buttons a press would reach now (active, interactable, not covered), each
// with its object's path ("Screen/Panel/Button") and its centre in canvas pixels from the
// top left: how the page and the browser test find what to tap.
EMSCRIPTEN_KEEPALIVE const char* mf_web_buttons() {
  nlohmann::json list = nlohmann::json::array();
  if (auto* ui = eng::Engine::Get().FindSystem<eng::ui::UiSystem>()) {
    for (eng::ui::Selectable* s : eng::Engine::Get().FindObjectsOfType<eng::ui::Selectable>()) {
      glm::vec4 r;
      if (!ui->Pressable(s) || !ui->ScreenRect(&s->gameObject(), r)) continue;
      std::string path = s->gameObject().name();
      for (eng::Transform* t = s->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
      list.push_back({{"path", path}, {"x", r.x + r.z / 2}, {"y", float(eng::Screen::height()) - (r.y + r.w / 2)}});
    }
  }
  return mf::Answer(list);
}

}  // extern "C"
#endif
