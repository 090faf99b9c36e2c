/*
 * Turns the command line into an Options value or a one-line error, and holds the help text.
 * ParseOptions reads an optional command word, then walks the flags from left to right and stops
 * at the first bad one. Small parsers check the text of numbers, lists, sizes and scene names,
 * while the range of a single number is checked at its flag. Nothing is acted on here: help, files
 * and scenes are left to the caller.
 */
#include "app/options.h"

#include <cctype>
#include "app/autoplay_then.h"

#include <charconv>
#include <sstream>

#include "app/milestones.h"
#include "engine/core/short_text.h"
#include "engine/sdk/ad_sdk.h"
#include "foundation/csv.h"
#include "tools/skin_pictures.h"

namespace mf {

namespace {

// Succeeds only if the whole string is one number: from_chars must report no error and stop
// exactly at the end. So "12" passes, while "", "12x", " 12", "+12" and a value too large for T
// fail. On "12x" `out` has already become 12, so it means nothing after a false. Where the float
// overload below is compiled, it wins for float because a non-template is preferred over a
// template on an equal match.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

#if !defined(__cpp_lib_to_chars)
// Standard libraries without floating-point from_chars (libc++ 13 in the browser build): the
// tables' float parser, which takes the same plain decimal forms.
bool ParseNumber(const std::string& s, float& out) { return GValueParse::TryFloatParse(s, out); }
#endif

// Reads pins in the order given, so "2,1,3" gives {2, 1, 3}. An empty part, as in "2,,1", fails as
// a number, but a single trailing comma passes because getline finds nothing after it. Duplicates
// and numbers beyond the level's pins are not checked here.
bool ParsePulls(const std::string& s, std::vector<int>& out) {
  out.clear();
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, ',')) {
    int n = 0;
    if (!ParseNumber(part, n) || n < 1) return false;
    out.push_back(n);
  }
  // An empty string never enters the loop, so this is what refuses it.
  return !out.empty();
}

// Splits like ParsePulls, but IsThenAction decides about each part and the text is kept as typed.
// A false can leave the earlier, accepted actions in `out`.
bool ParseActions(const std::string& s, std::vector<std::string>& out) {
  out.clear();
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, ','))
    if (!IsThenAction(part))
      return false;
    else
      out.push_back(part);
  return !out.empty();
}

// Splits at the first lower-case 'x': "720x1280" gives 720 and 1280. In "720x1280x2" the second
// half is "1280x2", which ParseNumber refuses. Both sides must lie in 64 to 8192, ends included.
// The numbers are written before the range test, so `w` and `h` may be changed even on false.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
         h <= 8192;
}

// A scene is named by its file name in assets/Scenes, without folders or ending, so the
// flag cannot reach a file outside that folder.
bool IsSceneName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  // The unsigned char matters: isalnum has undefined behaviour for negative values, which bytes
  // above 127 would give where char is signed. Dots and slashes are both refused, so "../x" cannot
  // pass.
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != ' ') return false;
  return true;
}

}  // namespace

