// Runtime helpers that SDL's browser back-ends call and this emscripten's runtime lacks, linked
// into voltmender.js as a JavaScript library.
mergeInto(LibraryManager.library, {
  // Browsers let audio play only after a gesture: the context resumes on the first tap, click
  // or key, and until then the game runs silently.
  $autoResumeAudioContext: function (ctx) {
    var gestures = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
    var resume = function () {
      if (ctx.state !== 'running') ctx.resume();
      if (ctx.state === 'running') {
        gestures.forEach(function (ev) { document.removeEventListener(ev, resume, true); });
      }
    };
    gestures.forEach(function (ev) { document.addEventListener(ev, resume, true); });
  },
  // Named in the link so that the helpers SDL's inline JavaScript uses come along.
  vm_sdl_runtime__deps: ['$dynCall', '$autoResumeAudioContext'],
  vm_sdl_runtime: function () {},
});
