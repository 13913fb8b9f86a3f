// Runs inside the game's module before main: mounts the browser's persistent
// storage (IndexedDB) at the user-data folder and loads it, so the save file
// and the device id are there before the game reads them.
//
// One tab at a time owns the save (a Web Lock held while the tab plays): a second
// tab waits, says so, and can take the save over; the owner then stores what it
// has, lets go, and stops. Without working storage the game still plays, and the
// player is told once that progress will not be kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/userdata'; // WebStorage::DATA_DIR
  var LOCK = 'kelvora-save';
  var NOT_KEPT = 'This browser does not let Kelvora store its data: your progress will not be kept.';
  FS.mkdir(dir);
  var page = {
    notice: Module.kvNotice || function () {},
    elsewhere: Module.kvElsewhere || function () {},
  };
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('kelvora') : null;
  var locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;

  var storage = (Module.kvStorage = {
    ready: false,
    busy: false,
    again: false,
    persisted: 0,
    failed: 0,
    // False while another tab owns the save, and for ever without storage.
    owner: false,
    kept: false,
    release: null,
    afterSync: [],
    // Copies the files back to IndexedDB; asked again while one runs, it runs once more after.
    persist: function () {
      if (!storage.owner || !storage.kept) {
        return;
      }
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      FS.syncfs(false, function (err) {
        storage.busy = false;
        if (err) {
          storage.failed++;
          page.notice(NOT_KEPT); // full, or taken away while playing
        } else {
          storage.persisted++;
        }
        if (storage.again && storage.owner) {
          storage.again = false;
          storage.persist();
          return;
        }
        storage.again = false;
        var waiting = storage.afterSync.splice(0);
        waiting.forEach(function (fn) { fn(); });
      });
    },
    // Another tab takes the save: store what this one has, then let go and stop.
    handOver: function () {
      if (!storage.owner) {
        return;
      }
      function letGo() {
        storage.owner = false;
        var release = storage.release;
        storage.release = null;
        if (release) {
          release();
        }
        page.elsewhere(true);
      }
      if (storage.busy) {
        storage.again = true;
        storage.afterSync.push(letGo);
      } else if (storage.kept) {
        storage.afterSync.push(letGo);
        storage.persist();
      } else {
        letGo();
      }
    },
  });

  function storageWorks() {
    try {
      return typeof indexedDB !== 'undefined' && !!indexedDB && typeof indexedDB.open === 'function';
    } catch (e) {
      return false; // a SecurityError just for looking
    }
  }

  function load() {
    if (!storageWorks()) {
      page.notice(NOT_KEPT);
      start();
      return;
    }
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function (err) {
      if (err) {
        page.notice(NOT_KEPT);
      } else {
        storage.kept = true;
        // Ask the browser not to evict the save when space runs short.
        if (navigator.storage && navigator.storage.persist) {
          navigator.storage.persist().catch(function () {});
        }
      }
      start();
    });
  }

  function start() {
    storage.ready = true;
    removeRunDependency('kv-userdata');
  }

  // Holds the lock until this tab hands it over. `lost` runs when it is taken from
  // this tab, or when the request is called off.
  function own(options, busy, lost) {
    return locks
      .request(LOCK, options, function (lock) {
        if (!lock) {
          return false;
        }
        return new Promise(function (release) {
          clearTimeout(takeOverTimer);
          storage.owner = true;
          storage.release = release;
          page.elsewhere(false);
          if (!loaded) {
            loaded = true;
            load();
          }
        });
      })
      .then(function (granted) {
        if (granted === false) {
          busy();
        }
      }, lost);
  }
  var loaded = false;
  var takeOverTimer = 0;

  function stolen() {
    // The other tab plays now; nothing of this one may be written.
    storage.owner = false;
    page.elsewhere(true);
  }

  // Waits in line for the lock: granted when the owner closes, reloads or lets go.
  var waiting = null;
  var gaveUp = false;
  function wait() {
    waiting = new AbortController(); // as old as Web Locks
    own({ signal: waiting.signal }, function () {}, function () {
      if (!gaveUp) {
        stolen();
      }
    });
  }

  // Asks the owner to let go; one that does not answer (a frozen background tab)
  // has the lock taken from it.
  function takeOver() {
    if (channel) {
      channel.postMessage({ kelvora: 'take-over' });
    }
    if (!waiting) {
      wait();
    }
    clearTimeout(takeOverTimer);
    takeOverTimer = setTimeout(function () {
      if (!storage.owner) {
        gaveUp = true;
        waiting.abort();
        own({ steal: true }, function () {}, stolen);
      }
    }, 4000);
  }
  Module.kvTakeOver = takeOver;

  if (channel) {
    channel.onmessage = function (e) {
      if (e.data && e.data.kelvora === 'take-over') {
        storage.handOver();
      }
    };
  }

  addRunDependency('kv-userdata');
  if (!locks) {
    storage.owner = true; // no way to share: play as before
    load();
  } else if (Module.kvTakeOverAtStart) {
    takeOver();
  } else {
    own({ ifAvailable: true }, function () {
      // Said only if it lasts: a reloading tab lets go of the lock a moment late.
      setTimeout(function () {
        if (!storage.owner) {
          page.elsewhere(true);
        }
      }, 500);
      wait();
    }, stolen);
  }
});
