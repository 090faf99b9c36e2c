// File persistence: hands the game's written files to the device's lasting storage.
//
// On the desktop and on phones a file is lasting once written, so this does nothing. In the
// browser the game's files live in memory and the data folder is mirrored to the page's
// IndexedDB; PersistFiles() starts copying what changed there (the copy finishes in the
// background; a call while one runs schedules one more afterwards, so the last write is
// never left behind).
#pragma once

namespace eng::Platform {

void PersistFiles();

}  // namespace eng::Platform
