/*
 * Starts the real program headless on an empty data folder and checks the rows it leaves in the
 * SQLite store. The test writes a two-frame script, runs the binary through the shell and waits
 * for it to exit. Only then does ReadStore open the database, read-only, and turn the prefs table
 * into a map by key, in which the expectations look up each value's type and text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

struct StoredValue {
    std::string type;
    std::string text;
};

std::map<std::string, StoredValue> ReadStore(const fs::path& file) {
    std::map<std::string, StoredValue> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it has to be closed on
        // this path too.
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* statement = nullptr;
    // If the query cannot be prepared, statement stays null, the loop is skipped and the map comes
    // back empty, so the first ASSERT_TRUE on a key reports it.
    sqlite3_prepare_v2(db, "select key, typeof(value), value from prefs", -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        auto column = [&](int i) {
            // The text pointer is null for an SQL NULL, and a std::string must not be built from a
            // null pointer.
            const unsigned char* text = sqlite3_column_text(statement, i);
            return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        };
        values[column(0)] = {column(1), column(2)};
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

// A new player's first start on the shipped content: every level database sets itself up in
// the store before the first frame is over.
TEST(FirstRunStoreTest, AFreshStartStoresTheBalanceAndEveryLevelsFlags) {
    const fs::path folder = fs::temp_directory_path() / "stillframe-first-run";
    // The folder's name is fixed, and a failed ASSERT returns before the cleanup at the end, so a
    // store from an earlier run may still lie here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "start.txt";
    std::ofstream(script) << "frames 2\nquit\n";
    const std::string command = std::string(STILLFRAME_APP_BINARY) + " --headless --script " +
                                script.string() + " --data-dir " + (folder / "data").string() +
                                " > " + (folder / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const auto stored = ReadStore(folder / "data" / "prefs.sqlite");
    ASSERT_TRUE(stored.count("hintsPlayer"));
    EXPECT_EQ(stored.at("hintsPlayer").type, "integer");
    EXPECT_EQ(stored.at("hintsPlayer").text, "10");  // Level_1_'s startHints
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "Level_" + std::to_string(level) + "_";
        SCOPED_TRACE(name);
        const std::string length = "PlayerPrefsArray:Bool:L:completedWords" + name;
        ASSERT_TRUE(stored.count(length));
        EXPECT_EQ(stored.at(length).text, "15");
        for (int i = 0; i < 15; ++i) {
            // For level 1 the keys end in completedWordsLevel_1_0 up to completedWordsLevel_1_14.
            const std::string element = "NewPlayerPrefs:bool:PlayerPrefsArray:Bool:completedWords" +
                                        name + std::to_string(i);
            ASSERT_TRUE(stored.count(element)) << element;
            EXPECT_EQ(stored.at(element).type, "integer");
            EXPECT_EQ(stored.at(element).text, "0");
        }
        ASSERT_TRUE(stored.count("firstTimeToPlay" + name));
        EXPECT_EQ(stored.at("firstTimeToPlay" + name).text, "1");
    }
    fs::remove_all(folder);
}

}  // namespace
