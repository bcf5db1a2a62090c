#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/store/StoreFolder.h"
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

std::unique_ptr<KeyValueStore> KeyValueStore::OpenLater(const std::filesystem::path& folder,
                                                        Log& log) {
    const std::filesystem::path path = folder / StoreFile::kFileName;
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(log, path, nullptr));
    auto later = std::make_unique<Later>();
    later->fresh = !storefolder::Exists(path);
    const std::filesystem::path snapshotFile = folder / storesnapshot::kFileName;
    std::string why;
    std::optional<std::vector<storesnapshot::Row>> snapshot =
        later->fresh ? std::nullopt : storesnapshot::Read(snapshotFile, why);
    // Without one the first read opens the file, as Open would have; a damaged one only costs
    // time, since it is never the only copy of anything.
    if (!later->fresh && !snapshot && storefolder::Exists(snapshotFile)) {
        log.Info("The start snapshot " + snapshotFile.string() + " is not used (" + why + ")");
    }
    if (snapshot) {
        std::vector<StoreRow> rows;
        for (const storesnapshot::Row& row : *snapshot) {
            if (row.value) {
                rows.push_back({row.key, *row.value});
            } else {
                later->absent.push_back(row.key);
            }
        }
        std::sort(later->absent.begin(), later->absent.end());
        store->table_.Load(rows);
        later->snapshot = std::move(*snapshot);
    }
    store->later_ = std::move(later);
    store->recordsReads_ = true;
    return store;
}

bool KeyValueStore::Answers(std::string_view key) const {
    return later_->fresh || cleared_ || table_.Find(key) != PrefsTable::kNone ||
           std::binary_search(later_->absent.begin(), later_->absent.end(), key);
}

PrefsTable::Id KeyValueStore::Find(std::string_view key) const {
    if (recordsReads_ || later_) {
        // Opening the file changes no answer, since it holds what the snapshot stands for; so
        // a read may open it, though the store's reads are const for their callers.
        auto& store = const_cast<KeyValueStore&>(*this);
        if (recordsReads_) store.startReads_.emplace_back(key);
        if (later_ && !Answers(key)) store.OpenFile();
    }
    return table_.Find(key);
}

void KeyValueStore::FinishOpening() {
    OpenFile();
    if (!recordsReads_) return;
    recordsReads_ = false;
    std::sort(startReads_.begin(), startReads_.end());
    startReads_.erase(std::unique(startReads_.begin(), startReads_.end()), startReads_.end());
    snapshotStale_ = true;
}

void KeyValueStore::OpenFile() {
    if (!later_) return;
    const std::unique_ptr<Later> later = std::move(later_);
    StoreContents contents;
    file_ = StoreFile::Open(path_.parent_path(), log_, contents);
    PrefsTable opened;
    // After a DeleteAll nothing of the file's prefs is kept; the next commit empties them.
    if (!cleared_) {
        opened.Load(contents.prefs);
        CheckSnapshot(*later, opened);
    }
    TakeWritesInto(opened);
    memoryTables_ = std::move(contents.tables);
}

void KeyValueStore::CheckSnapshot(const Later& later, const PrefsTable& file) const {
    size_t differ = 0;
    for (const storesnapshot::Row& row : later.snapshot) {
        const PrefsTable::Id id = file.Find(row.key);
        const bool same = row.value ? id != PrefsTable::kNone && file.Value(id) == *row.value
                                    : id == PrefsTable::kNone;
        if (!same) ++differ;
    }
    if (differ == 0) return;
    log_.Error("The start snapshot beside " + path_.string() + " held " + std::to_string(differ) +
               " of its " + std::to_string(later.snapshot.size()) +
               " rows otherwise than the file; the first frame showed those, the file's hold "
               "from now on");
}

void KeyValueStore::TakeWritesInto(PrefsTable& opened) {
    std::vector<PrefsTable::Id> pending;
    pending.reserve(pending_.size());
    for (const PrefsTable::Id id : pending_) {
        const PrefsTable::Id entry = opened.FindOrAdd(table_.Key(id));
        if (const int* number = table_.Int(id)) {
            opened.Set(entry, *number);
        } else {
            opened.Set(entry, *table_.Text(id));
        }
        opened.SetPending(entry, true);
        pending.push_back(entry);
    }
    table_ = std::move(opened);
    pending_ = std::move(pending);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != PrefsTable::kNone;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefsTable::Id id = Find(key);
    const int* value = id == PrefsTable::kNone ? nullptr : table_.Int(id);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key) const {
    const PrefsTable::Id id = Find(key);
    const std::string* value = id == PrefsTable::kNone ? nullptr : table_.Text(id);
    return value ? *value : std::string();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    table_.Set(Changed(key), value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    table_.Set(Changed(key), value);
}

void KeyValueStore::ReserveKeys(size_t keys) {
    table_.Reserve(keys);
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
    // No snapshot holds a service's rows.
    OpenFile();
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
    // Until the file opens, changes wait for it in memory.
    if (later_) return true;
    const bool changes = HasPendingChanges();
    if (changes && !WriteChanges()) return false;
    const bool snapshot = file_ && snapshotStale_ && WriteSnapshot();
#ifdef __EMSCRIPTEN__
    if (file_ && (changes || snapshot)) StoreWeb::Persist();
#else
    (void)snapshot;
#endif
    return true;
}

bool KeyValueStore::WriteChanges() {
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
    }
    MarkSnapshotStale();
    for (const PrefsTable::Id id : pending_)
        table_.SetPending(id, false);
    pending_.clear();
    cleared_ = false;
    for (const auto& [name, table] : tables_)
        table->changed_.clear();
    return true;
}

void KeyValueStore::MarkSnapshotStale() {
    // While the reads are still recorded, the snapshot is written whole once they end.
    if (recordsReads_ || startReads_.empty() || snapshotStale_) return;
    snapshotStale_ = cleared_ || std::any_of(pending_.begin(), pending_.end(), [&](auto id) {
                         return std::binary_search(startReads_.begin(), startReads_.end(),
                                                   table_.Key(id), std::less<>());
                     });
}

bool KeyValueStore::WriteSnapshot() {
    snapshotStale_ = false;
    std::vector<storesnapshot::Row> rows;
    rows.reserve(startReads_.size());
    for (const std::string& key : startReads_) {
        const PrefsTable::Id id = table_.Find(key);
        rows.push_back({key, id == PrefsTable::kNone
                                 ? std::nullopt
                                 : std::optional<StoreValue>(table_.Value(id))});
    }
    const std::filesystem::path file = path_.parent_path() / storesnapshot::kFileName;
    std::string why;
    if (storesnapshot::Write(file, rows, why)) return true;
    // Only the next start's first frame is slower for it.
    log_.Error(why + "; the next start opens the store before its first frame");
    return false;
}

}  // namespace engine
