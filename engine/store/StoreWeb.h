#pragma once

namespace engine {

// The store in a browser. prefs.sqlite sits in the data folder on emscripten's IDBFS, a file
// system in memory that IndexedDB holds a copy of: StoreWeb.js fills the folder from that copy
// before main() runs, and Persist sends the folder back after each commit that wrote to it.
// A tab closed in the middle of a copy keeps the previous one whole, since IndexedDB takes a
// copy in one transaction.
class StoreWeb {
public:
    // Starts a copy of the data folder to IndexedDB. Copies never overlap: one asked for while
    // another runs starts when it ends, so the last commit always reaches IndexedDB.
    static void Persist();
};

}  // namespace engine
