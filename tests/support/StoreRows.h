#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// A column of the current row as text; "" for NULL.
inline std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : "";
}

// The committed prefs rows, key -> "type:value", exactly as the file holds them.
inline std::map<std::string, std::string> StoredRows(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &statement,
                                 nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows[ColumnText(statement, 0)] = ColumnText(statement, 1) + ":" + ColumnText(statement, 2);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace testing_support
