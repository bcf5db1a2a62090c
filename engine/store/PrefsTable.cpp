#include "engine/store/PrefsTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine {

namespace {

constexpr size_t kMinIndex = 64;
constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

PrefsTable::PrefsTable() : index_(kMinIndex, IndexSlot{0, 0}) {}

PrefsTable::~PrefsTable() = default;

uint32_t PrefsTable::Hash(std::string_view key) {
    // Keys that differ only in a number at their end (an array's elements) go to neighbouring
    // slots: a level's fifteen solved flags are then a cache line or two of the index, not
    // fifteen lines far apart.
    size_t stem = key.size();
    while (stem > 0 && key[stem - 1] >= '0' && key[stem - 1] <= '9')
        --stem;
    uint32_t number = 0;
    for (size_t i = stem; i < key.size(); ++i)
        number = number * 10 + static_cast<uint32_t>(key[i] - '0');
    return static_cast<uint32_t>(std::hash<std::string_view>{}(key.substr(0, stem))) + number;
}

void PrefsTable::Reserve(size_t keys) {
    entries_.reserve(keys);
    size_t size = index_.size();
    while (size < 2 * keys)
        size *= 2;
    if (size == index_.size()) return;
    std::vector<IndexSlot> old(size, IndexSlot{0, 0});
    old.swap(index_);
    const size_t mask = size - 1;
    for (const IndexSlot& moved : old) {
        if (moved.entry == 0) continue;
        size_t slot = moved.hash & mask;
        while (index_[slot].entry != 0)
            slot = (slot + 1) & mask;
        index_[slot] = moved;
    }
}

bool PrefsTable::Holds(Id id, std::string_view key) const {
    const Entry& entry = entries_[id];
    return entry.keyLength == key.size() && std::memcmp(entry.key, key.data(), key.size()) == 0;
}

size_t PrefsTable::Slot(std::string_view key, uint32_t hash) const {
    const size_t mask = index_.size() - 1;
    size_t slot = hash & mask;
    while (const Id stored = index_[slot].entry) {
        if (index_[slot].hash == hash && Holds(stored - 1, key)) return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

PrefsTable::Id PrefsTable::Find(std::string_view key) const {
    const Id next = lastFound_ + 1;
    if (next < entries_.size() && Holds(next, key)) return lastFound_ = next;
    const Id stored = index_[Slot(key, Hash(key))].entry;
    if (stored == 0) return kNone;
    return lastFound_ = stored - 1;
}

void PrefsTable::Load(const std::vector<StoreRow>& rows) {
    Reserve(entries_.size() + rows.size());
    // A few rows ahead, the index slot a row's key goes to is fetched while the rows before it
    // are added: ten thousand levels' rows hash all over an index far larger than the cache.
    constexpr size_t kAhead = 8;
    std::vector<uint32_t> hashes(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        hashes[i] = Hash(rows[i].key);
    const size_t mask = index_.size() - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + kAhead < rows.size()) __builtin_prefetch(&index_[hashes[i + kAhead] & mask]);
        const StoreRow& row = rows[i];
        const size_t slot = Slot(row.key, hashes[i]);
        const Id stored = index_[slot].entry;
        const Id id = stored == 0 ? Add(row.key, hashes[i], slot) : stored - 1;
        if (const int* number = std::get_if<int>(&row.value)) {
            Set(id, *number);
        } else {
            Set(id, std::get<std::string>(row.value));
        }
    }
}

PrefsTable::Id PrefsTable::FindOrAdd(std::string_view key) {
    const Id next = lastFound_ + 1;
    if (next < entries_.size() && Holds(next, key)) return lastFound_ = next;
    const uint32_t hash = Hash(key);
    size_t slot = Slot(key, hash);
    if (index_[slot].entry != 0) return lastFound_ = index_[slot].entry - 1;
    if (2 * (entries_.size() + 1) > index_.size()) {
        Grow();
        slot = Slot(key, hash);
    }
    return lastFound_ = Add(key, hash, slot);
}

PrefsTable::Id PrefsTable::Add(std::string_view key, uint32_t hash, size_t slot) {
    const auto id = static_cast<Id>(entries_.size());
    entries_.push_back(
        Entry{CopyKey(key), static_cast<uint32_t>(key.size()), 0, kNone, false, false});
    index_[slot] = IndexSlot{id + 1, hash};
    return id;
}

void PrefsTable::Grow() {
    Reserve(std::max(entries_.size() * 2, kMinIndex / 2));
}

const char* PrefsTable::CopyKey(std::string_view key) {
    if (key.empty()) return "";
    char* at = nullptr;
    if (key.size() > kBlockBytes / 4) {
        // A long key gets a block of its own, so the shared block is not left half empty.
        blocks_.push_back(std::make_unique<char[]>(key.size()));
        at = blocks_.back().get();
    } else {
        if (!block_ || blockUsed_ + key.size() > kBlockBytes) {
            blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
            block_ = blocks_.back().get();
            blockUsed_ = 0;
        }
        at = block_ + blockUsed_;
        blockUsed_ += key.size();
    }
    std::memcpy(at, key.data(), key.size());
    return at;
}

void PrefsTable::Clear() {
    lastFound_ = kNone;
    entries_.clear();
    entries_.shrink_to_fit();
    index_.assign(kMinIndex, IndexSlot{0, 0});
    index_.shrink_to_fit();
    texts_.clear();
    blocks_.clear();
    block_ = nullptr;
    blockUsed_ = 0;
}

std::string_view PrefsTable::Key(Id id) const {
    const Entry& entry = entries_[id];
    return {entry.key, entry.keyLength};
}

const int* PrefsTable::Int(Id id) const {
    const Entry& entry = entries_[id];
    return entry.isText ? nullptr : &entry.number;
}

const std::string* PrefsTable::Text(Id id) const {
    const Entry& entry = entries_[id];
    return entry.isText ? &texts_[entry.text] : nullptr;
}

StoreValue PrefsTable::Value(Id id) const {
    const Entry& entry = entries_[id];
    if (entry.isText) return texts_[entry.text];
    return entry.number;
}

void PrefsTable::Set(Id id, int value) {
    Entry& entry = entries_[id];
    if (entry.isText) std::string().swap(texts_[entry.text]);
    entry.isText = false;
    entry.number = value;
}

void PrefsTable::Set(Id id, std::string_view value) {
    Entry& entry = entries_[id];
    if (entry.text == kNone) {
        entry.text = static_cast<uint32_t>(texts_.size());
        texts_.emplace_back(value);
    } else {
        texts_[entry.text].assign(value);
    }
    entry.isText = true;
}

}  // namespace engine
