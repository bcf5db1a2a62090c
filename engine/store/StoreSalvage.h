#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/StoreFile.h"

// Reading a store file whatever shape its pages are in: a damaged file's rows before it goes
// aside, and a file the game may not write, read once for a game played in memory.
namespace engine::storesalvage {

struct FreeValue {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Value = std::unique_ptr<sqlite3_value, FreeValue>;

// One table of the store's shape (prefs, or a service's) as the file still gives it: every
// row that reads, exactly as stored, and of a key that shows twice the later row.
struct Table {
    std::string name;
    std::map<std::string, Value, std::less<>> rows;
};

// Every table of the store's shape, read in rowid order without its index (NOT INDEXED), so
// an index that disagrees with its table hides nothing; a page that does not read is stepped
// over, and the rows after it are still read.
std::vector<Table> ReadTables(sqlite3* db);

// Writes the tables into a fresh file, making those it lacks, in one transaction. SQLITE_OK
// or the error, with nothing written.
int WriteTables(sqlite3* db, const std::vector<Table>& tables);

std::size_t CountRows(const std::vector<Table>& tables);

// What the game can read of a table's rows (the rules of storesql::LoadRows).
std::vector<StoreRow> GameRows(const Table& table);

}  // namespace engine::storesalvage
