#include "app/app.h"

#include <cstdio>
#include <string>

#include "app/events_command.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"

namespace mf {

namespace {

// The game without a window: the in-game scene on fixed 1/60 s frames.
int RunHeadless(const Options& o) {
  eng::Engine& e = eng::Engine::Get();
  if (!e.LoadScene(o.scene)) return 1;
  const float dt = 1.0f / 60.0f;
  const long long frames = o.frames < 0 ? 600 : o.frames;
  for (long long i = 0; i < frames; ++i) e.Frame(dt);
  eng::Engine::Reset();
  return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "marblefall: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.command == "events") return RunEventsCommand(o.dataDir);
  eng::Random::Seed(o.seed);
  if (!eng::Store::Open(o.dataDir)) return 1;
  int rc = RunHeadless(o);
  eng::Store::Close();
  return rc;
}

}  // namespace mf
