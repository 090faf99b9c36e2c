// `screenshot --show-ad rewarded|interstitial`: a picture of the level with a test ad on
// screen, --ad-time seconds after it opened (the countdown, or the close button once it is
// over). The ad is asked for through the game's ads wrapper, as a screen asks for one.
#pragma once
#include "app/options.h"

namespace mf {

int RunAdScreenshot(const Options& o);

}  // namespace mf
