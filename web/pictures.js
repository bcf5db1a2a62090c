// The levels' pictures, kept out of the package that loads before the first frame (linked with
// --pre-js after the list web/WebTarget.cmake writes, Module.stillframePictureFiles). The game
// reads a picture's file only when the picture is first shown, so each one is an empty file at
// its path until it is fetched: after the first frame they all come in the background, the
// levels' previews first, and a file the game opens before its turn is fetched there and then
// (the one request that waits, and only when the player outruns the background).
Module.stillframePictures = (function () {
  var waiting = {};
  var inFlight = 0;
  var queue = [];
  var pictures = {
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
    pictures.failed.push(path);
    // The game finds an empty file, says the picture cannot be read, and shows the card.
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
    pictures.fetchedWhenOpened++;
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

  // A few at a time, so that a picture opened meanwhile does not queue behind all the others.
  function fetchNext() {
    while (inFlight < 4 && queue.length) {
      var path = queue.shift();
      if (waiting[path]) fetchOne(path);
    }
  }

  pictures.start = function () {
    if (queue.length || !pictures.pending()) return;
    var all = Object.keys(waiting);
    var previews = all.filter(function (path) { return /preview/.test(path); });
    queue = previews.concat(all.filter(function (path) { return !/preview/.test(path); }));
    fetchNext();
  };

  Module.preRun = [].concat(Module.preRun || [], function () {
    (Module.stillframePictureFiles || []).forEach(function (path) {
      var folder = path.slice(0, path.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(path, new Uint8Array(0));
      waiting[path] = true;
    });
    var open = FS.open;
    FS.open = function (path) {
      if (typeof path === 'string') {
        var normal = PATH.normalize(path);
        if (waiting[normal]) fetchNow(normal);
      }
      return open.apply(this, arguments);
    };
  });

  // The page's first-frame hook runs first; the fetching starts behind it.
  var shown = Module.onFirstFrame;
  Module.onFirstFrame = function () {
    if (shown) shown.apply(this, arguments);
    pictures.start();
  };
  return pictures;
})();