// The commands, defaults and limits here are typed by hand, so a change to Options or to a check
// in ParseOptions has to be repeated in this text.
std::string UsageText() {
  return "usage: marblefall [command] [flags]\n"
         "commands:\n"
         "  (none)        open the game (a window, or --headless)\n"
         "  autoplay      play one level headless: --level N --pulls 2,1,3\n"
         "  check-levels  play every pull order of every level at a player's timings and print the table:\n"
         "                [--level N] [--seeds K] [--quick] [--jobs J] [--out FILE.md] [--verbose]\n"
         "  events        print the analytics event log, oldest first\n"
         "  screenshot    render a level and write a PNG: --level N [--pulls ..] [--frames F] --out FILE.png\n"
         "                [--show-ad rewarded|interstitial [--ad-time S]]: with a test ad S seconds on screen\n"
         "  skin-pictures render the shop's ball and stick pictures from the skins: --out DIR [--size PX]\n"
         "  ui-pictures   paint the interface's icons and pictures: --out DIR\n"
         "flags:\n"
         "  --headless        run without a window (fixed 1/60 s frames)\n"
         "  --frames N        stop after N frames\n"
         "  --seed S          seed of the random generator (default 1)\n"
         "  --data-dir DIR    folder of the player store (default $XDG_DATA_HOME/marblefall)\n"
         "  --level N         play level N (1 or more; a level being made beyond the last plays its own template)\n"
         "  --pulls A,B,..    pins to pull, numbered from 1 in hierarchy order\n"
         "  --then A,B,..     autoplay, screenshot: after the decision (a screenshot without --pulls: after\n"
         "                      its --frames of play) press, in turn, the button of\n"
         "                      each action: next (continue), double (double the coins), retry (play\n"
         "                      the failed level again), restart (the HUD's restart), hint (the hint\n"
         "                      panel's hint), skip (the hint panel's skip), settings (the HUD's settings),\n"
         "                      sound (the settings screen's sound switch), gift (open the full gift box\n"
         "                      with a video), decline (leave it shut),\n"
         "                      shop (open the shop), shop:ball or shop:stick (its tab), shop:ball:N or\n"
         "                      shop:stick:N (choose skin N and close the shop)\n"
         "  --pull-gap S      autoplay, screenshot: pull the next pin S seconds after the last (default: when the balls rest)\n"
         "  --stop-at S       autoplay, screenshot: stop the level S seconds in, decided or not (a level in motion)\n"
         "  --out FILE        output file (screenshot, check-levels), output folder (skin-pictures,\n"
         "                      ui-pictures)\n"
         "  --size PX         skin-pictures: side of each square picture (16 to 1024, default 256)\n"
         "  --window WxH      window size (default 720x1280)\n"
         "  --stats           show frame statistics (game-thread CPU per frame: p50, p99, max)\n"
         "  --verbose         check-levels: print every run with the balls in each bottle\n"
         "  --quick           check-levels: one seed, waiting for rest and releases 0.5 s apart\n"
         "  --until WHEN      stop after the frame that reaches startup-drawn or level-playable\n"
         "  --cheats          show the testers' cheat panel\n"
         "  --draw-every-frame windowed: draw every frame, changed or not (what idle screens are measured against)\n"
         "  --capture PREFIX  windowed: SIGUSR1 writes the next frame to PREFIX-N.png, SIGUSR2 the last one\n"
         "                      before the next screen opens (N: the number sigqueue sent, else the next);\n"
         "                      written under another name, then renamed\n"
         "  --signal FILE     windowed: write each milestone to FILE as it happens, one line each\n"
         "                      (startup-drawn, level-playable N, balls-at-rest N, ...; app/milestones.h)\n"
         "  --ads MODE        test ads: ready (default), none, fail-load, fail-show, no-reward\n"
         "  --help            this text\n";
}

