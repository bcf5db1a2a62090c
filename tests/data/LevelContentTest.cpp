/*
 * Loads content packs through ContentLoader and LevelContent and follows the levels from the
 * "Databases" template to its copies in a scene. LoadContent() fills the engine's assets; placing
 * a copy of the template, or loading a screen whose layout has an active one, makes a child with a
 * LevelDatabase for each level; asking that database for its pictures then makes the sprites.
 * Because each stage makes things the one before did not have, the order of the checks within a
 * test matters. The tests for unreadable pictures and for faulty template copies skip
 * LoadContent() and compare lists of faults instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "data/LevelRecord.h"
#include "data/SingleDatabases.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

const fs::path kFixtures = STILLFRAME_TEST_FIXTURES;
const fs::path kBasic = kFixtures / "levels-basic";

std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.Children())
        names.push_back(child->Name());
    return names;
}

// The reference points into the level's component, so it holds only as long as the placed copy
// does.
const LevelRecord& RecordOf(const GameObject& databases, const std::string& level) {
    const GameObject* child = databases.FindChild(level);
    EXPECT_NE(child, nullptr) << level;
    // Static, as a reference to it is returned. A missing level gives this default record, so the
    // caller's comparisons fail one by one instead of the test crashing on null.
    static const LevelRecord kNone;
    if (!child || !child->GetComponent<LevelDatabase>()) return kNone;
    return child->GetComponent<LevelDatabase>()->Record();
}

std::vector<std::string> SpriteNames(const std::vector<LevelRecord::Picture>& pictures) {
    std::vector<std::string> names;
    for (const auto& picture : pictures)
        names.push_back(picture ? picture->name : "<none>");
    return names;
}

// A fresh headless engine per test, its log captured; content from a fixture pack or from
// files written into a fresh temporary folder named "content".
class LevelContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetEcho(false);
        log.SetCapture(true);
        ASSERT_FALSE(base.empty());
        folder = base / "content";
    }

    // Writes the files, with one sound level and its pictures unless the files bring their own.
    void Write(std::map<std::string, std::string> files) {
        // try_emplace adds an entry only when its key is absent, so a test's own levels.json is
        // kept. The map is taken by value, so the caller's stays as it was.
        files.try_emplace("levels.json", R"({"levels": [{"name": "Level_1_",
            "nameOfLevel": ["1", "1", "1", "1", "1", "1", "1", "1", "1"],
            "languagesName": ["En", "Ru", "De", "Fr", "It", "Es", "Pt", "Nl", "Tr"],
            "previewLevel": ["pictures/level01/preview.png"], "words_List": ["JAWS"],
            "language1": ["ЧЕЛЮСТИ"], "image": ["pictures/level01/01.png"]}]})");
        // Screen 0 is layouts/a.json, which is why the tests write their layout there and call
        // LoadScreenNow(0).
        files.try_emplace("screens.json",
                          R"({"screens": [{"index": 0, "layout": "layouts/a.json"}]})");
        for (const auto& [path, text] : files) {
            // Paths may name folders that do not exist yet, such as layouts/, and an ofstream
            // makes none.
            fs::create_directories((folder / path).parent_path());
            std::ofstream(folder / path, std::ios::binary) << text;
        }
        // Comes after the files and skips existing ones, so a picture written by a test is not
        // replaced by the fixture's.
        fs::copy(kBasic / "pictures", folder / "pictures",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    }

    // Loads as the game does at start: the folder, then the levels.
    void LoadContent(const fs::path& pack) {
        // The folder goes first, as LevelContent has to see whether templates/ already brought a
        // template named "Databases".
        engine::ContentLoader content(engine, pack);
        content.Load();
        LevelContent levels(engine, pack);
        levels.Load();
        // Kept in the fixture because both loaders end with this call; what they loaded stays in
        // the engine.
        loadedLevels = levels.LevelCount();
        loadedTitles = levels.TitleCount();
    }

    engine::Log log;
    engine::HeadlessPlatform platform;
    // Declared after log and platform, which it is built from: members are created in this order
    // and destroyed in reverse.
    engine::Engine engine{platform, engine::KeyValueStore::InMemory(log), log};
    testing_support::TempFolder temp{"stillframe-levels"};
    fs::path base = temp.Path(), folder;
    size_t loadedLevels = 0, loadedTitles = 0;
};

TEST_F(LevelContentTest, BasicPackBuildsTheDatabasesTemplateInFileOrder) {
    LoadContent(kBasic);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(loadedLevels, 2u);
    EXPECT_EQ(loadedTitles, 5u);

    const GameObject* databases = engine.GetAssets().FindTemplate("Databases");
    ASSERT_NE(databases, nullptr);
    EXPECT_EQ(databases->Tag(), "GameController");
    EXPECT_NE(databases->GetComponent<SingleDatabases>(), nullptr);
    // The template holds the records; the copy placed in a scene makes the level databases.
    EXPECT_EQ(ChildNames(*databases), std::vector<std::string>{});
    const GameObject& placed = engine.GetScene().Instantiate(*databases);
    EXPECT_EQ(ChildNames(placed), (std::vector<std::string>{"Level_1_", "Level_2_"}));

    // The record holds the given keys as written, pictures as their paths; absent keys keep
    // the record's defaults, and the built-in alphabets and alike language names are one copy
    // for every level.
    const LevelRecord& first = RecordOf(placed, "Level_1_");
    EXPECT_EQ(first.name, "Level_1_");
    EXPECT_EQ(first.titles,
              (std::vector<std::string>{"TITANIC", "THE GODFATHER/PART II", "SCHINDLER`S/LIST"}));
    EXPECT_EQ(first.russianTitles[1], "КРЁСТНЫЙ ОТЕЦ/ЧАСТЬ II");
    EXPECT_EQ(first.picturePaths,
              (std::vector<std::string>{"pictures/level01/01.png", "pictures/level01/02.png",
                                        "pictures/level01/03.png"}));
    // Index 8 is the last of the nine languages, so a list cut short would show here.
    EXPECT_EQ(first.shownNames[8], "SEVİYE 1");
    EXPECT_EQ(first.startHints, 10);
    EXPECT_EQ(first.rewardHints, LevelRecord().rewardHints);
    EXPECT_EQ(first.solved, LevelRecord().solved);
    EXPECT_EQ(*first.latinAlphabet, BuiltInLatinAlphabet());

    const LevelRecord& second = RecordOf(placed, "Level_2_");
    EXPECT_EQ(second.previewPaths, std::vector<std::string>{"pictures/level02/preview.png"});
    // Without the "*" used above, this compares the pointers: equal letters in two separate lists
    // would fail.
    EXPECT_EQ(second.latinAlphabet, first.latinAlphabet);
    EXPECT_EQ(second.cyrillicAlphabet, first.cyrillicAlphabet);
    EXPECT_EQ(second.languageNames, first.languageNames);
    EXPECT_EQ(second.solved, (std::vector<bool>{true, false}));
    EXPECT_EQ(second.titlesToUnlock, 2);
    EXPECT_EQ(second.rewardHints, 2);
    EXPECT_EQ(second.revealLetterCost, 3);
    EXPECT_EQ(second.solveTitleCost, 5);
}

// A layout may show a level's preview by its path; a title's picture is the puzzle's to show,
// and a path no level gives is no sprite.
TEST_F(LevelContentTest, ALayoutShowsALevelsPreviewByItsPath) {
    // Three images that differ only in their path: a preview given by Level_1_, the picture of one
    // of its titles, and a path that no level gives. The second file exists, and is still unknown
    // to the layout as a sprite.
    Write({{"layouts/a.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Preview", "components": [
            {"type": "UiImage", "sprite": "pictures/level01/preview.png"}]},
        {"name": "Title", "components": [
            {"type": "UiImage", "sprite": "pictures/level01/01.png"}]},
        {"name": "Other", "components": [
            {"type": "UiImage", "sprite": "pictures/level09/preview.png"}]}]}]})"}});
    LoadContent(folder);
    // An unknown sprite does not stop the screen from loading, so this holds although two lines
    // are logged.
    ASSERT_TRUE(engine.LoadScreenNow(0));
    EXPECT_EQ(
        log.Errors(),
        (std::vector<std::string>{
            R"(content/layouts/a.json: object "Canvas/Title", UiImage: unknown sprite "pictures/level01/01.png")",
            R"(content/layouts/a.json: object "Canvas/Other", UiImage: unknown sprite "pictures/level09/preview.png")"}));
    const GameObject* preview = engine.GetScene().Find("Canvas/Preview");
    ASSERT_NE(preview, nullptr);
    const auto& sprite = preview->GetComponent<engine::UiImage>()->sprite;
    ASSERT_NE(sprite, nullptr);
    // Compares pointers: the layout, the assets and the level share one sprite object.
    EXPECT_EQ(sprite, engine.GetAssets().FindSprite("pictures/level01/preview.png"));
    // The level select's tile shows the same sprite.
    const GameObject& databases =
        engine.GetScene().Instantiate(*engine.GetAssets().FindTemplate("Databases"));
    EXPECT_EQ(databases.FindChild("Level_1_")->GetComponent<LevelDatabase>()->Previews()[0],
              sprite);
}

TEST_F(LevelContentTest, PicturesAreWholeSpritesNamedByPathAtTheirTrueSize) {
    LoadContent(kBasic);
    const engine::Assets& assets = engine.GetAssets();
    // Nothing of a picture is made at start: its sprite when a screen first asks for it, the
    // file's size when something first needs it.
    EXPECT_EQ(assets.FindSprite("pictures/level01/01.png"), nullptr);
    EXPECT_EQ(assets.FindSprite("pictures/level02/preview.png"), nullptr);
    // Placing the copy makes the level databases, and their Pictures() and Previews() calls below
    // make the sprites. The two checks for null therefore have to stay above this line.
    const GameObject& databases = engine.GetScene().Instantiate(*assets.FindTemplate("Databases"));
    const auto& first = *databases.FindChild("Level_1_")->GetComponent<LevelDatabase>();
    const auto& second = *databases.FindChild("Level_2_")->GetComponent<LevelDatabase>();
    EXPECT_EQ(SpriteNames(first.Pictures()),
              (std::vector<std::string>{"pictures/level01/01.png", "pictures/level01/02.png",
                                        "pictures/level01/03.png"}));
    EXPECT_EQ(SpriteNames(second.Previews()),
              std::vector<std::string>{"pictures/level02/preview.png"});
    const struct {
        const char* path;
        LevelRecord::Picture made;
        float width, height;
    } pictures[] = {{"pictures/level01/01.png", first.Pictures()[0], 8, 5},
                    {"pictures/level01/02.png", first.Pictures()[1], 5, 8},
                    {"pictures/level02/preview.png", second.Previews()[0], 6, 4}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const auto sprite = assets.FindSprite(picture.path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite, picture.made);
        ASSERT_NE(sprite->texture, nullptr);
        // Has to come before Area(), which needs the size and so has the file read.
        EXPECT_FALSE(sprite->texture->HasSize());
        EXPECT_EQ(sprite->Area(), (engine::Rect{0, 0, picture.width, picture.height}));
        EXPECT_EQ(sprite->texture->Width(), static_cast<int>(picture.width));
    }
}

TEST_F(LevelContentTest, PictureHeadersThatCannotBeReadAreFaults) {
    // Pictures::Now, because by default Load() would leave the files unread and tell none of these
    // faults.
    LevelContent levels(engine, kFixtures / "levels-pictures", LevelContent::Pictures::Now);
    levels.Load();
    const std::string where = R"(levels-pictures/levels.json: level "Level_1_", image )";
    // Entry 1 has no line. The faults follow in list order, from entry 2 to 7, so one bad file
    // does not stop the reading of the next.
    EXPECT_EQ(levels.Errors().Lines(),
              (std::vector<std::string>{
                  where + R"(2: "pictures/wide.png" cannot be read as a picture)",
                  where + R"(3: "pictures/flat.png" cannot be read as a picture)",
                  where + R"(4: "pictures/truncated.png" cannot be read as a picture)",
                  where + R"(5: "pictures/signature.png" cannot be read as a picture)",
                  where + R"(6: "pictures/damaged.png" cannot be read as a picture)",
                  where + R"(7: "pictures/text.png" cannot be read as a picture)",
              }));
    const auto good = engine.GetAssets().FindSprite("pictures/good.png");
    ASSERT_NE(good, nullptr);
    // rect is read directly, without a call to Area(), as the size is already known after this
    // kind of load.
    EXPECT_EQ(good->rect, (engine::Rect{0, 0, 12, 9}));
    EXPECT_EQ(engine.GetAssets().FindSprite("pictures/wide.png"), nullptr);
}

TEST_F(LevelContentTest, MenuLayoutPlacesOnePersistentDatabasesWithTheLevels) {
    // The menu's copy of "Databases" carries the advertising start-up, a game behaviour.
    RegisterBehaviours();
    LoadContent(kBasic);
    ASSERT_TRUE(engine.LoadScreenNow(0));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    // Found under the plain name: a copy made by a layout gets no "(Clone)", unlike one from
    // Instantiate().
    GameObject* databases = engine.GetScene().Find("Databases");
    ASSERT_NE(databases, nullptr);
    EXPECT_TRUE(databases->IsPersistent());
    EXPECT_EQ(ChildNames(*databases), (std::vector<std::string>{"Level_1_", "Level_2_"}));

    // The databases woke with the authored values, pictures as the loaded sprites.
    const auto* second =
        engine.GetScene().Find("Databases/Level_2_")->GetComponent<LevelDatabase>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Titles(), (std::vector<std::string>{"JAWS", "ALIEN"}));
    EXPECT_EQ(second->Solved(), (std::vector<bool>{true, false}));
    ASSERT_EQ(second->Pictures().size(), 2u);
    EXPECT_EQ(second->Pictures()[1], engine.GetAssets().FindSprite("pictures/level02/02.png"));

    // It outlives the next screen, and a second visit of the menu leaves it the only one.
    ASSERT_TRUE(engine.LoadScreenNow(1));
    // The same pointer, so the object itself was kept and not made again under its old name.
    EXPECT_EQ(engine.GetScene().Find("Databases"), databases);
    ASSERT_TRUE(engine.LoadScreenNow(0));
    int copies = 0;
    // Find() gives one object and would not show a second, so the roots are counted. A destroyed
    // copy that is still listed does not count.
    for (const auto& root : engine.GetScene().Roots())
        copies += root->Name() == "Databases" && !root->IsDestroyed();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(engine.GetScene().Find("Databases"), databases);
}

TEST_F(LevelContentTest, TemplateCopyTakesTheObjectsOwnKeysOnTop) {
    // The object renames, retags, moves and hides its copy, and brings a component and a child of
    // its own, so each of these keys is tried against what the template gives.
    Write({{"layouts/a.json", R"({"objects": [{"name": "Canvas", "children": [
        {"template": "Databases", "name": "Quiz", "tag": "Extra", "position": [1, 2],
         "active": false, "components": [{"type": "UiText", "text": "hi"}],
         "children": [{"name": "Footer"}]}]}]})"}});
    LoadContent(folder);
    ASSERT_TRUE(engine.LoadScreenNow(0));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});

    const GameObject* copy = engine.GetScene().Find("Canvas/Quiz");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Tag(), "Extra");
    EXPECT_EQ(copy->transform.localPosition, (engine::Vec3{1, 2, 0}));
    EXPECT_FALSE(copy->ActiveSelf());
    // The object's own components are added to those of the template and do not replace them.
    EXPECT_NE(copy->GetComponent<SingleDatabases>(), nullptr);
    ASSERT_NE(copy->GetComponent<engine::UiText>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::UiText>()->text, "hi");
    // Hidden, it has not woken, so it has made no level databases yet.
    EXPECT_EQ(ChildNames(*copy), std::vector<std::string>{"Footer"});

    // The template itself is untouched.
    const GameObject* original = engine.GetAssets().FindTemplate("Databases");
    // An override written through to the template would change later copies too.
    EXPECT_EQ(original->Name(), "Databases");
    EXPECT_EQ(original->Tag(), "GameController");
    EXPECT_EQ(ChildNames(*original), std::vector<std::string>{});
}

TEST_F(LevelContentTest, TemplateCopyFaultsNameFileAndObject) {
    // An object without a name of its own is told by the name of its template, as "Databse" is;
    // one with no usable name is told by its position, as "object 2". In the last case the bad
    // entry in templates/t.json does not stop the levels from being checked, so both lines are
    // expected.
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> expected;
    } cases[] = {
        {"unknown template, at a root and below one",
         {{"layouts/a.json", R"({"objects": [{"template": "Databse", "persistent": true},
             {"name": "Canvas", "children": [{"template": "Board", "name": "Top"}]}]})"}},
         {R"(content/layouts/a.json: object "Databse": unknown template "Databse")",
          R"(content/layouts/a.json: object "Canvas/Top": unknown template "Board")"}},
        {"a template that is not a text, and a copy with an unusable name",
         {{"layouts/a.json", R"({"objects": [{"template": 3},
             {"template": "Databases", "name": "A/B"}]})"}},
         {R"(content/layouts/a.json: object 1: "template" should be a text, not a whole number)",
          R"(content/layouts/a.json: object 2: "name" should not contain "/")"}},
        {"templates cannot copy templates, nor take the levels' name",
         {{"layouts/a.json", R"({"objects": [{"template": "Databases"}]})"},
          {"templates/t.json",
           R"({"templates": [{"template": "Databases"}, {"name": "Databases"}]})"}},
         {R"(content/templates/t.json: object 1: "template" only works in a screen layout)",
          R"(content/levels.json: a template named "Databases" is already loaded from )"
          R"(templates/; the levels take its place)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Write() only adds and overwrites files, so without this a file of one case would be read
        // in the next.
        fs::remove_all(folder);
        Write(c.files);
        // ValidateContentFolder hands over the engine and the error list to use, so the levels'
        // faults land in the same list as the folder's. The fixture's own engine takes no part
        // here.
        const auto loadLevels = [&](engine::Engine& validating, engine::ContentErrors& errors) {
            LevelContent(validating, folder, errors).Load();
        };
        EXPECT_EQ(engine::ValidateContentFolder(folder, loadLevels).faults, c.expected);
    }
}

}  // namespace
}  // namespace stillframe
