#include "engine/store/KeyValueStore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

KeyValueStore::KeyValueStore(Log& log, std::filesystem::path path, std::unique_ptr<StoreFile> file)
    : log_(log), path_(std::move(path)), file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& folder, Log& log) {
    std::vector<StoreRow> rows;
    std::unique_ptr<StoreFile> file = StoreFile::Open(folder, log, rows);
    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(log, folder / StoreFile::kFileName, std::move(file)));
    store->table_.reserve(rows.size());
    for (StoreRow& row : rows) {
        store->table_.insert_or_assign(std::move(row.key), Entry{std::move(row.value)});
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(log, {}, nullptr));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return table_.contains(key);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = table_.find(key);
    if (found == table_.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second.value);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) return {};
    const std::string* value = std::get_if<std::string>(&found->second.value);
    return value ? *value : std::string();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void KeyValueStore::Set(std::string_view key, StoreValue value) {
    auto found = table_.find(key);
    if (found == table_.end()) {
        found = table_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        found->second.value = std::move(value);
    }
    if (!found->second.pending) {
        found->second.pending = true;
        pending_.push_back(&*found);
    }
}

void KeyValueStore::DeleteAll() {
    table_.clear();
    pending_.clear();
    cleared_ = true;
}

bool KeyValueStore::HasPendingChanges() const {
    return cleared_ || !pending_.empty();
}

bool KeyValueStore::Commit() {
    if (!HasPendingChanges()) return true;
    if (file_) {
        const bool written = file_->Begin() && (!cleared_ || file_->Clear()) &&
                             std::all_of(pending_.begin(), pending_.end(),
                                         [&](const Table::value_type* entry) {
                                             return file_->Put(entry->first, entry->second.value);
                                         }) &&
                             file_->Finish();
        if (!written) {
            file_->Abandon();
            if (!commitFailing_) {
                log_.Error("Cannot save progress to " + path_.string() + " (" + file_->LastError() +
                           "); will keep trying");
            }
            commitFailing_ = true;
            return false;
        }
        if (commitFailing_) log_.Info("Saving progress to " + path_.string() + " works again");
        commitFailing_ = false;
    }
    for (Table::value_type* entry : pending_)
        entry->second.pending = false;
    pending_.clear();
    cleared_ = false;
    return true;
}

}  // namespace engine
