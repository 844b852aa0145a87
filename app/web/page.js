// The page's side of the browser build (emcc --pre-js): the query as the command line, the
// preferences store in IndexedDB, and the page's state for whoever watches it (the browser test).
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */

// The query mirrors the command line: ?autoplay&levels=3&seed=7 runs as `--autoplay --levels 3
// --seed 7`. Only these options mean anything in a page; the rest are named and left out.
// "screenshot" takes no file here: the frame at `at` seconds stays on the canvas.
var SIEGE_QUERY_FLAGS = ['autoplay', 'mute', 'verbose', 'screenshot'];
var SIEGE_QUERY_VALUES = ['levels', 'seed', 'army', 'variant', 'at', 'frames', 'config-server',
  'analytics-server', 'show-consent'];

function siegeArguments(search) {
  var args = [];
  new URLSearchParams(search).forEach(function (value, name) {
    if (SIEGE_QUERY_FLAGS.indexOf(name) >= 0) {
      if (name === 'screenshot') {
        args.push('--screenshot', '/tmp/screenshot.png');
      } else {
        args.push('--' + name);
      }
    } else if (SIEGE_QUERY_VALUES.indexOf(name) >= 0) {
      args.push('--' + name, value);
    } else {
      console.warn('siegepath: the query option "' + name + '" is not one the page knows; it is left out');
    }
  });
  return args;
}

Module.arguments = siegeArguments(typeof location === 'undefined' ? '' : location.search);

// What the page is doing, read by the browser test: 'loading', 'running', 'paused' (a screenshot's
// frame stays on the canvas), 'exited' (with exitCode).
Module.siegeState = 'loading';
Module.siegeExitCode = null;

// The preferences store: the data dir is an IndexedDB-backed folder, read before main starts and
// written back whenever a file in it changed (checked a few times a second, and when the page is
// hidden or left). A browser that refuses IndexedDB gives a run in memory (siegeStoreError says why).
var SIEGE_DATA = '/data';
Module.siegeStoreError = '';
Module.siegeStoreSyncs = 0;
var siegeSync = {running: false, again: false, seen: '', waiters: []};

function siegeStoreSignature(path) {
  var parts = [];
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = dir + '/' + name;
      var stat = FS.stat(full);
      if (FS.isDir(stat.mode)) {
        walk(full);
      } else {
        parts.push(full + ':' + stat.size + ':' + stat.mtime.getTime());
      }
    });
  })(path);
  return parts.join('|');
}

function siegeSyncStore() {
  if (Module.siegeStoreError) return Promise.resolve();
  return new Promise(function (resolve) {
    siegeSync.waiters.push(resolve);
    if (siegeSync.running) {
      siegeSync.again = true;
      return;
    }
    siegeSync.running = true;
    var signature = siegeStoreSignature(SIEGE_DATA);
    FS.syncfs(false, function (error) {
      siegeSync.running = false;
      if (error) {
        console.error('siegepath: the browser\'s store could not be written: ' + error);
      } else {
        siegeSync.seen = signature;
        Module.siegeStoreSyncs++;
      }
      var waiters = siegeSync.waiters;
      siegeSync.waiters = [];
      if (siegeSync.again) {
        siegeSync.again = false;
        siegeSyncStore().then(function () { waiters.forEach(function (w) { w(); }); });
      } else {
        waiters.forEach(function (w) { w(); });
      }
    });
  });
}
Module.siegeSyncStore = siegeSyncStore;

// Leaving the page, it may be gone before an asynchronous sync gets its first turn: every file of the
// store is written in one transaction begun at once on the connection the page holds, and committed
// straight away. SQLite's side files that are gone are removed, so that no stale journal is found
// at the next visit.
function siegeWriteStoreNow() {
  if (Module.siegeStoreError) return;
  var db = IDBFS.dbs[SIEGE_DATA];
  if (!db) {
    siegeSyncStore();
    return;
  }
  var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
  var put = function (path) {
    IDBFS.loadLocalEntry(path, function (error, entry) {
      if (error) console.error('siegepath: ' + path + ' could not be kept: ' + error);
      else store.put(entry, path);
    });
  };
  (function walk(dir) {
    put(dir);
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = dir + '/' + name;
      if (FS.isDir(FS.stat(full).mode)) {
        walk(full);
        return;
      }
      put(full);
      if (/\.sqlite$/.test(name)) {
        ['-journal', '-wal', '-shm'].forEach(function (side) {
          if (!FS.analyzePath(full + side).exists) store.delete(full + side);
        });
      }
    });
  })(SIEGE_DATA);
  if (transaction.commit) transaction.commit();
}

