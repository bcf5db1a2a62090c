// The levels' pictures and the sounds, kept out of the package that loads before the first
// frame (linked with --pre-js after the list web/WebTarget.cmake writes,
// Module.stillframeLaterFileList). The game reads a picture's file only when the picture is
// first shown, and a sound's when it first plays, so each one is an empty file at its path until
// it is fetched: after the first frame they all come in the background, the sounds and the
// levels' previews first, and a file the game opens before its turn is fetched there and then
// (the one request that waits, and only when the player outruns the background).
Module.stillframeLaterFiles = (function () {
  var waiting = {};
  var inFlight = 0;
  var queue = [];
  var files = {
    // Files still to come, and those that could not be fetched: the browser test reads these.
    pending: function () { return Object.keys(waiting).length; },
    failed: [],
    fetchedWhenOpened: 0,
  };
  var url = function (path) { return path.replace(/^\//, ''); };

  function store(path, bytes) {
    if (!waiting[path]) return;
    delete waiting[path];
    FS.writeFile(path, bytes);
  }

  function failed(path, why) {
    if (!waiting[path]) return;
    delete waiting[path];
    files.failed.push(path);
    // The game finds an empty file and says it cannot be read: a picture shows its card, a
    // sound stays silent.
    console.error('stillframe: ' + path + ' not fetched (' + why + ')');
  }

  // A synchronous request cannot ask for an ArrayBuffer on a page's main thread; bytes come
  // through as text read as one byte a character.
  function fetchNow(path) {
    var request = new XMLHttpRequest();
    request.open('GET', url(path), false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    try {
      request.send(null);
    } catch (error) {
      return failed(path, error);
    }
    if (request.status !== 200) return failed(path, 'status ' + request.status);
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    files.fetchedWhenOpened++;
    store(path, bytes);
  }

  function fetchOne(path) {
    inFlight++;
    fetch(url(path))
      .then(function (response) {
        if (!response.ok) throw new Error('status ' + response.status);
        return response.arrayBuffer();
      })
      .then(function (buffer) { store(path, new Uint8Array(buffer)); },
            function (error) { failed(path, error.message); })
      .then(function () {
        inFlight--;
        fetchNext();
      });
  }

  // A few at a time, so that a file opened meanwhile does not queue behind all the others.
  function fetchNext() {
    while (inFlight < 4 && queue.length) {
      var path = queue.shift();
      if (waiting[path]) fetchOne(path);
    }
  }

  files.start = function () {
    makeEmpty(pictures);
    pictures = [];
    if (queue.length || !files.pending()) return;
    // A sound is wanted at the first tap, a preview on the first screen of levels.
    var rank = function (path) {
      if (isSound(path)) return 0;
      return /preview/.test(path) ? 1 : 2;
    };
    queue = Object.keys(waiting).sort(function (a, b) { return rank(a) - rank(b); });
    fetchNext();
  };

  // Each folder is made and looked up once and the files made in it straight away, empty (no
  // write: before game.wasm has started, the game's memory is not there yet).
  var folders = {};
  function makeEmpty(paths) {
    var emptyFile = 33206; // A regular file that anyone may read and write (0100666).
    paths.forEach(function (path) {
      var slash = path.lastIndexOf('/');
      var folder = path.slice(0, slash);
      if (!folders[folder]) {
        FS.mkdirTree(folder);
        folders[folder] = FS.lookupPath(folder).node;
      }
      var parent = folders[folder];
      parent.node_ops.mknod(parent, path.slice(slash + 1), emptyFile, 0);
      waiting[path] = true;
    });
  }
  // The start lists the sounds' folder, so their files are there before main(); nothing looks
  // at a level's picture before the first frame, so the pictures' files are made behind it,
  // out of the way of game.js's first run.
  var laterFiles = Module.stillframeLaterFileList || [];
  var isSound = function (path) { return path.indexOf('/content/sounds/') === 0; };
  var pictures = laterFiles.filter(function (path) { return !isSound(path); });
  Module.preInit = [].concat(Module.preInit || [], function () {
    makeEmpty(laterFiles.filter(isSound));
    var open = FS.open;
    FS.open = function (path) {
      if (typeof path === 'string') {
        var normal = PATH.normalize(path);
        if (waiting[normal]) fetchNow(normal);
      }
      return open.apply(this, arguments);
    };
  });

  // The page's first-frame hook runs first. The fetching starts once the browser has put that
  // frame on the screen, which it does when its next animation frame has run, so that the
  // frame waits for none of it.
  var drawn = Module.onFirstFrame;
  Module.onFirstFrame = function () {
    if (drawn) drawn.apply(this, arguments);
    requestAnimationFrame(function () { setTimeout(files.start, 0); });
  };
  return files;
})();
