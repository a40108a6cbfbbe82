// Runtime pieces that SDL2's audio calls from its own JavaScript, which the linker
// cannot see: the main file names this function, and its dependencies come along.
mergeInto(LibraryManager.library, {
  qv_keep_sdl_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  qv_keep_sdl_runtime: function () {},
});
