// Helpers of Emscripten's JS library that SDL's browser code calls by name without declaring them:
// they are linked in as the dependencies of juggle_web_helpers, which the web platform calls once.
mergeInto(LibraryManager.library, {
  juggle_web_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  juggle_web_helpers: function() {},
});
