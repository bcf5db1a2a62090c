#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreFile.h"

namespace engine {

// The prefs as KeyValueStore holds them in memory, packed for the tens of thousands of keys a
// large content's solved flags make: every key's text is written once into large blocks, an
// entry is a few words, and the index is an open-addressed table of entry numbers beside their
// keys' hashes, so that a probe passing other keys never reads their entries. A load or a
// first run's rows then cost a few allocations rather than a node and a text for each key, and
// lookups in key order stay near each other in memory. Keys are never removed one by one, only
// all at once.
class PrefsTable {
public:
    // An entry's number, good until Clear.
    using Id = uint32_t;
    static constexpr Id kNone = UINT32_MAX;

    PrefsTable();
    ~PrefsTable();
    PrefsTable(const PrefsTable&) = delete;
    PrefsTable& operator=(const PrefsTable&) = delete;
    PrefsTable(PrefsTable&&) = default;
    PrefsTable& operator=(PrefsTable&&) = default;

    void Reserve(size_t keys);
    // Every row in the order given, a later row of a key replacing an earlier one.
    void Load(const std::vector<StoreRow>& rows);
    // kNone when the key is absent.
    Id Find(std::string_view key) const;
    // The key's entry, made (holding 0) when absent.
    Id FindOrAdd(std::string_view key);
    size_t Size() const { return entries_.size(); }
    void Clear();

    std::string_view Key(Id id) const;
    // Null unless the key holds that kind of value.
    const int* Int(Id id) const;
    const std::string* Text(Id id) const;
    StoreValue Value(Id id) const;
    void Set(Id id, int value);
    void Set(Id id, std::string_view value);
    // Changed since the last commit: kept by KeyValueStore, which lists those entries.
    bool Pending(Id id) const { return entries_[id].pending; }
    void SetPending(Id id, bool pending) { entries_[id].pending = pending; }

private:
    struct Entry {
        const char* key;
        uint32_t keyLength;
        int number;
        // Its slot in texts_ once it has held a text, kept when it holds an int again.
        uint32_t text;
        bool isText;
        bool pending;
    };

    static uint32_t Hash(std::string_view key);
    bool Holds(Id id, std::string_view key) const;
    // The index slot holding the key, or the empty slot where it would go.
    size_t Slot(std::string_view key, uint32_t hash) const;
    Id Add(std::string_view key, uint32_t hash, size_t slot);
    void Grow();
    const char* CopyKey(std::string_view key);

    std::vector<Entry> entries_;
    // Keys are mostly asked for in the order they were first written (a level's flags one after
    // the other), so the entry after the last one found is tried before the index: the index
    // of a large table is far out of the cache, its next entry is not.
    mutable Id lastFound_ = kNone;
    // A slot holds an entry's number plus one (0 when empty) and its key's hash. Ten thousand
    // levels' keys make an index and entries far larger than the cache: a probe that meets
    // another key tells it apart by the hash alone.
    struct IndexSlot {
        Id entry;
        uint32_t hash;
    };
    // A power of two long, at most half full.
    std::vector<IndexSlot> index_;
    std::vector<std::string> texts_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_ = nullptr;  // the block new keys go into
    size_t blockUsed_ = 0;
};

}  // namespace engine
