// What autoplay does after the level is decided (--then next,double,...): it presses the
// button of each action in turn through the user interface's pointer path, as a player
// would, as soon as that button can be pressed: it waits for the delayed continue button,
// and closes any ad that covers the screen with the ad's own close button once it shows.
//
//   next     the clear screen's continue button (an interstitial may follow), or the opened
//            gift's continue
//   gift     the full gift box's open button (a rewarded video; the opened gift shows)
//   decline  the full gift box's "no, thanks" (the meter empties; an interstitial may follow)
//   double   the clear screen's double-coin offer (a rewarded video follows)
//   retry    the fail screen's retry button
//   restart  the HUD's restart button (between a clear and its screen it is off: the tap
//            does nothing and the clear screen opens as usual)
//   hint     the hint panel's hint button (an interstitial may come first, then the hand)
//   skip     the hint panel's skip button (a rewarded video follows; the next level starts)
//   settings the HUD's settings button (the settings screen opens)
//   sound    the settings screen's sound switch (flips the stored sound setting)
//   shop     the HUD's shop button (the shop opens on its first tab)
//   shop:ball, shop:stick      the shop's tab (opening the shop first)
//   shop:ball:N, shop:stick:N  choose skin N on that tab (scrolling to its cell) and close
//            the shop with its done button; a new choice builds the level again
#pragma once
#include <string>
#include <vector>

namespace mf {

const std::vector<std::string>& ThenActionNames();
bool IsThenAction(const std::string& name);  // one of the names, or a shop action

struct ThenResult {
  bool ok = false;
  // One line: which action, why, and the screen that is up with the actions it offers.
  std::string error;
};

// Plays the actions in the running game (fixed 1/60 s frames); each may wait up to
// `secondsPerAction` of game time for its button and for what it starts to finish.
ThenResult PlayThen(const std::vector<std::string>& actions, float secondsPerAction = 30.0f);

}  // namespace mf
