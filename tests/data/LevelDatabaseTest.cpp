#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/Keys.h"
#include "data/LevelDatabase.h"
#include "data/SingleDatabases.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using nlohmann::json;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : "";
}

// key -> "type:value", exactly as the committed file holds it.
std::map<std::string, std::string> OnDisk(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows[ColumnText(statement, 0)] = ColumnText(statement, 1) + ":" + ColumnText(statement, 2);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

json Titles(int count) {
    json titles = json::array();
    for (int i = 0; i < count; ++i)
        titles.push_back("FILM " + std::to_string(i));
    return titles;
}

struct Level {
    std::string name;
    json fields;
};

// The database object as the content loader builds it: detached, so nothing wakes until it
// joins the scene.
std::unique_ptr<GameObject> MakeDatabases(const std::vector<Level>& levels) {
    auto root = std::make_unique<GameObject>("Databases");
    root->SetTag("GameController");
    root->AddComponent<SingleDatabases>();
    for (const Level& level : levels)
        root->CreateChild(level.name).AddComponent<LevelDatabase>().SetFields(level.fields);
    return root;
}

// A run of the game on a real store file; Restart ends the run and starts the next one on the
// same file. Screen 0 brings the database object built from `levels` as it is at load time.
class LevelDatabaseTest : public ::testing::Test {
protected:
    LevelDatabaseTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        Start();
    }
    ~LevelDatabaseTest() override { engine.reset(); }

    void Start() {
        engine = std::make_unique<engine::Engine>(platform,
                                                  engine::KeyValueStore::Open(folder, log), log);
        engine->RegisterScreen(0, [this](int) {
            engine->GetScene().AddRoot(MakeDatabases(levels));
            return true;
        });
        engine->RegisterScreen(1, [](int) { return true; });
    }
    void Restart() {
        engine.reset();  // commits at shutdown
        Start();
    }

    engine::KeyValueStore& Store() { return engine->Store(); }
    engine::Scene& Scene() { return engine->GetScene(); }
    LevelDatabase& Database(std::string_view level) {
        GameObject* object = Scene().Find("Databases/" + std::string(level));
        EXPECT_NE(object, nullptr) << level;
        return *object->GetComponent<LevelDatabase>();
    }
    std::vector<bool> StoredFlags(std::string_view level) {
        return StoredBoolArray::Get(Keys::SolvedFlags(level));
    }

    testing_support::TempFolder temp{"stillframe-levels"};
    fs::path folder = temp.Path();
    engine::Log log;
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    std::vector<Level> levels = {
        {"Level_1_",
         {{"words_List", Titles(14)}, {"solvedWords", {false, false, true}}, {"startHints", 7}}},
        {"Level_2_", {{"words_List", Titles(3)}, {"startHints", 99}}},
    };
};

