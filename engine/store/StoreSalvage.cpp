#include "engine/store/StoreSalvage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/StoreSql.h"

namespace engine::storesalvage {

namespace {

using storesql::ColumnText;

// Enough to step over any run of unreadable pages: each failure doubles the step.
constexpr int kMaxUnreadableSteps = 64;

bool IsStoreTableName(const std::string& name) {
    return !name.empty() && !name.starts_with("sqlite_") &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

std::vector<std::string> StoreShapedTables(sqlite3* db) {
    std::vector<std::string> names;
    storesql::Query(db,
                    "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'",
                    [&](sqlite3_stmt* statement) { names.push_back(ColumnText(statement, 0)); });
    std::erase_if(names, [&](const std::string& name) {
        if (!IsStoreTableName(name)) return true;
        int shape = -1;
        storesql::Query(db, storesql::ShapeQuery(name).c_str(),
                        [&](sqlite3_stmt* statement) { shape = sqlite3_column_int(statement, 0); });
        return shape != 1;
    });
    return names;
}

void ReadRows(sqlite3* db, Table& table) {
    const std::string sql = "SELECT rowid, key, value FROM " + table.name +
                            " NOT INDEXED WHERE rowid > ?1 ORDER BY rowid";
    sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 step = 1;
    for (int failures = 0; failures < kMaxUnreadableSteps; ++failures) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return;
        sqlite3_bind_int64(statement, 1, after);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            after = sqlite3_column_int64(statement, 0);
            if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) continue;
            table.rows.insert_or_assign(
                ColumnText(statement, 1),
                Value(sqlite3_value_dup(sqlite3_column_value(statement, 2))));
        }
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE) return;
        if (after > std::numeric_limits<sqlite3_int64>::max() - step) return;
        after += step;
        step = step > std::numeric_limits<sqlite3_int64>::max() / 2 ? step : step * 2;
    }
}

}  // namespace

std::vector<Table> ReadTables(sqlite3* db) {
    std::vector<Table> tables;
    for (std::string& name : StoreShapedTables(db)) {
        Table table{std::move(name), {}};
        ReadRows(db, table);
        tables.push_back(std::move(table));
    }
    return tables;
}

int WriteTables(sqlite3* db, const std::vector<Table>& tables) {
    int rc = storesql::Exec(db, "BEGIN IMMEDIATE");
    for (const Table& table : tables) {
        if (rc != SQLITE_OK) break;
        bool exists = false;
        rc = storesql::Query(db, storesql::ShapeQuery(table.name).c_str(),
                             [&](sqlite3_stmt*) { exists = true; });
        if (rc == SQLITE_OK && !exists) {
            rc = storesql::Exec(db, storesql::CreateTable(table.name).c_str());
        }
        if (rc != SQLITE_OK) break;
        const std::string sql = "INSERT INTO " + table.name +
                                "(key, value) VALUES(?1, ?2)"
                                " ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        for (auto row = table.rows.begin(); rc == SQLITE_OK && row != table.rows.end(); ++row) {
            sqlite3_bind_text64(statement, 1, row->first.data(), row->first.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            sqlite3_bind_value(statement, 2, row->second.get());
            rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    if (rc == SQLITE_OK) rc = storesql::Exec(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) storesql::Exec(db, "ROLLBACK");
    return rc;
}

std::size_t CountRows(const std::vector<Table>& tables) {
    std::size_t count = 0;
    for (const Table& table : tables)
        count += table.rows.size();
    return count;
}

std::vector<StoreRow> GameRows(const Table& table) {
    std::vector<StoreRow> rows;
    rows.reserve(table.rows.size());
    for (const auto& [key, value] : table.rows) {
        switch (sqlite3_value_type(value.get())) {
            case SQLITE_INTEGER: {
                const std::int64_t number = sqlite3_value_int64(value.get());
                if (number >= std::numeric_limits<int>::min() &&
                    number <= std::numeric_limits<int>::max()) {
                    rows.push_back({key, static_cast<int>(number)});
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value.get()));
                const int bytes = sqlite3_value_bytes(value.get());
                rows.push_back({key, text ? std::string(text, static_cast<std::size_t>(bytes))
                                          : std::string()});
                break;
            }
            default:
                break;
        }
    }
    return rows;
}

}  // namespace engine::storesalvage
