// Application: the app's own state as the platform reports it. The window layer calls
// SetPaused when the app goes to the background or comes back (or the window is minimised
// and restored); every active component then gets OnApplicationPause, at once, on the main
// thread. A repeat of the current state is not passed on.
#pragma once

namespace eng::Application {

void SetPaused(bool paused);
bool IsPaused();
// Forgets the state (between tests).
void Reset();

}  // namespace eng::Application
