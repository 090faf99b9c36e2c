// SDL2's Emscripten back end calls these helpers of emscripten's JavaScript libraries;
// emscripten pulls them in by itself only for its own SDL port, so this names them.
mergeInto(LibraryManager.library, {
  mf_sdl2_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  mf_sdl2_helpers: function() {},
});
