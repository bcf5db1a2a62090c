#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreFile.h"

// The few SQL steps that the store's file runs on the prefs table and on service tables alike.
// Table names reach these only from code, checked against [a-z_]+, so they are written into
// the SQL as they are.
namespace engine::storesql {

// Runs one statement to its end, handing each row to onRow. Returns SQLITE_OK or the error.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Before the process's first open: SQLite's buffers made ahead suit a large database, where the
// store has a few pages. Later calls do nothing.
void ConfigureOnce();

int Exec(sqlite3* db, const char* sql);
std::string ColumnText(sqlite3_stmt* statement, int column);

// CREATE TABLE <table>(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT
std::string CreateTable(std::string_view table);
// One row: 1 when the table has exactly the shape above, 0 when it has another; no row when
// there is no such table.
std::string ShapeQuery(std::string_view table);
// Appends the rows the game can read (see StoreFile.cpp's notes on hand-edited values).
int LoadRows(sqlite3* db, std::string_view table, std::vector<StoreRow>& rows);

}  // namespace engine::storesql
