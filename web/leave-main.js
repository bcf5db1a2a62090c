// The game leaves main() with a trap once the browser runs its frame loop (app/WebLoop.cpp):
// that one is the way out, not a fault; anything else ends the program as emscripten would.
Module.quit = function (status, toThrow) {
  if (!Module.stillframeLeavingMain) throw toThrow;
  Module.stillframeLeavingMain = false;
};
