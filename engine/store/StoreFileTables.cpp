// StoreFile's service tables: opened beside prefs, written in the same transaction.
#include <sqlite3.h>

#include <iterator>
#include <string>
#include <utility>

#include "engine/store/StoreFile.h"
#include "engine/store/StoreSql.h"

namespace engine {

namespace {

constexpr int kMaxAsideNumber = 10000;

bool TableExists(sqlite3* db, const std::string& name) {
    bool exists = false;
    const std::string sql = "SELECT 1 FROM pragma_table_list WHERE schema = 'main' AND name = '" +
                            name + "' COLLATE NOCASE";
    storesql::Query(db, sql.c_str(), [&](sqlite3_stmt*) { exists = true; });
    return exists;
}

}  // namespace

std::string StoreFile::FreeAsideName(std::string_view name) {
    for (int number = 1; number <= kMaxAsideNumber; ++number) {
        std::string candidate = std::string(name) + "_bad_" + std::to_string(number);
        if (!TableExists(db_, candidate)) return candidate;
    }
    return {};
}

int StoreFile::OpenTable(std::string_view name, std::vector<StoreRow>& rows,
                         std::string& movedAside) {
    const std::string table(name);
    auto refused = [&] {
        lastError_ = sqlite3_errmsg(db_);
        return -1;
    };
    int shape = -1;
    if (storesql::Query(db_, storesql::ShapeQuery(table).c_str(), [&](sqlite3_stmt* statement) {
            shape = sqlite3_column_int(statement, 0);
        }) != SQLITE_OK) {
        return refused();
    }
    // The rest of the file is sound (it passed its check at open), so only this table goes
    // aside, kept in the file for whoever wants to look at it.
    if (shape == 0) {
        const std::string aside = FreeAsideName(table);
        if (aside.empty()) {
            lastError_ = "every name up to " + table + "_bad_" + std::to_string(kMaxAsideNumber) +
                         " is taken";
            return -1;
        }
        const std::string rename = "ALTER TABLE " + table + " RENAME TO " + aside;
        if (storesql::Exec(db_, rename.c_str()) != SQLITE_OK) return refused();
        movedAside = aside;
        shape = -1;
    }
    if (shape == -1 && storesql::Exec(db_, storesql::CreateTable(table).c_str()) != SQLITE_OK) {
        return refused();
    }
    TableStatements statements;
    if (!PrepareTable(table, statements)) {
        sqlite3_finalize(statements.put);
        sqlite3_finalize(statements.remove);
        return -1;
    }
    std::vector<StoreRow> loaded;
    if (storesql::LoadRows(db_, table, loaded) != SQLITE_OK) {
        sqlite3_finalize(statements.put);
        sqlite3_finalize(statements.remove);
        return refused();
    }
    rows.insert(rows.end(), std::make_move_iterator(loaded.begin()),
                std::make_move_iterator(loaded.end()));
    tables_.push_back(statements);
    return static_cast<int>(tables_.size()) - 1;
}

bool StoreFile::PrepareTable(std::string_view name, TableStatements& statements) {
    const std::string table(name);
    const std::string put = "INSERT INTO " + table +
                            "(key, value) VALUES(?1, ?2)"
                            " ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    const std::string remove = "DELETE FROM " + table + " WHERE key = ?1";
    for (const auto& [statement, sql] :
         {std::pair{&statements.put, &put}, std::pair{&statements.remove, &remove}}) {
        if (sqlite3_prepare_v3(db_, sql->c_str(), -1, SQLITE_PREPARE_PERSISTENT, statement,
                               nullptr) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool StoreFile::PutIn(int table, std::string_view key, const StoreValue& value) {
    return BindAndStep(tables_.at(static_cast<std::size_t>(table)).put, key, &value);
}

bool StoreFile::DeleteIn(int table, std::string_view key) {
    return BindAndStep(tables_.at(static_cast<std::size_t>(table)).remove, key, nullptr);
}

}  // namespace engine
