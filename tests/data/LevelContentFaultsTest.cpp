/*
 * Feeds hand-made levels.json texts to LevelContent and checks both sides of a fault: the line
 * that is told and what the engine holds afterwards. Write() lays out a content folder from a
 * FaultCase, and each load then gets its own log, platform and engine. Tests that pass
 * Pictures::Now have the picture files read during Load(); the others use the default, where a
 * file is read when its sprite is first needed. Apart from the table in Cases(), the tests look at
 * the built levels through a placed copy of the "Databases" template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/SoundLevel.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kPictures = fs::path(STILLFRAME_TEST_FIXTURES) / "levels-basic/pictures/level01";

using testing_support::SoundLevel;

// The double braces make an object with the one key "levels", its value the list: Levels({a, b})
// gives {"levels":[a,b]}.
std::string Levels(const std::vector<json>& levels) {
    return json{{"levels", levels}}.dump();
}

// An aggregate: a case gives its values in this order and may leave out the last three, which then
// are empty. Write() uses levels, files and links; the other fields serve the checks.
struct FaultCase {
    const char* what;
    std::string levels;  // the text of levels.json; none when empty
    // Whole lines in the order they are told; an empty list means that the content must load
    // without a fault.
    std::vector<std::string> expected;
    std::map<std::string, std::string> files = {};  // more files of the content folder
    std::map<std::string, std::string> links = {};  // link -> where it points, from the link
    std::vector<std::string> notLoaded = {};        // sprites that must not exist
};

// Lines start with the folder's own name, so the test folder has to be called "content".
const std::string kFile = "content/levels.json: ";
// Has no colon at its end, since a line goes on with ": " for the level as a whole or with ",
// words_List 2: " for one entry, counted from 1.
const std::string kLevel = kFile + "level \"Level_1_\"";

// The expected order is that of the checks, not that of the keys in a case: startHints is given
// before nameOfLevel but told after it. A level goes by its position where its name is missing,
// unusable or already taken, as in "level 3: needs a "name"". An alphabet of 27 wrong entries
// gives one line, for entry 1.
std::vector<FaultCase> Cases() {
    // Exactly at the limit, so it must pass while one more letter must fail. Its 21 letters take
    // two bytes each, the two spaces and the "/" one each, which makes 45; a count in bytes would
    // refuse it.
    const std::string cyrillic24 = "КРЁСТНЫЙ ОТЕЦ/ЧАСТЬ ПЯТЬ";  // 24 characters, 45 bytes
    // Some numbers, traced: the malformed text breaks at column 23 of its second line, after two
    // spaces and the 20 characters up to and including the comma. "Level_1" + "12" and "Level_11"
    // + "2" both give "Level_112", while "Level_1" could meet "Level_10" only with a title number
    // that starts with 0.
    return {
        {"a sound level", Levels({SoundLevel()}), {}},
        {"titles too long, counted in letters, not bytes",
         Levels({SoundLevel({{"words_List", {"ALIEN", "A VERY LONG TITLE INDEED OK"}},
                             {"language1", {cyrillic24, cyrillic24 + "И"}}})}),
         {kLevel + R"(, words_List 2: "A VERY LONG TITLE INDEED OK" has 27 characters, at )"
                   R"(most 24 fit)",
          kLevel + ", language1 2: \"" + cyrillic24 + "И\" has 25 characters, at most 24 fit"}},
        {"more than one line break, and an empty title",
         Levels({SoundLevel({{"words_List", {"THE LORD/OF THE/RINGS", ""}}})}),
         {kLevel + R"(, words_List 1: "THE LORD/OF THE/RINGS" has 2 "/" line breaks, at most )"
                   R"(1 fits)",
          kLevel + ", words_List 2: the title is empty"}},
        {"titles, Russian titles and pictures of different lengths",
         Levels({SoundLevel({{"language1", {"ЧУЖОЙ"}},
                             {"image", {"pictures/a.png", "pictures/b.png", "pictures/a.png"}}})}),
         {kLevel + R"(: "words_List" has 2 titles, "language1" 1 and "image" 3; each title )"
                   R"(needs one of each, index by index)"}},
        {"missing and unreadable pictures and previews",
         Levels({SoundLevel({{"previewLevel", {"pictures/none.png"}},
                             {"image", {"pictures/gone.png", "pictures/text.png"}}})}),
         {kLevel + R"(, previewLevel 1: "pictures/none.png" is missing)",
          kLevel + R"(, image 1: "pictures/gone.png" is missing)",
          kLevel + R"(, image 2: "pictures/text.png" cannot be read as a picture)"},
         {{"pictures/text.png", "not a picture"}}},
        {"fewer than nine names and language names, and no preview",
         Levels({SoundLevel({{"nameOfLevel", {"LEVEL 1", "УРОВЕНЬ 1"}},
                             {"languagesName", {"English"}},
                             {"previewLevel", json::array()}})}),
         {kLevel + R"(: "nameOfLevel" has 2 entries; it needs 9, one per language)",
          kLevel + R"(: "languagesName" has 1 entries; it needs 9, one per language)",
          kLevel + R"(: "previewLevel" is empty; the level select screen shows its entry 1)"}},
        {"no level named Level_1_",
         Levels({SoundLevel({{"name", "Level_0_"}})}),
         {kFile + R"(no level is named "Level_1_"; the screens start from it)"}},
        {"Level_1_ not first, and a name taken twice",
         Levels({SoundLevel({{"name", "Level_2_"}}), SoundLevel(),
                 SoundLevel({{"name", "Level_2_"}})}),
         {kFile + R"(level 3: another level is already named "Level_2_")",
          kLevel + ": is level 2; it should come first"}},
        {"names whose stored flags meet; a leading zero or a trailing _ keeps them apart",
         Levels({SoundLevel(), SoundLevel({{"name", "Level_1"}}),
                 SoundLevel({{"name", "Level_10"}}), SoundLevel({{"name", "Level_11"}}),
                 SoundLevel({{"name", "Level_1_2"}})}),
         {kFile + R"(level "Level_11": its solved flags can share stored keys with level )"
                  R"("Level_1", as "Level_1" + "12" is "Level_11" + "2"; end level names with )"
                  R"("_" to keep them apart)",
          kFile + R"(level "Level_1_2": its solved flags can share stored keys with level )"
                  R"("Level_1_", as "Level_1_" + "22" is "Level_1_2" + "2"; end level names )"
                  R"(with "_" to keep them apart)"}},
        {"pictures out of the content folder are refused unread",
         Levels({SoundLevel({{"image", {"../outside.png", "/etc/hostname"}},
                             {"previewLevel", {"pictures/link.png"}}})}),
         {kLevel + R"(, previewLevel 1: "pictures/link.png" leads out of the content folder; )"
                   R"(files must be inside it)",
          kLevel + R"(, image 1: "../outside.png" leads out of the content folder; files )"
                   R"(must be inside it)",
          kLevel + R"(, image 2: "/etc/hostname" is an absolute path; give it from the )"
                   R"(content folder)"},
         {},
         {{"pictures/link.png", "../../outside.png"}},
         {"../outside.png", "pictures/link.png", "/etc/hostname"}},
        {"solved flags beyond the titles, or not true or false",
         Levels({SoundLevel({{"solvedWords", {false, true, true}}}),
                 SoundLevel({{"name", "Level_2_"}, {"solvedWords", {0, 1}}})}),
         {kLevel + R"(: "solvedWords" has 3 flags for 2 titles)",
          kFile + R"(level "Level_2_": "solvedWords" should be a list of true or false)"}},
        {"malformed JSON",
         "{\"levels\": [\n  {\"name\": \"Level_1_\",}\n]}",
         {kFile + "not valid JSON at line 2, column 23: syntax error while parsing object key - "
                  "unexpected '}'; expected string literal"}},
        {"no levels.json", "", {kFile + "the file is missing"}},
        {"wrong types and values out of range",
         R"({"levels": [)" +
             SoundLevel({{"startHints", "ten"},
                         {"hintSolvePics", -1},
                         {"words_List", "ALIEN"},
                         {"nameOfLevel", {1, 2}}})
                 .dump() +
             R"(, "Level_3_"]})",
         {kLevel + R"(: "nameOfLevel" should be a list of texts)",
          kLevel + R"(: "words_List" should be a list of texts)",
          kLevel + R"(: "startHints" should be a whole number, not a text)",
          kLevel + R"(: "hintSolvePics" should be from 0 to 1000, not -1)",
          kFile + "level 2: should be an object, not a text"}},
        {"unknown keys, in a level and in the file",
         R"({"version": 2, "levels": [)" + SoundLevel({{"word_List", {"ALIEN"}}}).dump() + "]}",
         {kFile + R"(unknown key "version")", kLevel + R"(: unknown key "word_List")"}},
        {"a key after the levels",
         R"({"levels": [)" + SoundLevel().dump() + R"(], "version": 2})",
         {kFile + R"(unknown key "version")"}},
        {"a fault in the last level only, after sound ones",
         Levels({SoundLevel(), SoundLevel({{"name", "Level_2_"}}),
                 SoundLevel({{"name", "Level_3_"}, {"words_List", {"ALIEN", ""}}})}),
         {kFile + R"(level "Level_3_", words_List 2: the title is empty)"}},
        {"names that cannot name an object, and required keys missing",
         Levels({SoundLevel(), SoundLevel({{"name", "Level/2"}}), json{{"words_List", {"JAWS"}}}}),
         {kFile + R"(level 2: "name" should not contain "/")", kFile + R"(level 3: needs a "name")",
          kFile + R"(level 3: needs "nameOfLevel")", kFile + R"(level 3: needs "languagesName")",
          kFile + R"(level 3: needs "previewLevel")", kFile + R"(level 3: needs "language1")",
          kFile + R"(level 3: needs "image")"}},
        {"a level without titles",
         Levels({SoundLevel({{"words_List", json::array()},
                             {"language1", json::array()},
                             {"image", json::array()}})}),
         {kLevel + R"(: "words_List" is empty; a level needs at least one title)"}},
        {"alphabets the letter pool cannot draw from",
         Levels({SoundLevel({{"engAlphabet", {"A", "B"}},
                             {"rusAlphabet", json(std::vector<std::string>(26, "Я"))}}),
                 SoundLevel({{"name", "Level_2_"},
                             {"engAlphabet", json(std::vector<std::string>(27, "AB"))}})}),
         {kLevel + R"(: "engAlphabet" has 2 letters; the letter pool draws from 27; the )"
                   R"(built-in one is used)",
          kLevel + R"(: "rusAlphabet" has 26 letters; the letter pool draws from 27; the )"
                   R"(built-in one is used)",
          kFile + R"(level "Level_2_": "engAlphabet" entry 1, "AB", should be one letter; )"
                  R"(the built-in one is used)"}},
    };
}

// Each case in a fresh temporary folder named "content", with three real pictures in it and a
// picture beside it, outside.
class LevelContentFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(base.empty());
        folder = base / "content";
    }

    void Write(const FaultCase& c) {
        // Starts from nothing, as copy_file and create_symlink fail here when their target exists.
        // A link is removed itself, not what it points to.
        fs::remove_all(folder);
        // The only subfolder made, so the files and links of a case have to lie in it or directly
        // in the content folder.
        fs::create_directories(folder / "pictures");
        fs::copy_file(kPictures / "preview.png", folder / "pictures/p.png");
        fs::copy_file(kPictures / "01.png", folder / "pictures/a.png");
        fs::copy_file(kPictures / "02.png", folder / "pictures/b.png");
        // This picture lies outside the folder removed above, so from the second case on it is
        // there already and has to be overwritten.
        fs::copy_file(kPictures / "03.png", base / "outside.png",
                      fs::copy_options::overwrite_existing);
        if (!c.levels.empty()) std::ofstream(folder / "levels.json") << c.levels;
        for (const auto& [path, text] : c.files)
            std::ofstream(folder / path, std::ios::binary) << text;
        // The target is stored as written and counts from the link's own folder:
        // "../../outside.png" in pictures/ climbs to the folder that holds "content". The picture
        // there is a real one, so only its place can be the reason to refuse it.
        for (const auto& [link, target] : c.links)
            fs::create_symlink(target, folder / link);
    }

    testing_support::TempFolder temp{"stillframe-faults"};
    fs::path base = temp.Path(), folder;
};

TEST_F(LevelContentFaultsTest, EachFaultIsOneLineNamingFileLevelAndEntry) {
    for (const FaultCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Write(c);
        // A new engine for each case, or a sprite or template of an earlier one could be found by
        // mistake. The log comes first because the objects that are given it must be destroyed
        // before it.
        engine::Log log;
        log.SetEcho(false);
        log.SetCapture(true);
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, engine::KeyValueStore::InMemory(log), log);
        // Every file read now, as validation reads them; the game's way is the test below.
        LevelContent levels(engine, folder, LevelContent::Pictures::Now);
        levels.Load();
        // The loader's own list and the log must hold the same lines in the same order, so nothing
        // is told in one place only.
        EXPECT_EQ(levels.Errors().Lines(), c.expected);
        EXPECT_EQ(log.Errors(), c.expected);
        // Whatever the file holds, the screens still get their template.
        EXPECT_NE(engine.GetAssets().FindTemplate("Databases"), nullptr);
        // A refused path must not have become a sprite either, or a screen could still show it by
        // its name.
        for (const std::string& sprite : c.notLoaded)
            EXPECT_EQ(engine.GetAssets().FindSprite(sprite), nullptr) << sprite;
    }
}

// A level with faults is still built, its lists evened out to its titles so that every read by
// title or language index the screens make stays in range.
TEST_F(LevelContentFaultsTest, FaultyLevelIsBuiltWithItsListsEvenedOut) {
    // Three titles against one Russian title, two pictures, two names, one language name and no
    // preview, so that each list falls short in its own way.
    Write({"",
           Levels({SoundLevel({{"nameOfLevel", {"LEVEL 1", "УРОВЕНЬ 1"}},
                               {"languagesName", {"English"}},
                               {"previewLevel", json::array()},
                               {"words_List", {"ALIEN", "JAWS", "HEAT"}},
                               {"language1", {"ЧУЖОЙ"}},
                               {"image", {"pictures/a.png", "pictures/gone.png"}}})}),
           {}});
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform, engine::KeyValueStore::InMemory(log), log);
    LevelContent levels(engine, folder, LevelContent::Pictures::Now);
    levels.Load();
    ASSERT_FALSE(levels.Errors().Empty());

    // The level databases are made by the copy placed in a scene, not by the template, and the
    // copy's name gets "(Clone)" added.
    engine.GetScene().Instantiate(*engine.GetAssets().FindTemplate("Databases"));
    const auto* level = engine.GetScene().Find("Databases(Clone)/Level_1_");
    ASSERT_NE(level, nullptr);
    const auto* database = level->GetComponent<LevelDatabase>();
    ASSERT_NE(database, nullptr);
    // A missing Russian title is filled with the title of the same index, here "JAWS" at 1 and
    // "HEAT" at 2.
    EXPECT_EQ(database->RussianTitles(), (std::vector<std::string>{"ЧУЖОЙ", "JAWS", "HEAT"}));
    // As many pictures as titles, with null where there is none: entry 1 names a missing file and
    // entry 2 was not given at all. With Pictures::Now a missing file gives null, not the clear
    // pixel of the test below.
    ASSERT_EQ(database->Pictures().size(), 3u);
    EXPECT_EQ(database->Pictures()[0], engine.GetAssets().FindSprite("pictures/a.png"));
    EXPECT_EQ(database->Pictures()[1], nullptr);
    EXPECT_EQ(database->Pictures()[2], nullptr);
    // Two names become nine, and the last of them, at index 8, is the first name again.
    EXPECT_EQ(database->ShownNames().size(), 9u);
    EXPECT_EQ(database->ShownNames()[8], "LEVEL 1");
    EXPECT_EQ(database->LanguageNames().size(), 9u);
    // One null entry stands in for the empty list, so that reading entry 0 stays in range.
    ASSERT_EQ(database->Previews().size(), 1u);
    EXPECT_EQ(database->Previews()[0], nullptr);
}

// The game reads a picture's file only when the picture is first shown: the load tells what
// the path itself shows, and each file fault is one line when the picture is first needed, the
// picture a clear pixel in its place.
TEST_F(LevelContentFaultsTest, TheGameTellsAFileFaultWhenThePictureIsFirstNeeded) {
    Write({"",
           Levels({SoundLevel({{"words_List", {"ALIEN", "JAWS", "HEAT", "BIG", "UP"}},
                               {"language1", {"ЧУЖОЙ", "ЧЕЛЮСТИ", "СХВАТКА", "БОЛЬШОЙ", "ВВЕРХ"}},
                               {"image",
                                {"pictures/a.png", "pictures/gone.png", "pictures/text.png",
                                 "pictures/link.png", "../outside.png"}}})}),
           {},
           {{"pictures/text.png", "not a picture"}},
           {{"pictures/link.png", "../../outside.png"}}});
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform, engine::KeyValueStore::InMemory(log), log);
    // The loader is a temporary, gone after this statement, so the reading done later cannot
    // depend on it.
    LevelContent(engine, folder).Load();
    // Only image 5 is told here, since its ".." shows in the text of the path. The link looks like
    // any other path until the disk is asked.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{kLevel + R"(, image 5: "../outside.png" leads out of the )"
                                                R"(content folder; files must be inside it)"});

    log.Clear();
    // As a screen asks for them; making the sprites reads nothing yet.
    const auto& shown = engine.GetScene()
                            .Instantiate(*engine.GetAssets().FindTemplate("Databases"))
                            .FindChild("Level_1_")
                            ->GetComponent<LevelDatabase>()
                            ->Pictures();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    // In the order of the "image" list, as one index serves both; the fifth picture was told at
    // load and is left out. These lines name the file and the path but no level or entry, unlike
    // those told with Pictures::Now.
    const struct {
        const char* path;
        std::string error;  // the line told when it is first needed; none for a sound one
    } pictures[] = {
        {"pictures/a.png", ""},
        {"pictures/gone.png", kFile + R"("pictures/gone.png" is missing)"},
        {"pictures/text.png", kFile + R"("pictures/text.png" cannot be read as a picture)"},
        {"pictures/link.png", kFile + R"("pictures/link.png" leads out of the content )"
                                      R"(folder; files must be inside it)"},
    };
    for (size_t i = 0; i < std::size(pictures); ++i) {
        const auto& picture = pictures[i];
        SCOPED_TRACE(picture.path);
        const auto sprite = shown[i];
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite, engine.GetAssets().FindSprite(picture.path));
        // Asking for the area is the first need of the size, so this is where the file is read and
        // its fault told.
        const engine::Rect area = sprite->Area();
        const auto expected = picture.error.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{picture.error};
        EXPECT_EQ(log.Errors(), expected);
        if (!picture.error.empty()) {
            // A failed read still leaves a sprite with a texture: one pixel of value 0, so a
            // screen that shows it needs no check for null.
            EXPECT_EQ(area, (engine::Rect{0, 0, 1, 1}));
            EXPECT_EQ(sprite->texture->Pixels(), std::vector<uint32_t>{0});
        } else {
            EXPECT_GT(area.width, 1);
        }
        // Told once: asking again reads nothing more.
        sprite->texture->Pixels();
        EXPECT_EQ(log.Errors(), expected);
        // Cleared so that the next picture is compared with its own line only.
        log.Clear();
    }
}

// A sound file is read as it is parsed; a file that holds "levels" twice is read through the
// whole tree (which keeps the last), and both give the same records.
TEST_F(LevelContentFaultsTest, ReadingWhileParsingGivesWhatTheTreeGives) {
    const json levels = {
        SoundLevel({{"solvedWords", {true, false}},
                    {"engAlphabet", json(std::vector<std::string>(27, "Q"))},
                    {"startHints", 3},
                    {"hintSolvePics", 7},
                    {"howManyQuizSolvedNeedToUnlock", 0}}),
        SoundLevel({{"name", "Level_2_"},
                    {"nameOfLevel", json(std::vector<std::string>(9, "ДВА"))},
                    {"words_List", {"HEAT"}},
                    {"language1", {"СХВАТКА"}},
                    {"image", {"pictures/b.png"}},
                    {"howManyQuizSolvedNeedToUnlock", 12}}),
    };
    // Loads one text and returns each level's record as a JSON array. The values are copied out
    // because the engine and its records end with this call. Shared lists are compared by their
    // content, through "*", as pointers would differ between two engines.
    const auto read = [&](const std::string& text) {
        Write({"", text, {}});
        engine::Log log;
        log.SetEcho(false);
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, engine::KeyValueStore::InMemory(log), log);
        LevelContent content(engine, folder);
        content.Load();
        EXPECT_EQ(content.Errors().Lines(), std::vector<std::string>{});
        engine.GetScene().Instantiate(*engine.GetAssets().FindTemplate("Databases"));
        std::vector<json> records;
        for (const char* name : {"Level_1_", "Level_2_"}) {
            const auto* level = engine.GetScene().Find("Databases(Clone)/" + std::string(name));
            const auto* database = level ? level->GetComponent<LevelDatabase>() : nullptr;
            // Returns the records found so far; the size check after both reads, or the
            // comparison, then shows the gap.
            if (!database) return records;
            const LevelRecord& r = database->Record();
            // The positions matter to the checks below: titlesToUnlock is 7 and solved is 12,
            // counted from 0. A new field belongs at the end, or those indexes have to move.
            records.push_back({r.name, r.shownNames.ToStrings(), *r.languageNames,
                               r.previewPaths.ToStrings(), r.titles.ToStrings(),
                               r.russianTitles.ToStrings(), r.picturePaths.ToStrings(),
                               r.titlesToUnlock, r.startHints, r.rewardHints, r.revealLetterCost,
                               r.solveTitleCost, r.solved, *r.latinAlphabet, *r.cyrillicAlphabet});
        }
        return records;
    };
    const std::vector<json> streamed = read(json{{"levels", levels}}.dump());
    // Put together as text, as a json object cannot hold a key twice. The first "levels" is empty,
    // so a reader that kept that one would give no records.
    const std::vector<json> fromTree = read(R"({"levels": [], "levels": )" + levels.dump() + "}");
    ASSERT_EQ(streamed.size(), 2u);
    EXPECT_EQ(streamed, fromTree);
    // Equal results could both be wrong, so one value from each level is also compared with what
    // was written.
    EXPECT_EQ(streamed[0][12], json({true, false}));
    EXPECT_EQ(streamed[1][7], 12);
}

}  // namespace
}  // namespace stillframe
