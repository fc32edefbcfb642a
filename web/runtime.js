// Runtime helpers of the web build, linked into voltmender.js as a JavaScript library: what
// SDL's browser back-ends call and this emscripten's runtime lacks, and the save folder's
// writes back to IndexedDB.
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

  // The save folder is in memory, mounted over IndexedDB: after each save the folder is written
  // back, in one IndexedDB transaction, so a reload finds the old file or the new one. One write
  // runs at a time; saves made while it runs get one more after it.
  $vmSaves: { busy: false, again: false },
  vm_persist_saves__deps: ['$vmSaves', '$FS'],
  vm_persist_saves: function () {
    if (vmSaves.busy) {
      vmSaves.again = true;
      return;
    }
    vmSaves.busy = true;
    FS.syncfs(false, function (failure) {
      if (failure) err('Cannot write the saves to IndexedDB: ' + failure);
      vmSaves.busy = false;
      Module['savesWritten'] = (Module['savesWritten'] || 0) + 1;
      if (vmSaves.again) {
        vmSaves.again = false;
        _vm_persist_saves();
      }
    });
  },
});
