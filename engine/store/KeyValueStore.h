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
    // False when running in memory only.
    bool IsPersistent() const { return file_ != nullptr; }
    // Where the store is kept, or would have been when it runs in memory after a failed
    // Open; empty for InMemory.
    const std::filesystem::path& File() const { return path_; }

private:
    KeyValueStore(Log& log, std::filesystem::path path, std::unique_ptr<StoreFile> file);
    // The key's entry, marked as changed since the last commit.
    PrefsTable::Id Changed(std::string_view key);
    // Within Commit's transaction.
    bool CommitTables();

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
};

}  // namespace engine
