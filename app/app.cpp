#include "app/app.h"

#include <cstdio>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"

namespace mf {

namespace {

int RunHeadless(const Options& o) {
  eng::Random::Seed(o.seed);
  eng::Engine& e = eng::Engine::Get();
  e.LoadScene(o.scene);
  const float dt = 1.0f / 60.0f;
  for (long long i = 0; i < o.frames; ++i) e.Frame(dt);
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
  if (!eng::Store::Open(o.dataDir)) return 1;
  int rc = RunHeadless(o);
  eng::Store::Close();
  return rc;
}

}  // namespace mf