// Writes straight into `o`, so after a false the fields set by earlier flags, and perhaps by the
// failing one, remain and `o` should not be used. `error` is written only on failure. A repeated
// flag replaces its earlier value, lists included, since their parsers clear first.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  int i = 1;
  // A command counts only as the first argument. In "--headless autoplay" the word reaches the
  // flag loop instead and ends as an unknown flag.
  if (i < argc && argv[i][0] != '-') {
    o.command = argv[i++];
    if (o.command != "autoplay" && o.command != "events" && o.command != "screenshot" && o.command != "check-levels" &&
        o.command != "skin-pictures" && o.command != "ui-pictures") {
      error = "unknown command '" + eng::ShortText(o.command) + "'";
      return false;
    }
  }
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop does not
    // read it as a flag. A leading '-' is no obstacle: "--frames -5" gets the message about the
    // range, not one about a missing value.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = "flag " + eng::ShortText(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag later in the line still gives an error instead
      // of the help.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--quick") {
      o.quick = true;
    } else if (a == "--until") {
      if (!value(v)) return false;
      // The comma operator sets `error` first and then returns false; the checks below use the
      // same form. A new milestone name must be added to IsMilestone and MilestoneReached as well
      // as to this message.
      if (!IsMilestone(v))
        return error = "--until takes startup-drawn or level-playable, got '" + eng::ShortText(v) + "'", false;
      o.until = v;
    } else if (a == "--cheats") {
      o.cheats = true;
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // 0 is accepted. The default of -1, run until closed, can only be had by leaving the flag
      // out.
      if (!ParseNumber(v, o.frames) || o.frames < 0)
        return error = "--frames takes a whole number of 0 or more, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // The field is unsigned, so from_chars refuses a minus sign instead of wrapping the number
      // round.
      if (!ParseNumber(v, o.seed)) return error = "--seed takes a whole number, got '" + eng::ShortText(v) + "'", false;
      // Tells an explicit "--seed 1" from the default, which is also 1.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      // An empty name stands for the default folder in Options, so it is refused as a given value.
      if (v.empty()) return error = "--data-dir needs a folder", false;
      o.dataDir = v;
    } else if (a == "--level") {
      if (!value(v)) return false;
      // 0 means the stored level and cannot be asked for. There is no upper limit, as levels
      // beyond the last are allowed.
      if (!ParseNumber(v, o.level) || o.level < 1)
        return error = "--level takes a level number of 1 or more, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--pulls") {
      if (!value(v)) return false;
      if (!ParsePulls(v, o.pulls))
        return error = "--pulls takes pin numbers like 2,1,3, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--then") {
      if (!value(v)) return false;
      if (!ParseActions(v, o.then))
        return error =
                   "--then takes actions like next,double (next, double, retry, restart, hint, skip, settings, sound, gift, "
                   "decline, shop, shop:ball:N, shop:stick:N), got '" +
                   eng::ShortText(v) + "'",
               false;
    } else if (a == "--pull-gap") {
      if (!value(v)) return false;
      // Negative values mean "when the balls rest" and are reserved for the missing flag. 0 is a
      // valid gap.
      if (!ParseNumber(v, o.pullGap) || !(o.pullGap >= 0.0f) || o.pullGap > 600.0f)
        return error = "--pull-gap takes seconds from 0 to 600, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--stop-at") {
      if (!value(v)) return false;
      // Unlike the pull gap, 0 is refused here: 600 passes, 0 and 600.5 do not.
      if (!ParseNumber(v, o.stopAt) || !(o.stopAt > 0.0f) || o.stopAt > 600.0f)
        return error = "--stop-at takes seconds above 0 up to 600, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--seeds") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.seeds) || o.seeds < 1 || o.seeds > 100)
        return error = "--seeds takes 1 to 100, got '" + eng::ShortText(v) + "'", false;
      // Lets later code tell "--seeds 4" from the default of 4.
      o.seedsGiven = true;
    } else if (a == "--jobs") {
      if (!value(v)) return false;
      // The default 0, one worker per core, is likewise available only by omission.
      if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256)
        return error = "--jobs takes 1 to 256, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--out") {
      if (!value(v)) return false;
      o.out = v;
    } else if (a == "--size") {
      if (!value(v)) return false;
      // The check uses the tools' constants but the message spells out 16 and 1024, so they must
      // be changed together.
      if (!ParseNumber(v, o.pictureSize) || o.pictureSize < tools::kSkinPictureMinSize ||
          o.pictureSize > tools::kSkinPictureMaxSize)
        return error = "--size takes a side in pixels from 16 to 1024, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.windowW, o.windowH))
        return error = "--window takes WIDTHxHEIGHT like 720x1280, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--capture") {
      if (!value(v)) return false;
      o.capture = v;
    } else if (a == "--signal") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--signal needs a file name", false;
      o.signal = v;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      eng::sdk::AdBehaviour b;
      // `b` serves only to test the name. The text itself is stored, so whoever needs the
      // behaviour parses it again.
      if (!eng::sdk::ParseAdBehaviour(v, b))
        return error = "--ads takes ready, none, fail-load, fail-show or no-reward, got '" + eng::ShortText(v) + "'",
               false;
      o.ads = v;
    } else if (a == "--show-ad") {
      if (!value(v)) return false;
      if (v != "rewarded" && v != "interstitial")
        return error = "--show-ad takes rewarded or interstitial, got '" + eng::ShortText(v) + "'", false;
      o.showAd = v;
    } else if (a == "--ad-time") {
      if (!value(v)) return false;
      // Written so that NaN, which compares false with everything, is refused too.
      if (!ParseNumber(v, o.adSeconds) || !(o.adSeconds >= 0.0f && o.adSeconds <= 60.0f))
        return error = "--ad-time takes seconds from 0 to 60, got '" + eng::ShortText(v) + "'", false;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      if (!IsSceneName(v))
        return error = "--scene takes the name of a scene in the scenes folder, like InGame, got '" +
                       eng::ShortText(v) + "'",
               false;
      o.scene = v;
    } else {
      // Stray words without a dash end here too, such as a second command.
      error = "unknown flag '" + eng::ShortText(a) + "'";
      return false;
    }
  }
  // Each flag was checked alone. Whether it suits the command is not looked at, so "events
  // --quick" succeeds.
  return true;
}

}  // namespace mf
