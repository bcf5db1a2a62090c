#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/PrefsTable.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StoreSnapshot.h"
#include "engine/store/StoreTable.h"

namespace engine {

class Log;

// The game's saved preferences and progress: keys of exact text, each holding an int32 or a
// text. The whole table lives in memory, so reads never touch the disk; writes are seen at
// once and reach prefs.sqlite only at Commit, one transaction per frame, so a kill loses at
// most the frame in progress and never half of one.
class KeyValueStore {
public:
    // Opens or creates <folder>/prefs.sqlite. Never fails: a bad file is moved aside with one
    // error line and the store starts with whatever of it still reads (empty when nothing
    // does); a folder or file the game may not write gives one error line and a store kept in
    // memory only, holding what the file holds, the service tables' rows included.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder, Log& log);
    // A store kept only in memory, for tests and for when nothing can be written.
    static std::unique_ptr<KeyValueStore> InMemory(Log& log);
    // Opens <folder>/prefs.sqlite as Open does, but not yet: until FinishOpening, reads are
    // answered from what the last such start read before its file opened (kept beside it; see
    // StoreSnapshot.h), or as absent when there is no file at all, and a read neither can
    // answer opens the file at once. Writes wait in memory for the file. For the browser,
    // whose first frame would otherwise wait for SQLite's code to be compiled.
    static std::unique_ptr<KeyValueStore> OpenLater(const std::filesystem::path& folder, Log& log);
    // Opens the file when it still waits (its rows, with every write made since on top) and
    // ends the reads the next start's snapshot is made of. Called once the first frame is on
    // the screen; a no-op for a store opened at once.
    void FinishOpening();
    bool Opening() const { return later_ != nullptr; }

    // Does not commit: what was not committed is lost, as it would be in a kill.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    // The default also when the key holds a text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // Empty when the key is absent or holds an int.
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    // Room for this many keys in all, made at once: a first run's ten thousand levels write
    // their rows one by one, and a table grown step by step rehashes them all each time.
    void ReserveKeys(size_t keys);
    size_t KeyCount() const { return table_.Size(); }
    // Deletes every key of the prefs; service tables keep theirs (a purchase the player paid
    // for is still owed after a reset).
    void DeleteAll();

    // A service's own table in the same file, committed in the same transaction as the prefs,
    // so what a service records and what the game writes for it land together or not at all.
    // The name is written in code, never built from input, and must match [a-z_]+ (not "prefs",
    // not sqlite_…): any other name is an error line and a table kept in memory only. The same
    // name gives the same table; it lives as long as the store.
    StoreTable& Table(std::string_view name);

    // Writes every change since the last commit, the tables' too, in one transaction. Called by the
    // frame loop once a frame (after the frame's logic) and at quit. Returns false, logging once
    // per failure streak, when the disk refused; the changes stay pending and are retried. In
    // memory there is nothing to refuse: the changes are dropped from pending and it returns true.
    bool Commit();
    bool HasPendingChanges() const;
    // False when running in memory only, or while the file waits to open.
    bool IsPersistent() const { return file_ != nullptr; }
    // Where the store is kept, or would have been when it runs in memory after a failed
    // Open; empty for InMemory.
    const std::filesystem::path& File() const { return path_; }

private:
    // What a store opened later answers from until its file opens.
    struct Later {
        // No file: every key is absent.
        bool fresh = false;
        // The snapshot's keys that the file did not hold, in byte order.
        std::vector<std::string> absent;
        std::vector<storesnapshot::Row> snapshot;
    };

    KeyValueStore(Log& log, std::filesystem::path path, std::unique_ptr<StoreFile> file);
    // The key's entry, or kNone; while the file waits, one read the snapshot cannot answer
    // opens it.
    PrefsTable::Id Find(std::string_view key) const;
    bool Answers(std::string_view key) const;
    // Of a store opened later: its file, once.
    void OpenFile();
    // The key's entry, marked as changed since the last commit.
    PrefsTable::Id Changed(std::string_view key);
    // Tells whether the snapshot held other rows than the file.
    void CheckSnapshot(const Later& later, const PrefsTable& file) const;
    // The writes made while the file waited, on top of its rows.
    void TakeWritesInto(PrefsTable& opened);
    // The pending changes in one transaction.
    bool WriteChanges();
    // Within that transaction.
    bool CommitTables();
    void MarkSnapshotStale();
    bool WriteSnapshot();

    Log& log_;
    std::filesystem::path path_;
    std::unique_ptr<StoreFile> file_;
    PrefsTable table_;
    // Entries changed since the last commit, in the order they first changed; good until
    // DeleteAll empties both.
    std::vector<PrefsTable::Id> pending_;
    bool cleared_ = false;
    std::map<std::string, std::unique_ptr<StoreTable>, std::less<>> tables_;
    // In memory only: the service tables' rows read from a file the game may not write, each
    // handed to its table when a service first asks for it.
    std::map<std::string, std::vector<StoreRow>, std::less<>> memoryTables_;
    bool commitFailing_ = false;
    std::unique_ptr<Later> later_;
    // Of a store opened later: the keys read until FinishOpening, in byte order after it, and
    // whether the snapshot of them on disk is older than the file.
    bool recordsReads_ = false;
    std::vector<std::string> startReads_;
    bool snapshotStale_ = false;
};

}  // namespace engine
