// Runs inside the game's module before main: mounts the browser's persistent
// storage (IndexedDB) at the user-data folder and loads it, so the save file
// and the device id are there before the game reads them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/userdata'; // WebStorage::DATA_DIR
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  // Copies the files back to IndexedDB; asked again while one runs, it runs once more after.
  Module.kvStorage = {
    ready: false,
    busy: false,
    again: false,
    persisted: 0,
    failed: 0,
    persist: function () {
      var storage = Module.kvStorage;
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      FS.syncfs(false, function (err) {
        storage.busy = false;
        if (err) {
          storage.failed++;
          console.error('kelvora: the save could not be stored in the browser:', err);
        } else {
          storage.persisted++;
        }
        if (storage.again) {
          storage.again = false;
          storage.persist();
        }
      });
    },
  };
  addRunDependency('kv-userdata');
  FS.syncfs(true, function (err) {
    if (err) {
      console.error('kelvora: the browser storage could not be read:', err);
    }
    Module.kvStorage.ready = true;
    removeRunDependency('kv-userdata');
  });
});
