/*
 * Drives level databases through whole runs of the engine on a store file in a temporary folder.
 * Loading screen 0 puts a tagged root with one child per level into the scene, and the tests
 * compare what the databases hold in memory with what the store holds. A restart opens the same
 * file again, so a test can change `levels` in between and see how stored flags meet new content.
 * Further tests bring the root a second time to see which copy stays.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Keys.h"
#include "data/LevelDatabase.h"
#include "data/LevelRecord.h"
#include "data/SingleDatabases.h"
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
using testing_support::StoredRows;

namespace fs = std::filesystem;
using engine::GameObject;

std::vector<std::string> Titles(int count) {
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back("FILM " + std::to_string(i));
    return titles;
}

// `solved` may be shorter than the title list: Level_1_ below gives three flags for 14 titles, and
// set-up fills the rest with false.
LevelRecord Record(std::string name, int titles, std::vector<bool> solved, int startHints) {
    LevelRecord record;
    record.name = std::move(name);
    record.titles = Titles(titles);
    record.solved = std::move(solved);
    record.startHints = startHints;
    return record;
}

// The database object as the content loader builds it: detached, so nothing wakes until it
// joins the scene.
std::unique_ptr<GameObject> MakeDatabases(const std::vector<LevelRecord>& levels) {
    auto root = std::make_unique<GameObject>("Databases");
    root->SetTag("GameController");
    root->AddComponent<SingleDatabases>();
    for (const LevelRecord& level : levels) {
        // make_shared copies the record, so a later change to `levels` reaches databases built
        // afterwards and leaves those already in the scene alone.
        root->CreateChild(level.name)
            .Attach(std::make_unique<LevelDatabase>(std::make_shared<const LevelRecord>(level)));
    }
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
    // Ends the engine while `levels` is still alive. Members are destroyed in reverse order, and
    // `levels`, which the screen 0 callback reads through `this`, is declared after `engine`.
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
    // The reset has to come before Start, whose assignment builds the new engine before it lets
    // the old one go; two engines would then have the same store folder open.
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

    // Declaration order matters: `folder` takes its path from `temp`, and `engine` is built on
    // `folder`, `log` and `platform`, so these come first and are destroyed after it.
    testing_support::TempFolder temp{"stillframe-levels"};
    fs::path folder = temp.Path();
    engine::Log log;
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    std::vector<LevelRecord> levels = {
        Record("Level_1_", 14, {false, false, true}, 7),
        Record("Level_2_", 3, {false}, 99),
    };
};

// Every copy of the template, the one each visit of the main menu places, reads the record
// the level reader made rather than a copy of it, and starts from its authored flags.
TEST_F(LevelDatabaseTest, CopiesOfTheTemplateShareTheLevelsRecord) {
    const auto shared = std::make_shared<const LevelRecord>(levels[0]);
    GameObject original("Level_1_");
    original.Attach(std::make_unique<LevelDatabase>(shared));
    // Changes the original before it is cloned; had the clone taken over this state, flag 0 would
    // read true below.
    original.GetComponent<LevelDatabase>()->SetSolved(0, true);

    const std::unique_ptr<GameObject> copy = original.CloneTree();
    const auto* database = copy->GetComponent<LevelDatabase>();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(&database->Record(), shared.get());
    EXPECT_EQ(database->Titles().size(), 14u);
    // Still three flags for 14 titles, because the clone never joined a scene and padding to the
    // title count is part of set-up.
    EXPECT_EQ(database->Solved(), (std::vector<bool>{false, false, true}));

    // Without a record, as a layout could place one, a database reads the defaults.
    LevelDatabase unread;
    EXPECT_EQ(unread.Titles(), std::vector<std::string>(1));
    EXPECT_EQ(unread.LatinAlphabet(), BuiltInLatinAlphabet());
}

TEST_F(LevelDatabaseTest, AFirstRunStoresTheAuthoredFlagsAndTheFirstLevelsBalance) {
    ASSERT_TRUE(engine->LoadScreenNow(0));

    std::vector<bool> expected(14, false);
    expected[2] = true;
    EXPECT_EQ(Database("Level_1_").Solved(), expected);
    EXPECT_EQ(Database("Level_2_").Solved(), std::vector<bool>(3, false));
    // StoredRows reads the file itself, so the changes must be committed first.
    ASSERT_TRUE(Store().Commit());

    // The map is the whole content of the file, so an extra row fails as well as a missing one.
    // These five rows plus the 14 and 3 flags added below make 22.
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
    EXPECT_EQ(StoredRows(folder / engine::StoreFile::kFileName), rows);  // no "levelWord" either
}

TEST_F(LevelDatabaseTest, ANewVersionsTitleCountKeepsFlagsByIndex) {
    // Starting from solved titles 2, 5 and 13 of 14: with 16 titles all three stay and two
    // unsolved ones are added, with 12 index 13 is dropped, and with 14 nothing changes.
    const struct {
        int titles;
        std::vector<int> solved;
    } cases[] = {{16, {2, 5, 13}}, {12, {2, 5}}, {14, {2, 5, 13}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.titles);
        // Every case begins with no stored data. The engine goes first, because it commits at
        // shutdown and would otherwise still be using the folder being removed. The level returns
        // to 14 titles since the previous case left its own count behind.
        engine.reset();
        fs::remove_all(folder);
        levels[0].titles = Titles(14);
        levels[0].startHints = 7;
        Start();
        ASSERT_TRUE(engine->LoadScreenNow(0));
        // Solved during the run, as the answer check does it.
        LevelDatabase& database = Database("Level_1_");
        database.SetSolved(5, true);
        database.SetSolved(13, true);
        StoredBoolArray::Set(Keys::SolvedFlags("Level_1_"), database.Solved());
        // 1 differs from both start values, 7 and 50, so the later check shows that a new
        // version's start hints do not replace a stored balance.
        Store().SetInt(Keys::kHintBalance, 1);

        levels[0].titles = Titles(each.titles);
        levels[0].startHints = 50;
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

    // Either kind of existing value is replaced: 0 and "x" both read as the integer 1 after the
    // next load.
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
    levels[0].titles = Titles(16);
    // Two trips to the empty screen and back, so screen 0 brings its root twice more while the
    // first one is still there.
    for (int screen : {1, 0, 1, 0}) {
        engine->LoadScreen(screen);
        engine->RunFrame();
    }

    // Comparing pointers shows that the root left is the original and not a later copy.
    EXPECT_EQ(Scene().FindAllWithTag("GameController"), std::vector<GameObject*>{first});
    engine->RunFrame();  // the copy is freed at the end of the frame after its load
    EXPECT_EQ(Scene().Roots().size(), 1u);
    EXPECT_TRUE(Database("Level_1_").Solved()[4]);
    EXPECT_EQ(Database("Level_1_").Titles().size(), 14u);
    EXPECT_EQ(StoredFlags("Level_1_").size(), 14u);
}

TEST_F(LevelDatabaseTest, AResetLeavesOneFreshCopySetUpAgainstTheEmptyStore) {
    // The second way loads within the call, in the same frame as the destruction, so the new root
    // must not take the dying one for the copy that stays and remove itself.
    for (bool loadAtEndOfFrame : {true, false}) {
        SCOPED_TRACE(loadAtEndOfFrame ? "load at the end of the frame" : "load at once");
        ASSERT_TRUE(engine->LoadScreenNow(0));
        engine->RunFrame();
        Database("Level_1_").SetSolved(4, true);
        StoredBoolArray::Set(Keys::SolvedFlags("Level_1_"), Database("Level_1_").Solved());
        Store().SetInt(Keys::kHintBalance, 0);
        levels[1].startHints = 99;  // only the first level's balance counts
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
