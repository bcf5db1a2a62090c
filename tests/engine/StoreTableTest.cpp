/*
 * Drives the named tables of a KeyValueStore against a real SQLite file in a temporary folder, and
 * an in-memory store beside it. Tests write through a StoreTable, which shares the store's Commit,
 * then read the file with a second SQLite connection, so what is on disk is judged apart from what
 * the store reports. Most of them drop the store and open it again to see what a restart finds.
 * The fixture's log is cleared at each opening, so error counts cover the latest store alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a file behind the store's back, as a player with sqlite3 would; the rows, each
// as "key=type:value" (or the first column alone), are returned.
std::vector<std::string> Sql(const fs::path& file, const std::string& sql) {
    // Statements that give no rows, such as CREATE or DROP, run in the first step and return an
    // empty list, so one helper both reads and alters the file.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // The statement stays null when it does not compile; the expectation above has then failed,
    // and the loop is skipped.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // SQLite gives null for an SQL NULL, and its text lasts only until the next step, so
            // it is copied into the row at once.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row += column == 1 ? "=" : column == 2 ? ":" : "";
            row += text ? text : "";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The table name is pasted into the SQL, so it has to be a plain identifier. Sorting by key lets
// tests compare whole lists.
std::vector<std::string> Rows(const fs::path& file, const std::string& table) {
    return Sql(file, "SELECT key, typeof(value), value FROM " + table + " ORDER BY key");
}

class StoreTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        log_.SetEcho(false);
        log_.SetCapture(true);
    }

    fs::path File() const { return folder_ / "prefs.sqlite"; }
    std::unique_ptr<KeyValueStore> Open() {
        // Errors of an earlier store must not count against the one about to open.
        log_.Clear();
        return KeyValueStore::Open(folder_, log_);
    }

    testing_support::TempFolder temp{"stillframe-tables"};
    // Taken from `temp`, so it has to be declared after it.
    fs::path folder_ = temp.Path();
    Log log_;
};

TEST_F(StoreTableTest, RowsKeepTheirTypesAndDeletesSurviveARestart) {
    auto store = Open();
    StoreTable& orders = store->Table("purchase_orders");
    EXPECT_TRUE(orders.IsPersistent());
    // Asking again gives the same object, so a reference taken once sees every later change.
    EXPECT_EQ(&store->Table("purchase_orders"), &orders);
    orders.SetString("1", "brenvoy_hints_100");
    orders.SetInt("2", 7);
    // Set and deleted within one transaction: no row "3" may reach the file.
    orders.SetString("3", "gone before any commit");
    orders.Delete("3");
    store->SetInt("hintsPlayer", 5);
    ASSERT_TRUE(store->Commit());
    // This row is already on disk, so the delete has to remove it there, while "2" changes from
    // integer to text under the same key.
    orders.Delete("1");
    orders.SetString("2", "now a text");
    ASSERT_TRUE(store->Commit());
    store.reset();

    // SQLite keeps the CREATE text as it was given, so any change to the table's declaration shows
    // here.
    EXPECT_EQ(Sql(File(), "SELECT sql FROM sqlite_schema WHERE name = 'purchase_orders'"),
              std::vector<std::string>{
                  "CREATE TABLE purchase_orders(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT"});
    EXPECT_EQ(Rows(File(), "purchase_orders"), std::vector<std::string>{"2=text:now a text"});
    EXPECT_EQ(Rows(File(), "prefs"), std::vector<std::string>{"hintsPlayer=integer:5"});

    store = Open();
    EXPECT_TRUE(log_.Errors().empty());
    StoreTable& again = store->Table("purchase_orders");
    EXPECT_EQ(again.Keys(), std::vector<std::string>{"2"});
    EXPECT_EQ(again.GetString("2"), "now a text");
    // A text row does not read as a number: the caller's default comes back.
    EXPECT_EQ(again.GetInt("2", -1), -1);
    EXPECT_FALSE(again.HasKey("1"));
}

// A service's record and the game's write for it land in one transaction or not at all.
TEST_F(StoreTableTest, TablesCommitInThePrefsTransaction) {
    auto store = Open();
    StoreTable& orders = store->Table("purchase_orders");
    orders.SetString("1", "brenvoy_hints_250");
    ASSERT_TRUE(store->Commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock on a second connection, so the store's commit cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("hintsPlayer", 253);
    orders.Delete("1");
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Both halves are still as they were: the order is there and the balance is not.
    EXPECT_EQ(Rows(File(), "purchase_orders"),
              std::vector<std::string>{"1=text:brenvoy_hints_250"});
    EXPECT_TRUE(Rows(File(), "prefs").empty());

    // No value is set again: the failed commit kept both changes pending, and the retry writes
    // them together.
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(Rows(File(), "purchase_orders").empty());
    EXPECT_EQ(Rows(File(), "prefs"), std::vector<std::string>{"hintsPlayer=integer:253"});

    // A change to a table alone is a pending change too.
    orders.SetInt("2", 1);
    EXPECT_TRUE(store->HasPendingChanges());
}

// The reset erases progress, not what the store still owes the player.
TEST_F(StoreTableTest, DeleteAllLeavesTablesAlone) {
    auto store = Open();
    store->Table("purchase_orders").SetString("1", "brenvoy_hints_500");
    store->SetInt("hintsPlayer", 9);
    ASSERT_TRUE(store->Commit());
    store->DeleteAll();
    ASSERT_TRUE(store->Commit());
    store.reset();

    // Read from a fresh store, so both the erasure and the surviving order come from the file.
    store = Open();
    EXPECT_FALSE(store->HasKey("hintsPlayer"));
    EXPECT_EQ(store->Table("purchase_orders").GetString("1"), "brenvoy_hints_500");
}

TEST_F(StoreTableTest, NamesOutsideThePatternStayInMemory) {
    // "prefs" and "sqlite_master" do fit the letters of the pattern, yet are refused with the same
    // line.
    const char* const names[] = {
        "",        "Purchases",           "prefs",          "sqlite_master", "remote-config",
        "orders2", "x; DROP TABLE prefs", "purchase orders"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto store = Open();
        StoreTable& table = store->Table(name);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_NE(log_.Errors()[0].find("[a-z_]+"), std::string::npos) << log_.Errors()[0];
        EXPECT_FALSE(table.IsPersistent());
        table.SetInt("k", 1);
        EXPECT_EQ(table.GetInt("k"), 1);
        store->SetInt("prefs still work", 1);
        EXPECT_TRUE(store->Commit());
        store.reset();
        // The refused table left nothing in the file, and the name that carries SQL did not run.
        EXPECT_EQ(Sql(File(), "SELECT name FROM sqlite_schema WHERE type = 'table'"),
                  std::vector<std::string>{"prefs"});
    }
}

// Only a hand edit makes one; its rows are kept in the file under another name.
TEST_F(StoreTableTest, ATableOfAnotherShapeIsMovedAsideWithinTheFile) {
    // Lets the store make its file first, so that the odd table is added to a sound one.
    Open().reset();
    // The first shape lacks only STRICT; the second is STRICT but has a third column and no
    // primary key.
    const char* const shapes[] = {
        "CREATE TABLE remote_config(key TEXT PRIMARY KEY NOT NULL, value ANY)",
        "CREATE TABLE remote_config(key TEXT, value ANY, extra ANY) STRICT",
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(shapes[attempt]);
        Sql(File(), shapes[attempt]);
        Sql(File(), "INSERT INTO remote_config(key, value) VALUES('answer', 'old')");
        auto store = Open();
        StoreTable& table = store->Table("remote_config");
        // The table moved aside in the first round stays in the file, so the second round has to
        // take the next number, remote_config_bad_2.
        const std::string aside = "remote_config_bad_" + std::to_string(attempt + 1);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_NE(log_.Errors()[0].find(aside), std::string::npos) << log_.Errors()[0];
        EXPECT_TRUE(table.IsPersistent());
        EXPECT_FALSE(table.HasKey("answer"));
        table.SetString("answer", "new");
        ASSERT_TRUE(store->Commit());
        store.reset();
        EXPECT_EQ(Sql(File(), "SELECT key, value FROM " + aside),
                  std::vector<std::string>{"answer=old"});
        EXPECT_EQ(Rows(File(), "remote_config"), std::vector<std::string>{"answer=text:new"});
        // Frees the name for the next shape's CREATE TABLE.
        Sql(File(), "DROP TABLE remote_config");
    }
}

TEST_F(StoreTableTest, AnInMemoryStoreKeepsTablesInMemory) {
    auto store = KeyValueStore::InMemory(log_);
    StoreTable& table = store->Table("purchase_orders");
    EXPECT_FALSE(table.IsPersistent());
    table.SetString("1", "brenvoy_hints_100");
    // Pending changes are tracked as for a file, and Commit clears them though nothing is written.
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(table.GetString("1"), "brenvoy_hints_100");
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace engine
