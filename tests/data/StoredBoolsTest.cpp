/*
 * Checks how single booleans and arrays of booleans are laid out as rows of the key-value store,
 * and what reading them gives when rows are missing, stale or of another type. StoredBool and
 * StoredBoolArray are called without a store, so they depend on the engine the fixture keeps
 * alive; the tests reach the same store through Store() to plant or inspect raw values. Layout
 * tests commit first and then read the SQLite file through a connection of their own, which sees
 * only what was committed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Keys.h"
#include "data/StoredBool.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

using testing_support::ColumnText;

namespace fs = std::filesystem;

// The committed rows in the order they were first inserted, as "key=type:value".
std::vector<std::string> RowsOnDisk(const fs::path& file) {
    // Failures are reported with EXPECT because the fatal ASSERT macros need a function that
    // returns void. A bad open or query therefore fails the test here and the comparison in the
    // caller still runs.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // typeof keeps the integer 1 apart from the text "1", which would print alike. An empty array
    // stored under "Empty" comes back as "PlayerPrefsArray:Bool:L:Empty=integer:0".
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs ORDER BY rowid",
                                 -1, &statement, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows.push_back(ColumnText(statement, 0) + "=" + ColumnText(statement, 1) + ":" +
                       ColumnText(statement, 2));
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A fresh engine on a real store file in a fresh temporary folder.
class StoredBoolsTest : public ::testing::Test {
protected:
    StoredBoolsTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        engine = std::make_unique<engine::Engine>(platform,
                                                  engine::KeyValueStore::Open(folder, log), log);
    }
    ~StoredBoolsTest() override { engine.reset(); }

    engine::KeyValueStore& Store() { return engine->Store(); }
    fs::path File() const { return folder / engine::StoreFile::kFileName; }

    // The declaration order matters: folder is taken from temp, and the engine is built on folder,
    // log and platform. Members are destroyed in reverse, so the engine goes before everything it
    // uses.
    testing_support::TempFolder temp{"stillframe-bools"};
    fs::path folder = temp.Path();
    engine::Log log;
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
};

// Only 1 reads as true whatever the default. A stored 2 acts like an absent row and gives the
// default back, and so does a text, while other numbers read false even when the default is true:
// 7 with default true is false, 2 with default true is true.
TEST_F(StoredBoolsTest, AReadTellsAbsentFromFalse) {
    const std::string key = "Probe";
    const struct {
        const char* stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"absent", true, true}, {"absent", false, false}, {"0", true, false},
        {"1", false, true},     {"2", true, true},        {"2", false, false},
        {"7", true, false},     {"-1", true, false},      {"text", true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.stored) + ", default " +
                     (each.defaultValue ? "true" : "false"));
        // Each case starts from an empty store; otherwise "absent" would find the row of an
        // earlier case.
        Store().DeleteAll();
        const std::string stored = each.stored;
        if (stored == "text") {
            Store().SetString(Keys::Bool(key), "1");
        } else if (stored != "absent") {
            Store().SetInt(Keys::Bool(key), std::stoi(stored));
        }
        EXPECT_EQ(StoredBool::Get(key, each.defaultValue), each.expected);
    }
    Store().DeleteAll();
    EXPECT_FALSE(StoredBool::Get(key));
}

TEST_F(StoredBoolsTest, AnArrayIsItsLengthThenOneIntegerPerElement) {
    const std::string key = Keys::SolvedFlags("Level_1_");
    std::vector<bool> flags(13, false);
    flags[3] = flags[12] = true;
    StoredBoolArray::Set(key, flags);
    StoredBool::Set("Probe", true);
    ASSERT_TRUE(Store().Commit());

    // The keys are spelled out instead of built with Keys, so a change of key format, which would
    // orphan flags already saved, fails here. The comparison includes order: the length row,
    // elements 0 to 12, then the later "Probe".
    std::vector<std::string> expected = {
        "PlayerPrefsArray:Bool:L:completedWordsLevel_1_=integer:13"};
    for (int i = 0; i < 13; ++i) {
        expected.push_back("NewPlayerPrefs:bool:PlayerPrefsArray:Bool:completedWordsLevel_1_" +
                           std::to_string(i) + "=integer:" + (i == 3 || i == 12 ? "1" : "0"));
    }
    expected.push_back("NewPlayerPrefs:bool:Probe=integer:1");
    EXPECT_EQ(RowsOnDisk(File()), expected);

    // A later run reads the same flags back from the file.
    engine.reset();
    // The old engine is reset first because an assignment builds its right side before it destroys
    // the old value; two stores would otherwise be open on the same file at once.
    engine =
        std::make_unique<engine::Engine>(platform, engine::KeyValueStore::Open(folder, log), log);
    EXPECT_EQ(StoredBoolArray::Get(key), flags);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StoredBoolsTest, AShorterWriteLeavesOldElementsThatReadsNeverReach) {
    const std::string key = Keys::SolvedFlags("Level_2_");
    StoredBoolArray::Set(key, std::vector<bool>(20, true));
    const std::vector<bool> shorter = {false, true, false, true, false, true, false, true,
                                       false, true, false, true, false, true, false};
    StoredBoolArray::Set(key, shorter);

    EXPECT_EQ(StoredBoolArray::Get(key), shorter);
    for (int i = 15; i < 20; ++i) {
        SCOPED_TRACE(i);
        // The default of -1 would show a deleted row, so 1 proves that the old element is still
        // there.
        EXPECT_EQ(Store().GetInt(Keys::Bool(Keys::BoolArrayElement(key, i)), -1), 1);
    }

    // Growing again covers the stale keys it reaches; the ones beyond stay unread.
    std::vector<bool> longer = shorter;
    // Elements 15 to 17 still hold 1 from the first write. They read false only if the longer
    // write stores its elements too and not just the new length; 18 and 19 keep their old 1.
    longer.resize(18, false);
    StoredBoolArray::Set(key, longer);
    EXPECT_EQ(StoredBoolArray::Get(key), longer);
}

TEST_F(StoredBoolsTest, ReadsStopAtTheStoredLength) {
    const std::string key = "Flags";
    const std::string lengthKey = Keys::BoolArrayLength(key);
    const struct {
        const char* name;
        void (*store)(engine::KeyValueStore&, const std::string&);
        std::vector<bool> expected;
    } cases[] = {
        {"no length, elements present", [](engine::KeyValueStore&, const std::string&) {}, {}},
        {"length 0", [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, 0); }, {}},
        {"negative length",
         [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, -3); },
         {}},
        {"length as a text",
         [](engine::KeyValueStore& s, const std::string& k) { s.SetString(k, "3"); },
         {}},
        {"length 4: a missing element and a 7 read false, element 4 is never reached",
         [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, 4); },
         {true, false, false, false}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Store().DeleteAll();
        // Elements 0, 2 and 4 hold 1, 7 and 1, while 1 and 3 have no row. With length 4 that reads
        // true, false, false, false; with an unusable length nothing is read, though element 0 is
        // set.
        Store().SetInt(Keys::Bool(Keys::BoolArrayElement(key, 0)), 1);
        Store().SetInt(Keys::Bool(Keys::BoolArrayElement(key, 2)), 7);
        Store().SetInt(Keys::Bool(Keys::BoolArrayElement(key, 4)), 1);
        each.store(Store(), lengthKey);
        EXPECT_EQ(StoredBoolArray::Get(key), each.expected);
    }
}

// The length row is written even for no elements, so an array saved as empty leaves a trace in the
// file.
TEST_F(StoredBoolsTest, AnEmptyArrayWritesOnlyItsLength) {
    StoredBoolArray::Set("Empty", {});
    ASSERT_TRUE(Store().Commit());
    EXPECT_EQ(RowsOnDisk(File()),
              std::vector<std::string>{"PlayerPrefsArray:Bool:L:Empty=integer:0"});
    EXPECT_TRUE(StoredBoolArray::Get("Empty").empty());
}

}  // namespace
}  // namespace stillframe