// Resolves once every change made so far is in IndexedDB.
Module.siegeStoreSettled = function () {
  if (Module.siegeStoreError) return Promise.resolve(true);
  if (!siegeSync.running && siegeStoreSignature(SIEGE_DATA) === siegeSync.seen) return Promise.resolve(true);
  return siegeSyncStore().then(function () { return Module.siegeStoreSettled(); });
};

function siegeWatchStore() {
  setInterval(function () {
    if (!siegeSync.running && siegeStoreSignature(SIEGE_DATA) !== siegeSync.seen) siegeSyncStore();
  }, 250);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') siegeSyncStore();
  });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(SIEGE_DATA);
  ENV.XDG_DATA_HOME = SIEGE_DATA;
  // The page's canvas is the window.
  ENV.SDL_VIDEODRIVER = 'emscripten';
  var failed = function (reason) {
    Module.siegeStoreError = String(reason && reason.message ? reason.message : reason);
  };
  try {
    if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Error('this browser has no IndexedDB');
    FS.mount(IDBFS, {}, SIEGE_DATA);
  } catch (error) {
    failed(error);
    return;
  }
  addRunDependency('siegepath-store');
  FS.syncfs(true, function (error) {
    if (error) {
      failed(error);
      // Nothing of the browser's is used: the run keeps its data in memory.
      try { FS.unmount(SIEGE_DATA); } catch (ignored) { /* not mounted */ }
    } else {
      siegeSync.seen = siegeStoreSignature(SIEGE_DATA);
      siegeWatchStore();
    }
    removeRunDependency('siegepath-store');
  });
});

// A phone held sideways shows the page's turn-the-phone message (index.html) and pauses the game
// until it is turned back, as a lost focus does.
var SIEGE_TURNED = '(orientation: landscape) and (pointer: coarse) and (hover: none)';

function siegeWatchTurning() {
  if (typeof matchMedia === 'undefined') return;
  var turned = matchMedia(SIEGE_TURNED);
  var tell = function () { Module._siege_screen_turned(turned.matches ? 1 : 0); };
  if (turned.addEventListener) turned.addEventListener('change', tell); else turned.addListener(tell);
  tell();
}

// Browsers start a page's audio only from a gesture: a phone's first tap ends with one (touchend),
// though its touchstart does not count. Tried at every gesture until the sound plays.
function siegeStartSoundAtFirstGesture() {
  var gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  var tryStart = function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (audio.state === 'running') {
      gestures.forEach(function (name) { document.removeEventListener(name, tryStart, true); });
      return;
    }
    audio.resume().then(tryStart, function () { /* refused: the next gesture tries again */ });
  };
  gestures.forEach(function (name) { document.addEventListener(name, tryStart, true); });
}

// Leaving the page is the app's quit: the session is completed, and what it wrote is put in the
// browser's store before the page goes. A page the browser brings back from its history after that
// starts a new run.
function siegeWatchLeaving() {
  window.addEventListener('pagehide', function () {
    Module._siege_page_closing();
    siegeWriteStoreNow();
  });
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) location.reload();
  });
}

Module.onRuntimeInitialized = function () {
  Module.siegeState = 'running';
  siegeStartSoundAtFirstGesture();
  siegeWatchLeaving();
  Module.callMain(Module.arguments);
  if (Module.siegeState === 'running') siegeWatchTurning();
};

// What a watcher of the page (the browser test) reads of the game: its clock in seconds, the match in
// one line ("level 1, status LevelStarted, alive blue 5 red 5, ..."), and where an interface object
// is on the game's 540 x 960 screen ({x, y, width, height}, or null when it is not shown) and what
// it says (its text or its caption, '' when it is not shown).
Module.siegeGameTime = function () { return Module._siege_game_time(); };
Module.siegeMatchState = function () { return UTF8ToString(Module._siege_match_state()); };
Module.siegeObjectRect = function (name) {
  var text = Module.ccall('siege_object_rect', 'string', ['string'], [name]);
  if (!text) return null;
  var parts = text.split(' ').map(Number);
  return {x: parts[0], y: parts[1], width: parts[2], height: parts[3]};
};
Module.siegeObjectText = function (name) {
  return Module.ccall('siege_object_text', 'string', ['string'], [name]);
};

// Standard output and error become one console message per line (emscripten's default), warnings
// and errors of the log through console.error.
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.error(text); };
