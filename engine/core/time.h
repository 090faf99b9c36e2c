// Game time. `deltaTime` is scaled by `timeScale`; headless runs use a fixed frame delta so
// that runs repeat exactly.
#pragma once

namespace eng {

struct Time {
  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  float timeScale = 1.0f;
  double time = 0.0;  // scaled seconds since start
  double unscaledTime = 0.0;
  float fixedDeltaTime = 0.02f;  // physics step
  double fixedTime = 0.0;
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace eng
