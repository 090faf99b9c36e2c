// Runs inside the game's module before main(): the data folder on IndexedDB, where the
// game finds its assets, and the one-at-a-time copy of changed files back to IndexedDB.
var mfDataDir = '/userdata';
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  ENV.XDG_DATA_HOME = mfDataDir;     // the player store goes to /userdata/marblefall
  ENV.MARBLEFALL_ASSETS = '/assets'; // packaged with the site (marblefall.data)
  ENV.SDL_VIDEODRIVER = 'emscripten'; // the page's canvas is the game's display
  FS.mkdir(mfDataDir);
  FS.mount(IDBFS, {}, mfDataDir);
  addRunDependency('mf-load-store');
  FS.syncfs(true, function(error) {
    // Without IndexedDB (some private windows) the game still runs, on a store that lasts
    // until the page closes.
    if (error) Module.printErr('marblefall: the stored game could not be read from IndexedDB (' + error + '); progress lasts until the page closes');
    removeRunDependency('mf-load-store');
  });
});

(function() {
  var running = false, again = false;
  // Copies changed files to IndexedDB; a call while a copy runs schedules one more after it.
  Module.mfPersistFiles = function() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) Module.printErr('marblefall: saving to IndexedDB failed (' + error + ')');
      if (again) {
        again = false;
        Module.mfPersistFiles();
      }
    });
  };
  // True while a copy is running or scheduled (the browser test waits for it before a reload).
  Module.mfPersistPending = function() { return running || again; };
})();
