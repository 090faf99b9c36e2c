// RenderSystem: in the engine's render phase, turns the scene into a RenderFrame (what the
// main camera sees: meshes, balls, labels, particles, the overlay stack) and hands it to the
// render backend, if one is installed. The frame holds plain copies of what to draw, never
// components: modules above the renderer (text labels, particles) add their own draws to
// it through a DrawSource, so the renderer knows none of them.
//
// Headless runs install no backend: nothing is gathered or drawn, and cameras and their
// conversions work on the Screen size alone (720x1280). A windowed run installs the GL
// backend (gl_renderer.h); phone builds swap that file, not this one.
//
// Balls: every MeshRenderer with mesh "Sphere" is drawn as an exact sphere impostor, all of
// them in a few instanced draws batched by texture and shading, so the number of draw calls
// does not grow with the number of balls. Objects with a transparent material (alpha below 1
// or "glass" shading) are drawn after the opaque ones, farthest first, so that balls show
// through the bottles they lie in.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/screen_layer.h"
#include "engine/render/ui_draw_list.h"

namespace eng {

class Camera;
struct Material;
struct MeshData;

enum class TextAlign { Left, Center, Right };

struct MeshDraw {
  const MeshData* mesh = nullptr;
  glm::mat4 model{1.0f};
  Color color{1.0f};
  const Material* material = nullptr;  // nullptr: white, lit
  float viewDepth = 0.0f;              // distance along the camera's view axis
  bool operator==(const MeshDraw&) const = default;
};

struct BallDraw {
  glm::vec3 centre{0.0f};
  float radius = 0.5f;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // turns the ball's texture with it
  Color color{1.0f};
  const Material* material = nullptr;
  float viewDepth = 0.0f;
  bool operator==(const BallDraw&) const = default;
};

// A label lying in the model's local XY plane, facing +Z, `lineHeight` units per line.
struct TextDraw {
  std::string text;
  TextAlign align = TextAlign::Center;
  float lineHeight = 1.0f;
  Color color{1.0f};
  glm::mat4 model{1.0f};
  float viewDepth = 0.0f;
  bool operator==(const TextDraw&) const = default;
};

// One camera-facing square of a particle system.
struct ParticleSprite {
  glm::vec3 position{0.0f};  // world space
  float size = 1.0f;         // world units, the square's side
  Color color{1.0f};
  bool operator==(const ParticleSprite&) const = default;
};

struct ParticleDraw {
  std::vector<ParticleSprite> sprites;
  const Material* material = nullptr;  // nullptr: plain squares
  float viewDepth = 0.0f;
  bool operator==(const ParticleDraw&) const = default;
};

struct RenderFrame {
  bool hasCamera = false;  // false: nothing to see, the screen is cleared to black
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 viewForward{0.0f, 0.0f, -1.0f};
  bool orthographic = false;
  Color background{0.0f, 0.0f, 0.0f, 1.0f};
  LightSetup light;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;  // farthest first
  std::vector<BallDraw> balls;        // opaque and transparent; the backend splits them
  std::vector<TextDraw> texts;
  std::vector<ParticleDraw> particles;
  // Active, enabled overlay cameras of the main camera's stack, in drawing order.
  std::vector<const Camera*> overlays;
  bool blur = false;        // an active blur overlay is in the stack
  ScreenLayer topLayer;     // drawn over everything but the overlay text (a test ad)
  std::string overlayText;  // screen-space text drawn last (the --stats line)
  glm::vec2 overlayTextAt{-1.0f};  // its top-left corner in pixels (origin bottom left); negative: the screen's
  // User-interface canvases, each drawn by its overlay camera (engine/ui fills them).
  std::vector<UiDrawList> ui;

  void Clear();
  // Whether two frames draw the same (the interface atlas's pixels aside: see RenderSystem).
  bool operator==(const RenderFrame&) const = default;
  // Distance of a world point along the camera's view axis.
  float DepthOf(const glm::vec3& p) const;
};

// Adds one module's draws to a frame whose camera fields are filled in (hasCamera true).
using DrawSource = void (*)(RenderFrame& frame);

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(const RenderFrame& frame) = 0;
  virtual int drawCalls() const = 0;  // in the last Render
  // Keeps `frame`'s scene, blurred, for the blur overlays to show instead of the scene they
  // are drawn over, until a frame is rendered without a blur overlay. Backends without a
  // blur ignore it.
  virtual void KeepBackdrop(const RenderFrame& /*frame*/) {}
};

// True when a material is drawn in the transparent pass.
bool IsTransparent(const Material* m, const Color& effectiveColor);

class RenderSystem : public EngineSystem {
 public:
  // The backend every engine's render phase draws with (nullptr = headless). Not owned.
  static void SetBackend(RenderBackend* backend);
  static RenderBackend* backend();
  // The backend that keeps backdrops while none draws the frames (the screenshot tool
  // draws only its last frame, but the blur in it shows an earlier one). Not owned.
  static void SetBackdropBackend(RenderBackend* backend);
  // The blur behind popups shows the scene as the main camera sees it now, blurred once,
  // for as long as it stays on, whatever leaves the scene meanwhile (the level a popup
  // ends). Nothing without a backend (headless).
  static void KeepBackdrop();
  // Text shown on top of the frame until changed (the --stats line).
  // `topLeft` in pixels (origin bottom left); negative: 10 pixels in from the top-left corner.
  static void SetOverlayText(const std::string& text, glm::vec2 topLeft = glm::vec2(-1.0f));
  // Registers a module's draws (once per module, from a static initialiser).
  static void AddDrawSource(DrawSource source);
  // Fills the frame's top layer (screen pixels) each time a frame is gathered; an empty
  // function removes it. The ad stand-in draws its overlay through this.
  static void SetTopLayerSource(std::function<void(ScreenLayer&, int w, int h)> source);

  // Fills `frame` from the loaded scenes as the main camera sees them.
  static void Gather(RenderFrame& frame);

  // Draw on demand (the window): a frame that would draw exactly what the last one drew is
  // not drawn again, and the window keeps showing the last. Off (every frame drawn) by default.
  static void SetDrawOnDemand(bool on);
  // Whether the last render phase drew, and how many frames were drawn and skipped so far.
  bool lastFrameDrawn() const { return drawn_; }
  long long framesDrawn() const { return framesDrawn_; }
  long long framesSkipped() const { return framesSkipped_; }

  void RenderPhase() override;
  const RenderFrame& lastFrame() const { return frame_; }
  int lastBallCount() const { return int(frame_.balls.size()); }

 private:
  bool SameAsLastDrawn() const;

  RenderFrame frame_, lastDrawn_;
  std::vector<uint64_t> lastAtlasVersions_;  // the interface atlas changes its pixels in place
  bool haveLastDrawn_ = false, drawn_ = false;
  long long framesDrawn_ = 0, framesSkipped_ = 0;
};

}  // namespace eng
