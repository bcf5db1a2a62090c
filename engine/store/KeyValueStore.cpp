#include "engine/store/KeyValueStore.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/store/StoreWeb.h"

namespace engine {

KeyValueStore::KeyValueStore(Log& log, std::filesystem::path path, std::unique_ptr<StoreFile> file)
    : log_(log), path_(std::move(path)), file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& folder, Log& log) {
    StoreContents contents;
    std::unique_ptr<StoreFile> file = StoreFile::Open(folder, log, contents);
    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(log, folder / StoreFile::kFileName, std::move(file)));
    store->table_.Load(contents.prefs);
    // The rows' texts are in the table now.
    std::vector<StoreRow>().swap(contents.prefs);
    store->memoryTables_ = std::move(contents.tables);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(log, {}, nullptr));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return table_.Find(key) != PrefsTable::kNone;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefsTable::Id id = table_.Find(key);
    const int* value = id == PrefsTable::kNone ? nullptr : table_.Int(id);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key) const {
    const PrefsTable::Id id = table_.Find(key);
    const std::string* value = id == PrefsTable::kNone ? nullptr : table_.Text(id);
    return value ? *value : std::string();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    table_.Set(Changed(key), value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    table_.Set(Changed(key), value);
}

PrefsTable::Id KeyValueStore::Changed(std::string_view key) {
    const PrefsTable::Id id = table_.FindOrAdd(key);
    if (!table_.Pending(id)) {
        table_.SetPending(id, true);
        pending_.push_back(id);
    }
    return id;
}

void KeyValueStore::DeleteAll() {
    table_.Clear();
    pending_.clear();
    cleared_ = true;
}

bool KeyValueStore::HasPendingChanges() const {
    return cleared_ || !pending_.empty() ||
           std::any_of(tables_.begin(), tables_.end(),
                       [](const auto& table) { return !table.second->changed_.empty(); });
}

namespace {

bool IsTableName(std::string_view name) {
    constexpr std::size_t kMaxLength = 48;
    if (name.empty() || name.size() > kMaxLength) return false;
    if (name == "prefs" || name.starts_with("sqlite_")) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

}  // namespace

StoreTable& KeyValueStore::Table(std::string_view name) {
    if (const auto found = tables_.find(name); found != tables_.end()) return *found->second;
    int fileTable = -1;
    std::vector<StoreRow> rows;
    if (!IsTableName(name)) {
        log_.Error("The store table name \"" + std::string(name) +
                   "\" is not [a-z_]+; its records will not be saved");
    } else if (!file_) {
        if (auto seeded = memoryTables_.find(name); seeded != memoryTables_.end()) {
            rows = std::move(seeded->second);
            memoryTables_.erase(seeded);
        }
    } else {
        std::string movedAside;
        fileTable = file_->OpenTable(name, rows, movedAside);
        if (fileTable < 0) {
            rows.clear();
            log_.Error("Cannot open the table " + std::string(name) + " in " + path_.string() +
                       " (" + file_->LastError() + "); its records will not be saved");
        } else if (!movedAside.empty()) {
            log_.Error(path_.string() + ": the table " + std::string(name) +
                       " had another shape; moved it to " + movedAside + " and started it empty");
        }
    }
    auto table =
        std::unique_ptr<StoreTable>(new StoreTable(std::string(name), fileTable, std::move(rows)));
    return *tables_.emplace(std::string(name), std::move(table)).first->second;
}

bool KeyValueStore::CommitTables() {
    for (const auto& [name, table] : tables_) {
        if (table->fileTable_ < 0) continue;
        for (const std::string& key : table->changed_) {
            const auto row = table->rows_.find(key);
            const bool ok = row == table->rows_.end()
                                ? file_->DeleteIn(table->fileTable_, key)
                                : file_->PutIn(table->fileTable_, key, row->second);
            if (!ok) return false;
        }
    }
    return true;
}

bool KeyValueStore::Commit() {
    if (!HasPendingChanges()) return true;
    if (file_) {
        const bool written = file_->Begin() && (!cleared_ || file_->Clear()) &&
                             std::all_of(pending_.begin(), pending_.end(),
                                         [&](PrefsTable::Id id) {
                                             return file_->Put(table_.Key(id), table_.Value(id));
                                         }) &&
                             CommitTables() && file_->Finish();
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
#ifdef __EMSCRIPTEN__
        StoreWeb::Persist();
#endif
    }
    for (const PrefsTable::Id id : pending_)
        table_.SetPending(id, false);
    pending_.clear();
    cleared_ = false;
    for (const auto& [name, table] : tables_)
        table->changed_.clear();
    return true;
}

}  // namespace engine
