#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct StoredValue {
    std::string type;  // typeof(value): "integer", "text", ...
    std::string text;
    bool operator==(const StoredValue&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StoredValue& value) {
    return out << value.type << " " << value.text;
}

using TableRows = std::map<std::string, StoredValue>;
using StoreRows = std::map<std::string, TableRows>;  // by table name

// Every row of every table in the file, whoever wrote it: the prefs and the service tables.
StoreRows ReadAllTables(const fs::path& file) {
    StoreRows tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return tables;
    }
    auto query = [&](const std::string& sql, auto onRow) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << file << ": " << sql << ": " << sqlite3_errmsg(db);
        }
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            onRow([&](int i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
            });
        }
        sqlite3_finalize(statement);
    };
    std::vector<std::string> names;
    query("select name from sqlite_schema where type = 'table'",
          [&](auto column) { names.push_back(column(0)); });
    for (const std::string& name : names) {
        query("select key, typeof(value), value from \"" + name + "\"", [&](auto column) {
            tables[name][column(0)] = {column(1), column(2)};
        });
    }
    sqlite3_close(db);
    return tables;
}

// A level's solved flags as the store holds them: the stored length, then one flag a title.
std::vector<bool> SolvedFlags(const TableRows& prefs, const std::string& level) {
    std::vector<bool> flags;
    const auto length = prefs.find("PlayerPrefsArray:Bool:L:completedWords" + level);
    if (length == prefs.end()) return flags;
    for (int i = 0; i < std::stoi(length->second.text); ++i) {
        const auto flag = prefs.find("NewPlayerPrefs:bool:PlayerPrefsArray:Bool:completedWords" +
                                     level + std::to_string(i));
        flags.push_back(flag != prefs.end() && flag->second == StoredValue{"integer", "1"});
    }
    return flags;
}

int CountSolved(const std::vector<bool>& flags) {
    int solved = 0;
    for (bool flag : flags)
        solved += flag ? 1 : 0;
    return solved;
}

// One screen's dump, looked up by object path.
class Screen {
public:
    explicit Screen(const fs::path& file) {
        std::ifstream in(file);
        if (!in) {
            ADD_FAILURE() << "no dump at " << file;
            return;
        }
        json dump = json::parse(in);
        for (json& object : dump["objects"]) {
            const std::string path = object["path"].get<std::string>();
            objects_[path] = std::move(object);
        }
    }

    bool Shown(const std::string& path) const {
        const auto object = objects_.find(path);
        if (object == objects_.end()) ADD_FAILURE() << "no object " << path;
        return object != objects_.end() && object->second.at("active").get<bool>();
    }

    // What a shown object's text says; "(hidden)" or "(no text)" otherwise, so a mismatch reads
    // clearly in the failure.
    std::string Text(const std::string& path) const {
        if (!Shown(path)) return "(hidden)";
        for (const json& component : objects_.at(path).at("components")) {
            if (component.contains("text")) return component["text"].get<std::string>();
        }
        return "(no text)";
    }

    // Whether a shown object's audio is muted, read off whichever component carries `mute`.
    bool Muted(const std::string& path) const {
        if (!Shown(path)) return false;
        for (const json& component : objects_.at(path).at("components")) {
            if (component.contains("mute")) return component["mute"].get<bool>();
        }
        ADD_FAILURE() << path << " has no audio";
        return false;
    }

private:
    std::map<std::string, json> objects_;
};

// A player of version 1.0 (tests/fixtures/store-previous, made as its make-store.txt says)
// starts this version: the main menu, the level select, level 1's pictures. The game is driven
// through the binary only, as the player would, so the test holds whatever the code is called.
class PreviousStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = std::make_unique<testing_support::TempFolder>("stillframe-previous-store");
        const fs::path& folder = temp_->Path();
        const fs::path fixture =
            fs::path(STILLFRAME_TEST_FIXTURES) / "store-previous" / "prefs.sqlite";
        // The fixture is read from a copy too: opening a WAL file leaves companions beside it.
        fs::create_directories(folder / "data");
        fs::copy_file(fixture, folder / "previous.sqlite");
        fs::copy_file(fixture, folder / "data" / "prefs.sqlite");
        previous_ = ReadAllTables(folder / "previous.sqlite");

        const fs::path script = folder / "return.txt";
        auto dump = [&](const char* name) { return "dump " + (folder / name).string() + "\n"; };
        std::ofstream(script) << "wait 2\n"
                              << dump("menu.json") << "tapobj MainMenu/Canvas/PlayButton\n"
                              << "wait 1.5\n"
                              << dump("levels.json")
                              << "tapobj LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_\n"
                              << "wait 1.5\n"
                              << dump("pictures.json") << "quit\n";
        exitCode_ = testing_support::RunApp(
            "--headless --script " + script.string() + " --data-dir " + (folder / "data").string(),
            output_);
        after_ = ReadAllTables(folder / "data" / "prefs.sqlite");
    }

    static void TearDownTestSuite() { temp_.reset(); }

    void SetUp() override { ASSERT_EQ(exitCode_, 0) << output_; }

    static fs::path Dump(const std::string& name) { return temp_->Path() / name; }

    // The player paid for this pack on a screen without a shop, so the order was still waiting
    // when version 1.0 quit; the main menu credits it on the first start.
    static constexpr const char* kPendingOrder = "1";
    static constexpr int kPendingHints = 250;

    static inline std::unique_ptr<testing_support::TempFolder> temp_;
    static inline StoreRows previous_;
    static inline StoreRows after_;
    static inline int exitCode_ = -1;
    static inline std::string output_;
};

