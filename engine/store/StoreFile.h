#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// What one key holds: an int32 or a text.
using StoreValue = std::variant<int, std::string>;

struct StoreRow {
    std::string key;
    StoreValue value;
};

// What a store file holds that the game can read: its prefs and its service tables by name.
struct StoreContents {
    std::vector<StoreRow> prefs;
    std::map<std::string, std::vector<StoreRow>, std::less<>> tables;
};

// The SQLite side of KeyValueStore: one prefs.sqlite, checked and loaded at open, written
// only in whole transactions. Knows nothing of pending changes; KeyValueStore drives it.
class StoreFile {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens or creates <folder>/prefs.sqlite and fills contents.prefs with every row the game
    // can read (the service tables are read by OpenTable). A bad file is moved aside and
    // replaced by a fresh one, which keeps every row of it that still reads when the file was
    // a database with damage inside. Returns null when nothing can be written there (a folder
    // or file the game may not write, a companion that is not the game's own), with one error
    // line; contents then holds what could be read, the service tables' too, and the file is
    // left exactly as it was, so a game run in memory starts from it.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& folder, Log& log,
                                           StoreContents& contents);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // A service's own table beside prefs, of the same shape, named [a-z_]+ by code. Creates
    // it when absent and appends its rows. One of another shape (only a hand edit makes one)
    // is renamed to the first free <name>_bad_N, named in movedAside, and a fresh one made.
    // Returns its number for PutIn and DeleteIn, or -1 with the reason in LastError().
    int OpenTable(std::string_view name, std::vector<StoreRow>& rows, std::string& movedAside);

    // One transaction: Begin, then any Clear, Put, PutIn and DeleteIn calls, then Finish. Each
    // returns false when SQLite refused, with the reason in LastError(); call Abandon after
    // any failure.
    bool Begin();
    bool Clear();
    bool Put(std::string_view key, const StoreValue& value);
    bool PutIn(int table, std::string_view key, const StoreValue& value);
    bool DeleteIn(int table, std::string_view key);
    bool Finish();
    void Abandon();
    const std::string& LastError() const { return lastError_; }

private:
    struct Attempt;
    struct TableStatements {
        sqlite3_stmt* put = nullptr;
        sqlite3_stmt* remove = nullptr;
    };

    explicit StoreFile(sqlite3* db) : db_(db) {}
    static Attempt TryOpen(const std::filesystem::path& file, std::vector<StoreRow>& rows);
    bool Prepare();
    bool Step(sqlite3_stmt* statement);
    bool BindAndStep(sqlite3_stmt* statement, std::string_view key, const StoreValue* value);
    bool PrepareTable(std::string_view name, TableStatements& statements);
    std::string FreeAsideName(std::string_view name);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    std::vector<TableStatements> tables_;
    std::string lastError_;
};

}  // namespace engine
