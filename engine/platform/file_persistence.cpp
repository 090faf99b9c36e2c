#include "engine/platform/file_persistence.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page mounts the data folder on IndexedDB before the game starts (web/pre.js) and
// defines Module.mfPersistFiles, which runs one FS.syncfs at a time.
EM_JS(void, mf_persist_files, (), {
  if (Module.mfPersistFiles) Module.mfPersistFiles();
});
#endif

namespace eng::Platform {

void PersistFiles() {
#if defined(__EMSCRIPTEN__)
  mf_persist_files();
#endif
}

}  // namespace eng::Platform
