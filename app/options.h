// Command-line options shared by the game and its tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

struct Options {
  std::string command;  // "" = play; "autoplay", "events", "screenshot", ...
  bool help = false;
  bool headless = false;
  long long frames = -1;  // -1 = until closed
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;  // "" = the default data folder
  int level = 0;        // 0 = the stored level
  std::vector<int> pulls;
  std::vector<std::string> then;  // autoplay: buttons to press after the decision (autoplay_then.h)
  int seeds = 4;                  // check-levels: seeds per order
  bool seedsGiven = false;
  bool quick = false;             // check-levels: one seed, two timings (the form make test runs)
  bool verbose = false;           // check-levels: print every run
  int jobs = 0;                   // check-levels: worker processes; 0 = one per core
  float pullGap = -1.0f;          // autoplay: seconds between pulls; < 0 = when the balls rest
  float stopAt = -1.0f;           // autoplay, screenshot: stop the level this many seconds in; < 0 = at its end
  std::string out;
  int windowW = 720, windowH = 1280;
  bool stats = false;
  std::string capture;        // windowed: on SIGUSR1 write the next frame to CAPTURE-N.png (tests)
  std::string signal;         // windowed: write each milestone to this file as it happens (tests)
  std::string scene;          // "" = the command's own: "StartUp" for the game, "InGame" for the tools
  bool drawEveryFrame = false;  // windowed: no drawing on demand
  bool cheats = false;        // show the testers' cheat panel
  std::string until;          // stop after the frame that reaches "startup-drawn" or "level-playable" (benchmarks)
  std::string showAd;         // screenshot: "rewarded" or "interstitial" on screen in the picture
  float adSeconds = 1.5f;     // screenshot: how long that ad has been on screen
  std::string ads = "ready";  // behaviour of the test ads: ready, none, fail-load, fail-show, no-reward
  int pictureSize = 256;      // skin-pictures: side of each picture in pixels
};

// Fills `o` from argv; false with a one-line `error` for a bad or unknown flag.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error);
std::string UsageText();

}  // namespace mf
