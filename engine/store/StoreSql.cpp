#include "engine/store/StoreSql.h"

#include <cstdint>
#include <limits>

namespace engine::storesql {

void ConfigureOnce() {
    // Each connection's lookaside slots and the page cache's first twenty pages are laid out
    // (every page of them touched) at the first open, about 100 KB of the start's heap; without
    // them each allocation goes to malloc, a few hundred at start.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
}

int Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string CreateTable(std::string_view table) {
    return "CREATE TABLE " + std::string(table) +
           "(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";
}

// STRICT matters: without it ANY turns the text "12" into an integer.
std::string ShapeQuery(std::string_view table) {
    const std::string name(table);
    return "SELECT type = 'table' AND ncol = 2 AND strict AND"
           " (SELECT count(*) FROM pragma_table_info('" +
           name +
           "') WHERE"
           "   (cid = 0 AND name = 'key' COLLATE NOCASE AND type = 'TEXT' COLLATE NOCASE AND pk = "
           "1)"
           "   OR (cid = 1 AND name = 'value' COLLATE NOCASE AND type = 'ANY' COLLATE NOCASE"
           "       AND pk = 0)) = 2"
           " FROM pragma_table_list WHERE schema = 'main' AND name = '" +
           name + "' COLLATE NOCASE";
}

// A REAL, a BLOB, a NULL or an integer beyond int32 can only come from editing the file by
// hand; such a key is left out, so it reads as absent, and it stays in the file untouched until
// the game writes that key or clears all.
int LoadRows(sqlite3* db, std::string_view table, std::vector<StoreRow>& rows) {
    const std::string sql = "SELECT key, value FROM " + std::string(table);
    return Query(db, sql.c_str(), [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return;
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: {
                const std::int64_t value = sqlite3_column_int64(statement, 1);
                if (value < std::numeric_limits<int>::min() ||
                    value > std::numeric_limits<int>::max()) {
                    return;
                }
                rows.push_back({ColumnText(statement, 0), static_cast<int>(value)});
                return;
            }
            case SQLITE_TEXT:
                rows.push_back({ColumnText(statement, 0), ColumnText(statement, 1)});
                return;
            default:
                return;
        }
    });
}

}  // namespace engine::storesql
