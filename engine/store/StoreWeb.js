// The store's side in the page (linked with --pre-js; see StoreWeb.h). The data folder is
// mounted on IDBFS and filled from IndexedDB before main() runs, so the game opens prefs.sqlite
// with the progress of the last visit; the game is told where that folder is on its command
// line.
Module.stillframeStore = (function () {
  // web/index.html opens this folder's database early, by the same name.
  var folder = '/data';
  var copying = false;
  var again = false;
  var failing = false;
  var store = {
    folder: folder,
    // Finished copies to IndexedDB, and whether one is running or waiting: the browser test
    // waits on these before it reloads the page.
    saves: 0,
    busy: function () { return copying || again; },
    persist: function () {
      if (copying) {
        again = true;
        return;
      }
      copying = true;
      FS.syncfs(false, function (error) {
        copying = false;
        if (error && !failing) {
          console.error('stillframe: progress cannot be kept in this browser (' + error + ')');
        }
        failing = !!error;
        if (!error) store.saves++;
        if (again) {
          again = false;
          store.persist();
        }
      });
    },
  };
  Module.arguments = (Module.arguments || []).concat(['--data-dir', folder]);
  // The folder fills while the browser still compiles game.wasm: IDBFS keeps files in the
  // page's own memory, so the copy needs no more of the game than emscripten's file system,
  // which is there when the script ends. main() waits for it.
  Module.preInit = [].concat(Module.preInit || [], function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('stillframe-store');
    // Without IndexedDB (some private windows) the folder stays in memory: the game plays, and
    // progress lasts until the tab closes.
    FS.syncfs(true, function (error) {
      if (error) console.error('stillframe: saved progress cannot be read (' + error + ')');
      removeRunDependency('stillframe-store');
    });
  });
  return store;
})();
