#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/store/StoreFolder.h"
#include "engine/store/StoreSalvage.h"
#include "engine/store/StoreSql.h"

namespace fs = std::filesystem;

namespace engine {

using storesql::ColumnText;
using storesql::Exec;
using storesql::Query;
using namespace storefolder;

namespace {

constexpr std::string_view kPrefs = "prefs";

// Opening may meet another process reading the file (a player's backup tool, sqlite3 by
// hand), so it waits a little. A frame's commit never waits: the next frame retries.
constexpr int kOpenBusyMs = 1000;

#ifdef __EMSCRIPTEN__
// In a browser the file lives in memory and reaches IndexedDB whole, between frames
// (StoreWeb.h). WAL keeps its index in shared memory that emscripten's file system cannot map,
// so commits go through the rollback journal there: a -journal left by a tab that died
// mid-commit is copied along with the file and rolled back at the next open.
constexpr std::string_view kJournalMode = "delete";
constexpr std::string_view kJournalName = "rollback journal";
#else
constexpr std::string_view kJournalMode = "wal";
constexpr std::string_view kJournalName = "write-ahead log";
#endif

const char* const kNotSaved = "; progress will not be saved";

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// integrity_check reports over several lines, headed by the schema's name; a log line is one.
std::string OneLine(std::string text) {
    constexpr std::string_view kHeading = "*** in database main ***\n";
    if (text.starts_with(kHeading)) text.erase(0, kHeading.size());
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

struct StoreFile::Attempt {
    std::unique_ptr<StoreFile> file;
    // The file itself is at fault (as opposed to the disk or the folder): move it aside.
    bool fileIsBad = false;
    std::string why;
    // The file reads but may not be written.
    bool readOnly = false;
    // A bad file's rows that still read, found when the damage is inside a sound database.
    std::vector<storesalvage::Table> salvaged;

    static Attempt Refused(std::string why) {
        Attempt attempt;
        attempt.why = std::move(why);
        return attempt;
    }
};

StoreFile::Attempt StoreFile::TryOpen(const fs::path& file, std::vector<StoreRow>& rows) {
    auto bad = [](std::string why) {
        Attempt attempt = Attempt::Refused(std::move(why));
        attempt.fileIsBad = true;
        return attempt;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        return bad(fs::is_directory(status) ? "is a directory, not a database"
                                            : "is not a regular file");
    }

    if (std::string why; existed && !HasDatabaseHeader(file, why)) return bad(why);

    storesql::ConfigureOnce();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    const bool opened = rc == SQLITE_OK;
    // Only an existing file can be at fault; when a new one fails, the disk or folder is.
    auto refused = [&](int code) {
        const std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        switch (code & 0xff) {
            case SQLITE_NOTADB:
                if (existed) return bad("is not a database");
                break;
            case SQLITE_CORRUPT:
                if (existed) {
                    Attempt damaged = bad("is damaged (" + message + ")");
                    if (opened) damaged.salvaged = storesalvage::ReadTables(raw);
                    return damaged;
                }
                break;
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                if (existed) return bad("cannot be read (" + message + ")");
                break;
            default:
                break;
        }
        return Attempt::Refused(message);
    };
    if (rc != SQLITE_OK) return refused(rc);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        Attempt readOnly = Attempt::Refused("is write-protected");
        readOnly.readOnly = existed;
        return readOnly;
    }
    // Until the file has passed, closing it must not checkpoint a log into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kOpenBusyMs);

    // The checks and the load only read; a bad file goes aside with its log unapplied.
    int shape = -1;
    rc = Query(raw, storesql::ShapeQuery(kPrefs).c_str(),
               [&](sqlite3_stmt* statement) { shape = sqlite3_column_int(statement, 0); });
    if (rc != SQLITE_OK) return refused(rc);
    if (shape == 0) return bad("holds a prefs table of another shape");
    if (existed) {
        // The full check, not quick_check: a row whose index entry disagrees with it passes
        // the quick one, and every write of that key would then go to a row no read finds.
        std::string check;
        rc = Query(raw, "PRAGMA integrity_check(1)",
                   [&](sqlite3_stmt* statement) { check = ColumnText(statement, 0); });
        if (rc != SQLITE_OK) return refused(rc);
        if (check != "ok") {
            Attempt damaged = bad("is damaged (" + OneLine(check) + ")");
            damaged.salvaged = storesalvage::ReadTables(raw);
            return damaged;
        }
    }
    if (shape == 1) {
        rc = storesql::LoadRows(raw, kPrefs, rows);
        if (rc != SQLITE_OK) return refused(rc);
    }

    // WAL: a commit appends to the log and a reader sees the last complete commit in it,
    // so a kill at any moment leaves the previous frame or this one, never half of one.
    // synchronous=NORMAL skips the fsync per commit: still whole frames after a kill, and a
    // power cut can lose the last few frames but not break the file.
    std::string mode;
    const std::string journal = "PRAGMA journal_mode = " + std::string(kJournalMode);
    rc = Query(raw, journal.c_str(),
               [&](sqlite3_stmt* statement) { mode = ColumnText(statement, 0); });
    if (rc != SQLITE_OK) return refused(rc);
    if (mode != kJournalMode) {
        return Attempt::Refused("no " + std::string(kJournalName) + " (" + mode + ")");
    }
    rc = Exec(raw, "PRAGMA synchronous = NORMAL");
    if (rc == SQLITE_OK && shape == -1) rc = Exec(raw, storesql::CreateTable(kPrefs).c_str());
    if (rc != SQLITE_OK) return refused(rc);

    std::unique_ptr<StoreFile> store(new StoreFile(db.release()));
    if (!store->Prepare()) return Attempt::Refused(store->LastError());
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(raw, 0);
    Attempt ready;
    ready.file = std::move(store);
    return ready;
}

std::unique_ptr<StoreFile> StoreFile::Open(const fs::path& folder, Log& log,
                                           StoreContents& contents) {
    const fs::path file = folder / kFileName;
    const std::string name = file.string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        log.Error("Cannot create the data folder " + folder.string() + " (" + ec.message() + ")" +
                  kNotSaved);
        return nullptr;
    }
    // What the game may not write it reads once, through a copy, and plays on in memory.
    auto readOnly = [&](const std::string& what, bool withLog) {
        std::string error;
        const int count = ReadThroughCopy(file, withLog, contents, error);
        const std::string read =
            count < 0 ? ", and " + name + " " + error
                      : ": playing on with the " + std::to_string(count) + " rows of " + name;
        log.Error(what + read + kNotSaved);
        return nullptr;
    };
    if (std::string companion = ForeignCompanion(file); !companion.empty()) {
        return readOnly(companion + ", not the game's own log, and is left alone", false);
    }
    if (std::string error; !CanWriteIn(folder, error)) {
        const std::string what =
            "Cannot write in the data folder " + folder.string() + " (" + error + ")";
        if (fs::is_regular_file(fs::symlink_status(file, ec))) return readOnly(what, true);
        log.Error(what + kNotSaved);
        return nullptr;
    }
    if (std::string protectedFile = WriteProtected(file); !protectedFile.empty()) {
        return readOnly(protectedFile, true);
    }