TEST_F(LevelDatabaseTest, AuthoredFieldsReplaceTheDefaults) {
    auto texture = std::shared_ptr<engine::Texture>();
    engine->GetAssets().AddSprite(
        std::make_shared<const engine::Sprite>(engine::Sprite{"still_0", texture, {}}));
    engine->GetAssets().AddSprite(
        std::make_shared<const engine::Sprite>(engine::Sprite{"preview", texture, {}}));
    TextTable changed = MakeTextTable();
    changed[0][0] = "CHANGED";
    levels = {{"Level_1_",
               {{"howManyQuizSolvedNeedToUnlock", 12},
                {"startHints", 3},
                {"rewardHints", 2},
                {"hintAddOneLetter", 5},
                {"hintSolvePics", 9},
                {"nameOfLevel", {"FIRST", "ПЕРВЫЙ"}},
                {"words_List", {"JAWS", "UP"}},
                {"language1", {"ЧЕЛЮСТИ", "ВВЕРХ"}},
                {"languagesName", {"0"}},
                {"engAlphabet", {"A", "B"}},
                {"rusAlphabet", {"А"}},
                {"image", {"still_0", "missing"}},
                {"previewLevel", {"preview"}},
                {"solvedWords", {false, true}},
                {"TextTranslation", changed}}},
              // Wrong types are the content check's to report; here they keep the defaults.
              {"Level_2_",
               {{"rewardHints", "3"},
                {"startHints", 1.5},
                {"hintSolvePics", 5000000000LL},
                {"words_List", "JAWS"},
                {"nameOfLevel", {"SECOND", 2}},
                {"solvedWords", {true, "yes"}}}}};
    ASSERT_TRUE(engine->LoadScreenNow(0));

    const LevelDatabase& first = Database("Level_1_");
    EXPECT_EQ(first.TitlesToUnlock(), 12);
    EXPECT_EQ(first.StartHints(), 3);
    EXPECT_EQ(first.RewardHints(), 2);
    EXPECT_EQ(first.RevealLetterCost(), 5);
    EXPECT_EQ(first.SolveTitleCost(), 9);
    EXPECT_EQ(first.ShownNames(), (std::vector<std::string>{"FIRST", "ПЕРВЫЙ"}));
    EXPECT_EQ(first.Titles(), (std::vector<std::string>{"JAWS", "UP"}));
    EXPECT_EQ(first.RussianTitles(), (std::vector<std::string>{"ЧЕЛЮСТИ", "ВВЕРХ"}));
    EXPECT_EQ(first.LanguageNames(), std::vector<std::string>{"0"});
    EXPECT_EQ(first.LatinAlphabet(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(first.CyrillicAlphabet(), std::vector<std::string>{"А"});
    ASSERT_EQ(first.Pictures().size(), 2u);
    EXPECT_EQ(first.Pictures()[0], engine->GetAssets().FindSprite("still_0"));
    EXPECT_EQ(first.Pictures()[1], nullptr);
    ASSERT_EQ(first.Previews().size(), 1u);
    EXPECT_EQ(first.Previews()[0], engine->GetAssets().FindSprite("preview"));
    EXPECT_EQ(first.Solved(), (std::vector<bool>{false, true}));
    EXPECT_EQ(first.Texts(), MakeTextTable());

    const LevelDatabase& second = Database("Level_2_");
    EXPECT_EQ(second.RewardHints(), 1);
    EXPECT_EQ(second.StartHints(), 0);
    EXPECT_EQ(second.SolveTitleCost(), 4);
    EXPECT_EQ(second.Titles(), std::vector<std::string>(1));
    EXPECT_EQ(second.ShownNames(), (std::vector<std::string>{"SECOND", ""}));
    EXPECT_EQ(second.Solved(), std::vector<bool>{true});  // resized to its one title
    EXPECT_EQ(second.LatinAlphabet(), BuiltInLatinAlphabet());
    EXPECT_EQ(second.CyrillicAlphabet(), BuiltInCyrillicAlphabet());
    EXPECT_EQ(second.Previews().size(), 2u);
}

TEST_F(LevelDatabaseTest, AFirstRunStoresTheAuthoredFlagsAndTheFirstLevelsBalance) {
    ASSERT_TRUE(engine->LoadScreenNow(0));

    std::vector<bool> expected(14, false);
    expected[2] = true;
    EXPECT_EQ(Database("Level_1_").Solved(), expected);
    EXPECT_EQ(Database("Level_2_").Solved(), std::vector<bool>(3, false));
    ASSERT_TRUE(Store().Commit());

    std::map<std::string, std::string> rows = {
        {"hintsPlayer", "integer:7"},
        {"firstTimeToPlayLevel_1_", "integer:1"},
        {"firstTimeToPlayLevel_2_", "integer:1"},
        {"PlayerPrefsArray:Bool:L:completedWordsLevel_1_", "integer:14"},
        {"PlayerPrefsArray:Bool:L:completedWordsLevel_2_", "integer:3"},
    };
    for (int i = 0; i < 14; ++i) {
        rows["NewPlayerPrefs:bool:PlayerPrefsArray:Bool:completedWordsLevel_1_" +
             std::to_string(i)] = i == 2 ? "integer:1" : "integer:0";
    }
    for (int i = 0; i < 3; ++i)
        rows["NewPlayerPrefs:bool:PlayerPrefsArray:Bool:completedWordsLevel_2_" +
             std::to_string(i)] = "integer:0";
    EXPECT_EQ(OnDisk(folder / engine::StoreFile::kFileName), rows);  // no "levelWord" either
}

TEST_F(LevelDatabaseTest, ANewVersionsTitleCountKeepsFlagsByIndex) {
    const struct {
        int titles;
        std::vector<int> solved;
    } cases[] = {{16, {2, 5, 13}}, {12, {2, 5}}, {14, {2, 5, 13}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.titles);
        engine.reset();
        fs::remove_all(folder);
        levels[0].fields["words_List"] = Titles(14);
        levels[0].fields["startHints"] = 7;
        Start();
        ASSERT_TRUE(engine->LoadScreenNow(0));
        // Solved during the run, as the answer check does it.
        LevelDatabase& database = Database("Level_1_");
        database.SetSolved(5, true);
        database.SetSolved(13, true);
        StoredBoolArray::Set(Keys::SolvedFlags("Level_1_"), database.Solved());
        Store().SetInt(Keys::kHintBalance, 1);

        levels[0].fields["words_List"] = Titles(each.titles);
        levels[0].fields["startHints"] = 50;
        Restart();
        ASSERT_FALSE(Store().HasPendingChanges());
        ASSERT_TRUE(engine->LoadScreenNow(0));

        std::vector<bool> expected(static_cast<size_t>(each.titles), false);
        for (int index : each.solved)
            expected[static_cast<size_t>(index)] = true;
        EXPECT_EQ(Database("Level_1_").Solved(), expected);
        EXPECT_EQ(StoredFlags("Level_1_"), expected);
        EXPECT_EQ(Store().GetInt(Keys::kHintBalance), 1);
        // Level_2_ is unchanged too, so an unchanged count leaves nothing to commit.
        EXPECT_EQ(Store().HasPendingChanges(), each.titles != 14);
    }
}

TEST_F(LevelDatabaseTest, LevelWordIsSetOnlyWhereItExists) {
    ASSERT_TRUE(engine->LoadScreenNow(0));
    EXPECT_FALSE(Store().HasKey(Keys::kTitleCounter));

    const struct {
        const char* name;
        void (*seed)(engine::KeyValueStore&);
    } cases[] = {
        {"an integer", [](engine::KeyValueStore& s) { s.SetInt(Keys::kTitleCounter, 0); }},
        {"a text", [](engine::KeyValueStore& s) { s.SetString(Keys::kTitleCounter, "x"); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.seed(Store());
        Restart();
        ASSERT_FALSE(Store().HasPendingChanges());
        ASSERT_TRUE(engine->LoadScreenNow(0));
        EXPECT_EQ(Store().GetInt(Keys::kTitleCounter), 1);
        EXPECT_TRUE(Store().HasPendingChanges());
    }
}

TEST_F(LevelDatabaseTest, ALaterCopyOfTheDatabasesRemovesItselfBeforeItsSetUp) {
    ASSERT_TRUE(engine->LoadScreenNow(0));
    GameObject* first = Scene().FindWithTag("GameController");
    Database("Level_1_").SetSolved(4, true);  // solved in memory this run
    engine->RunFrame();

    // The copy brings a longer level; had its set-up run, the stored length would follow it.
    levels[0].fields["words_List"] = Titles(16);
    for (int screen : {1, 0, 1, 0}) {
        engine->LoadScreen(screen);
        engine->RunFrame();
    }

    EXPECT_EQ(Scene().FindAllWithTag("GameController"), std::vector<GameObject*>{first});
    engine->RunFrame();  // the copy is freed at the end of the frame after its load
    EXPECT_EQ(Scene().Roots().size(), 1u);
    EXPECT_TRUE(Database("Level_1_").Solved()[4]);
    EXPECT_EQ(Database("Level_1_").Titles().size(), 14u);
    EXPECT_EQ(StoredFlags("Level_1_").size(), 14u);
}

TEST_F(LevelDatabaseTest, AResetLeavesOneFreshCopySetUpAgainstTheEmptyStore) {
    for (bool loadAtEndOfFrame : {true, false}) {
        SCOPED_TRACE(loadAtEndOfFrame ? "load at the end of the frame" : "load at once");
        ASSERT_TRUE(engine->LoadScreenNow(0));
        engine->RunFrame();
        Database("Level_1_").SetSolved(4, true);
        StoredBoolArray::Set(Keys::SolvedFlags("Level_1_"), Database("Level_1_").Solved());
        Store().SetInt(Keys::kHintBalance, 0);
        levels[1].fields["startHints"] = 99;  // only the first level's balance counts
        auto old = Scene().FindWithTag("GameController")->GetHandle();

        // The main menu's reset.
        Store().DeleteAll();
        Scene().Destroy(*Scene().FindWithTag("GameController"));
        if (loadAtEndOfFrame) {
            engine->LoadScreen(0);
            engine->RunFrame();
        } else {
            ASSERT_TRUE(engine->LoadScreenNow(0));
        }

        std::vector<GameObject*> copies = Scene().FindAllWithTag("GameController");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_FALSE(old);
        std::vector<bool> authored(14, false);
        authored[2] = true;
        EXPECT_EQ(Database("Level_1_").Solved(), authored);
        EXPECT_EQ(StoredFlags("Level_1_"), authored);
        EXPECT_EQ(Store().GetInt(Keys::kHintBalance), 7);
        EXPECT_EQ(Store().GetInt(Keys::FlagsWritten("Level_2_")), 1);
        engine->RunFrame();
        EXPECT_EQ(Scene().FindAllWithTag("GameController"), copies);

        Restart();
    }
}

}  // namespace
}  // namespace stillframe
