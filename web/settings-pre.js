// The player's settings file lives in the page's persistent storage: /settings is an IndexedDB
// file system, read back before the game starts (the game writes and flushes it itself).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('settings storage could not be read: ' + err);
    removeRunDependency('settings');
  });
});