TEST_F(PreviousStoreTest, EveryRowIsKeptAndTheWaitingOrderIsCreditedOnce) {
    ASSERT_EQ(previous_["purchase_orders"][kPendingOrder],
              (StoredValue{"text", "brenvoy_hints_250"}));
    ASSERT_EQ(previous_["prefs"]["hintsPlayer"].type, "integer");
    ASSERT_FALSE(previous_["remote_config"].empty());

    // The credit is the only change a start makes to this store: the order goes, the balance
    // grows by its pack, and every other row of every table stays as the player left it.
    StoreRows expected = previous_;
    expected["purchase_orders"].erase(kPendingOrder);
    expected["prefs"]["hintsPlayer"].text =
        std::to_string(std::stoi(previous_["prefs"]["hintsPlayer"].text) + kPendingHints);

    for (const auto& [table, rows] : expected) {
        for (const auto& [key, value] : rows) {
            SCOPED_TRACE(table + " / " + key);
            const auto row = after_[table].find(key);
            ASSERT_NE(row, after_[table].end()) << "the row is gone";
            EXPECT_EQ(row->second, value);
        }
    }
    EXPECT_FALSE(after_["purchase_orders"].count(kPendingOrder)) << "the order is still owed";

    // Nor does a start add rows: a key spelled anew would leave the player's progress behind.
    for (const auto& [table, rows] : after_) {
        std::vector<std::string> added;
        for (const auto& [key, value] : rows) {
            if (!expected[table].count(key)) added.push_back(key);
        }
        if (!added.empty()) {
            ADD_FAILURE() << table << " gained " << added.size() << " rows, such as \""
                          << added.front() << "\"";
        }
    }
}

TEST_F(PreviousStoreTest, TheScreensShowWhatThePlayerLeft) {
    const TableRows& left = previous_["prefs"];
    const std::vector<bool> level1 = SolvedFlags(left, "Level_1_");
    const std::vector<bool> level2 = SolvedFlags(left, "Level_2_");
    // The fixture's player: 11 of level 1's 15 titles, level 2 completed, 26 in all.
    ASSERT_EQ(level1.size(), 15u);
    ASSERT_EQ(CountSolved(level1), 11);
    ASSERT_EQ(CountSolved(level2), 15);
    int solved = 0;
    int titles = 0;
    for (int level = 1; level <= 10; ++level) {
        const std::vector<bool> flags = SolvedFlags(left, "Level_" + std::to_string(level) + "_");
        solved += CountSolved(flags);
        titles += static_cast<int>(flags.size());
    }
    const std::string balance = after_["prefs"]["hintsPlayer"].text;
    EXPECT_EQ(balance, std::to_string(std::stoi(left.at("hintsPlayer").text) + kPendingHints));

    {
        SCOPED_TRACE("main menu");
        const Screen menu(Dump("menu.json"));
        EXPECT_FALSE(menu.Shown("MainMenu/Canvas/PopupGDPR")) << "the consent is asked again";
        EXPECT_EQ(menu.Text("MainMenu/Canvas/PlayButton/Text"), "ИГРАТЬ");
        EXPECT_TRUE(menu.Muted("SoundManager"));
    }
    {
        SCOPED_TRACE("level select");
        const Screen levels(Dump("levels.json"));
        const std::string tiles = "LevelSelect/Canvas/ScrollRect/LevelsContainer/";
        EXPECT_EQ(levels.Text("LevelSelect/Canvas/TopBox/Hints"), balance);
        EXPECT_EQ(levels.Text("LevelSelect/Canvas/TopBox/TotalSolvedWords"),
                  std::to_string(solved) + "/" + std::to_string(titles));
        EXPECT_EQ(levels.Text(tiles + "Level_1_/NameLevel"), "УРОВЕНЬ 1");
        EXPECT_EQ(levels.Text(tiles + "Level_1_/NumberSolved"), "11/15");
        EXPECT_EQ(levels.Text(tiles + "Level_2_/NumberSolved"), "15/15");
        // Level 3 opens at 18 solved titles and level 4 at 30: 26 lies between.
        EXPECT_FALSE(levels.Shown(tiles + "Level_3_/Locked/LockedImage"));
        EXPECT_TRUE(levels.Shown(tiles + "Level_4_/Locked/LockedImage"));
    }
    {
        SCOPED_TRACE("level 1's pictures");
        const Screen pictures(Dump("pictures.json"));
        EXPECT_EQ(pictures.Text("PicsSelect/Canvas/TopBox/Hints"), balance);
        EXPECT_EQ(pictures.Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "11/15");
        EXPECT_EQ(pictures.Text("PicsSelect/Canvas/NameLevel/Title"), "УРОВЕНЬ 1");
        for (size_t i = 0; i < level1.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            EXPECT_EQ(pictures.Shown("PicsSelect/Canvas/ScrollRect/PicsContainer/" +
                                     std::to_string(i) + "/SolvedPics"),
                      level1[i]);
        }
    }
}

}  // namespace
