// EndOfLevelScreen: marks a popup that belongs to the end of a level (the clear and fail
// screens, and the gift box screens that follow a clear). The HUD's restart closes every
// screen so marked, so no screen of the old level stays over the new one.
#pragma once
#include "engine/core/component.h"

namespace mf {

class EndOfLevelScreen : public eng::Component {};

// Closes every end-of-level screen under the popup root: pooled ones go back to the pool
// (when shown), the others are destroyed.
void CloseEndOfLevelScreens();

}  // namespace mf