    std::vector<StoreRow>& rows = contents.prefs;
    Attempt first = TryOpen(file, rows);
    if (first.file) return std::move(first.file);
    if (first.readOnly) {
        rows.clear();
        return readOnly(name + " " + first.why, true);
    }
    if (!first.fileIsBad) {
        log.Error("Cannot open " + name + " (" + first.why + ")" + kNotSaved);
        return nullptr;
    }
    rows.clear();
    fs::path aside;
    if (std::string error; !MoveAside(file, aside, error)) {
        log.Error(name + " " + first.why + " and cannot be moved aside (" + error + ")" +
                  kNotSaved);
        return nullptr;
    }
    Attempt fresh = TryOpen(file, rows);
    if (!fresh.file) {
        log.Error(name + " " + first.why + "; moved it to " + aside.string() +
                  " but cannot create a fresh one (" + fresh.why + ")" + kNotSaved);
        return nullptr;
    }
    if (storesalvage::CountRows(first.salvaged) == 0) {
        log.Error(name + " " + first.why + "; moved it to " + aside.string() +
                  " and started with empty preferences");
        return std::move(fresh.file);
    }
    const std::string kept = std::to_string(storesalvage::CountRows(first.salvaged));
    if (storesalvage::WriteTables(fresh.file->db_, first.salvaged) != SQLITE_OK) {
        // Its rows are still here to play on with, in memory.
        log.Error(name + " " + first.why + "; moved it to " + aside.string() +
                  " but cannot write its " + kept + " readable rows to a fresh one (" +
                  sqlite3_errmsg(fresh.file->db_) + ")" + kNotSaved);
        for (const storesalvage::Table& table : first.salvaged) {
            if (table.name == kPrefs) {
                rows = storesalvage::GameRows(table);
            } else {
                contents.tables[table.name] = storesalvage::GameRows(table);
            }
        }
        return nullptr;
    }
    for (const storesalvage::Table& table : first.salvaged) {
        if (table.name == kPrefs) rows = storesalvage::GameRows(table);
    }
    log.Error(name + " " + first.why + "; moved it to " + aside.string() + " and kept its " + kept +
              " readable rows in a fresh file");
    return std::move(fresh.file);
}

StoreFile::~StoreFile() {
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, clear_, put_}) {
        sqlite3_finalize(statement);
    }
    for (const TableStatements& table : tables_) {
        sqlite3_finalize(table.put);
        sqlite3_finalize(table.remove);
    }
    sqlite3_close_v2(db_);
}

bool StoreFile::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&clear_, "DELETE FROM prefs"},
        {&put_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
         " ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool StoreFile::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return ok;
}

// IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
bool StoreFile::Begin() {
    return Step(begin_);
}

bool StoreFile::Clear() {
    return Step(clear_);
}

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
    return BindAndStep(put_, key, &value);
}

bool StoreFile::BindAndStep(sqlite3_stmt* statement, std::string_view key,
                            const StoreValue* value) {
    // STATIC: the texts outlive the step, and the bindings are cleared right after it. An
    // empty view may have no data, which SQLite would take for NULL.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    if (const int* number = value ? std::get_if<int>(value) : nullptr) {
        sqlite3_bind_int(statement, 2, *number);
    } else if (value) {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const bool ok = Step(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool StoreFile::Finish() {
    return Step(commit_);
}

void StoreFile::Abandon() {
    if (sqlite3_get_autocommit(db_)) return;
    const std::string reason = lastError_;
    Step(rollback_);
    lastError_ = reason;
}

}  // namespace engine
