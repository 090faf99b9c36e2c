/*
 * Seeds the random source, loads the scene, plays up to the ad and steps on to the wanted moment,
 * all inside the callback handed to RunScreenshotAfter; each failure logs a line and returns
 * false.
 */
#include "app/ad_screenshot.h"

#include "app/windowed.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdk/ad_sdk.h"
#include "services/iron_manager.h"

namespace mf {

int RunAdScreenshot(const Options& o) {
  return RunScreenshotAfter(o, [&] {
    eng::Random::Seed(o.seed);
    eng::Engine& e = eng::Engine::Get();
    if (!e.LoadScene(o.scene)) {
      eng::log::Error("scene \"{0}\" (Scenes/{0}.json) is missing or broken", o.scene);
      return false;
    }
    const float dt = 1.0f / 60.0f;
    eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
    // The level's first frames, and long enough for the first interstitial to load.
    const long long frames = o.frames >= 0 ? o.frames : 60;
    // Only an interstitial that is not ready stretches the run past `frames`, and then to frame
    // 600 at most.
    for (long long f = 0; f < frames || (o.showAd == "interstitial" && !sdk.IsInterstitialReady() && f < 600); ++f)
      e.Frame(dt);
    if (o.showAd == "rewarded")
      IronManager::Inst()->ShowRewardedVideo(nullptr, [](bool) {});
    else
      IronManager::Inst()->ShowInterstitial(nullptr, [] {});
    // The request gets one frame before IsShowing is judged.
    e.Frame(dt);
    if (!sdk.IsShowing()) {
      eng::log::Error("screenshot: no {0} ad could be shown (--ads {1})", o.showAd,
                      eng::sdk::AdBehaviourName(sdk.behaviour()));
      return false;
    }
    // Rounded to whole frames: 0.51 s gives 31.
    for (int f = 0; f < int(o.adSeconds * 60.0f + 0.5f); ++f) e.Frame(dt);
    return true;
  });
}

}  // namespace mf
