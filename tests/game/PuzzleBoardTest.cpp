/*
 * Checks the puzzle board as it is built for a chosen level and picture: where answer fields and
 * letter tiles stand, which letters they hold, and which buttons are on. Most tests start the game
 * on a small content pack, open a picture and compare the scene's objects with expected values.
 * The rest cover titles that are too long, solved pictures, faulty selections, textures cut from a
 * sheet, and the tiles that select a level or picture. Stored settings such as the language or
 * solved flags are written while the game starts, before the board is opened.
 */
#include <fstream>
#include <map>
#include <set>

#include "data/TextTable.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/SpriteRenderer.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// A field the board should have: its object name and its world position. Every field shares the
// same z, so that is checked apart.
struct ExpectedField {
    std::string name;
    float x, y;
};

// A line of fields from x0, one step of 0.325 per character; a space is a gap.
std::vector<ExpectedField> Line(float x0, float y, const std::string& characters) {
    // "TOY STORY" from -1.304 puts T, O, Y at -1.304, -0.979 and -0.654; the space skips -0.329
    // and S follows at -0.004. Characters are taken byte by byte, so this suits only titles in
    // plain ASCII.
    std::vector<ExpectedField> fields;
    float x = x0;
    for (const char c : characters) {
        if (c != ' ') fields.push_back({std::string(1, c) + "_fieldAnswer", x, y});
        x += 0.325f;
    }
    return fields;
}

// Keeps the first line's fields ahead of the second's, since the test compares them with the
// board's fields index by index.
std::vector<ExpectedField> Lines(std::vector<ExpectedField> first,
                                 const std::vector<ExpectedField>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

using PuzzleBoardTest = PuzzleTest;

TEST_F(PuzzleBoardTest, AnswerFieldsFollowTheRowStartsAndLineBreaks) {
    Start();
    const struct {
        int picture;
        std::vector<ExpectedField> fields;
    } cases[] = {
        // One line of k letters starts at S(k).
        {0, Line(-0.488f, -0.57f, "ABBA")},
        // 14 letters without "/": 13 from S(14), the 14th alone at the second line's start.
        {1, Lines(Line(-2.12f, -0.57f, "GHOSTBUSTERSI"), Line(0, -0.87f, "I"))},
        // 20 letters: no table entry, so the first line starts at 0.324.
        {2, Lines(Line(0.324f, -0.57f, "THEGOODTHEBAD"), Line(0, -0.87f, "ANDUGLY"))},
        // "/" in 18 characters: first line from S(7) + 0.324, second from S(10).
        {3, Lines(Line(-0.654f, -0.57f, "BACK TO"), Line(-1.468f, -0.87f, "THE FUTURE"))},
        // "/" in 10 characters: the first line starts at S(10) of the whole title.
        {4, Lines(Line(-1.468f, -0.57f, "HOME"), Line(-0.65f, -0.87f, "ALONE"))},
        // A space is a gap of one field.
        {5, Line(-1.304f, -0.57f, "TOY STORY")},
        // The apostrophe mark gets a field, and its title starts as one without the mark.
        {6, Line(-1.948f, -0.57f, "DON`T LOOK UP")},
        // 24 letters: 13 from 0.324, the rest from 0 on the second line.
        {7, Lines(Line(0.324f, -0.57f, "ABCDEFGHIJKLM"), Line(0, -0.87f, "NOPQRSTUVWX"))},
        // 25 characters: refused, no fields.
        {8, {}},
        // Two "/": each one starts the second line again, so "C" lies on "B".
        {9,
         {{"A_fieldAnswer", -0.65f, -0.57f},
          {"B_fieldAnswer", -0.324f, -0.87f},
          {"C_fieldAnswer", -0.324f, -0.87f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.picture));
        // Cleared for each picture, so that the count of slash errors below belongs to this title
        // alone.
        log.Clear();
        Open("Level_2_", c.picture);
        const std::vector<GameObject*> fields = Fields();
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(fields.size(), c.fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i]->Name(), c.fields[i].name) << i;
            const engine::Vec3 at = fields[i]->WorldPosition();
            EXPECT_NEAR(at.x, c.fields[i].x, 1e-4) << c.fields[i].name;
            EXPECT_NEAR(at.y, c.fields[i].y, 1e-4) << c.fields[i].name;
            EXPECT_FLOAT_EQ(at.z, 45);
            // The mark's field holds the mark from the start.
            EXPECT_EQ(LetterOf(fields[i]), c.fields[i].name == "`_fieldAnswer" ? "`" : "");
        }
        // The sign is looked up for every picture and must be off for all but number 6, the one
        // title here with a mark.
        EXPECT_EQ(Find("ApostropheSym")->ActiveSelf(), c.picture == 6);
        const auto errors = log.Errors();
        const auto slashErrors = std::count(errors.begin(), errors.end(),
                                            "YOU CAN'T HAVE MORE THAN 1 SLASH '/' IN THE WORD");
        EXPECT_EQ(slashErrors, c.picture == 9 ? 1 : 0);
    }
}

TEST_F(PuzzleBoardTest, TwentyFourLettersFillThePoolAndTwentyFiveAreRefused) {
    Start();
    Open("Level_2_", 7);
    std::vector<std::string> letters;
    for (const GameObject* tile : Tiles())
        letters.push_back(LetterOf(tile));
    // Sorted because only the set of letters matters here, not which tile holds which. A title of
    // 24 different letters leaves no room for fillers, so the tiles must be exactly A to X.
    std::sort(letters.begin(), letters.end());
    const std::string title = "ABCDEFGHIJKLMNOPQRSTUVWX";
    std::vector<std::string> expected;
    for (const char c : title)
        expected.emplace_back(1, c);
    EXPECT_EQ(letters, expected);

    log.Clear();
    Open("Level_2_", 8);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(Fields().empty());
    EXPECT_TRUE(Has(log.Errors(), "ERROR IN WORD: #1, THE WORD CAN'T CONTAIN MORE THAN 22 LETTERS"))
        << ::testing::PrintToString(log.Errors());
    // The rest of the screen is still there: the balance and the progress.
    EXPECT_EQ(UiTextOf("Canvas/TopBox/Hints"), "10");
    EXPECT_EQ(UiTextOf("Canvas/TotalSolvedWordsGame"), "0/14");
    // With no fields, the paid hints take nothing.
    Tap("Canvas/HintSolvePics");
    Tap("AreYouSurePopup(Clone)/YesButton");
    // The balance is still the 10 shown before the hint was confirmed: a hint that finds no field
    // to fill is not charged.
    EXPECT_EQ(Balance(), 10);
}

TEST_F(PuzzleBoardTest, TilesStandInFourRowsOfSixAndNeverShowAMark) {
    Start();
    Open("Level_2_", 6);  // DON`T LOOK UP
    const std::vector<GameObject*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 24u);
    const float rows[] = {-1.46f, -2.26f, -3.06f, -3.86f};
    std::map<std::string, int> shown;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const engine::Vec3 at = tiles[i]->WorldPosition();
        // Tiles run left to right, then down. Tile 8 is in column 2 of row 1, so it stands at x =
        // -2.25 + 1.8 = -0.45 and y = -2.26.
        EXPECT_NEAR(at.x, -2.25f + 0.9f * static_cast<float>(i % 6), 1e-4) << i;
        EXPECT_NEAR(at.y, rows[i / 6], 1e-4) << i;
        EXPECT_FLOAT_EQ(at.z, 45);
        EXPECT_EQ(tiles[i]->Name(), LetterOf(tiles[i]) + "_buttonLetter");
        ++shown[LetterOf(tiles[i])];
    }
    // Uses count rather than [], which would add an entry for each mark it looked up.
    for (const char* mark : {" ", "/", "`", ""})
        EXPECT_EQ(shown.count(mark), 0u) << mark;
    // A lower bound, not an exact number, because the filler tiles may repeat a letter of the
    // title.
    for (const char* letter : {"D", "N", "T", "L", "K", "U", "P"})
        EXPECT_GE(shown[letter], 1) << letter;
    // The title has three O's, one in its first word and two in LOOK, and each needs a tile of its
    // own.
    EXPECT_GE(shown["O"], 3);
}

TEST_F(PuzzleBoardTest, RussianTakesItsTitleAndTheFirst27LettersOfItsAlphabet) {
    const std::vector<std::string> russian = BuiltInCyrillicAlphabet();
    const std::vector<std::string> pool(russian.begin(), russian.begin() + 27);
    // The fillers depend on the seed, so several seeds are tried. The seed is set before Start so
    // that the new game picks it up.
    for (const uint64_t each : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(each));
        seed = each;
        Start(kPuzzleLevels,
              [](engine::KeyValueStore& store) { store.SetInt(Keys::kLanguage, 1); });
        Open("Level_1_", 0);  // ЧЕЛЮСТИ
        std::vector<std::string> names;
        for (const GameObject* field : Fields())
            names.push_back(field->Name());
        EXPECT_EQ(names, (std::vector<std::string>{
                             "Ч_fieldAnswer", "Е_fieldAnswer", "Л_fieldAnswer", "Ю_fieldAnswer",
                             "С_fieldAnswer", "Т_fieldAnswer", "И_fieldAnswer"}));
        EXPECT_NEAR(Fields().front()->WorldPosition().x, -0.978f, 1e-4);  // S(7)
        // Starts with all 24 tile letters; one copy of each title letter is then taken out, which
        // leaves 24 - 7 = 17 fillers. A multiset is needed because a filler may equal a title
        // letter or another filler.
        std::multiset<std::string> fillers;
        for (const GameObject* tile : Tiles())
            fillers.insert(LetterOf(tile));
        for (const char* letter : {"Ч", "Е", "Л", "Ю", "С", "Т", "И"}) {
            ASSERT_TRUE(fillers.contains(letter)) << letter;
            // Erasing through the iterator removes a single copy. Erasing by value would remove
            // every equal letter and make the count of 17 fail. The assertion above it makes sure
            // that there is something to erase.
            fillers.erase(fillers.find(letter));
        }
        ASSERT_EQ(fillers.size(), 17u);
        for (const std::string& filler : fillers) {
            EXPECT_NE(std::find(pool.begin(), pool.end(), filler), pool.end()) << filler;
        }
    }
    // Every other language plays the English title.
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) { store.SetInt(Keys::kLanguage, 2); });
    Open("Level_1_", 0);
    // Four fields, the first a J, against the seven Cyrillic ones above: language 2 has fallen
    // back to the English title.
    EXPECT_EQ(FieldLetters().size(), 4u);
    EXPECT_EQ(Fields().front()->Name(), "J_fieldAnswer");
}

TEST_F(PuzzleBoardTest, ASolvedPictureShowsItsTitleAndNothingToPlay) {
    // The flags are indexed by picture number, and only number 6 is true. They go into the store
    // as the game starts, so the board already finds the picture solved when it opens.
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_2_",
                    {false, false, false, false, false, false, true, false, false, false, false});
    });
    Open("Level_2_", 6);
    EXPECT_TRUE(Tiles().empty());
    // The mark is part of the row here too, between N and T, and the spaces have no fields.
    EXPECT_EQ(FieldLetters(),
              (std::vector<std::string>{"D", "O", "N", "`", "T", "L", "O", "O", "K", "U", "P"}));
    for (const GameObject* field : Fields())
        EXPECT_FALSE(field->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(
        Find("Canvas/PicsImage/PicsSolved")->GetComponent<engine::SpriteRenderer>()->Enabled());
    for (const char* hidden : {"Canvas/PicsImage/StartPics", "Canvas/HintAddOneLetter",
                               "Canvas/HintSolvePics", "Canvas/HintClearField"}) {
        EXPECT_FALSE(Find(hidden)->ActiveSelf()) << hidden;
    }
    // Tapping a field changes nothing; no tap even reaches it.
    Sounds();
    Tap(Fields().front());
    EXPECT_EQ(LetterOf(Fields().front()), "D");
    // The sounds were read once just before the tap, which drops those from opening the picture.
    // Anything heard now would come from the tap.
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(PuzzleBoardTest, ThePictureIsShownAndTheArrowsFollowThePictureNumber) {
    Start();
    const struct {
        // Only picture 0 lacks the arrow back. Picture 9 is not the last one, so it still has
        // both.
        int picture;
        bool previous, next;
    } cases[] = {{0, false, true}, {1, true, true}, {9, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Open("Level_2_", c.picture);
        EXPECT_EQ(Find("Canvas/PreviousPicsButton")->ActiveSelf(), c.previous);
        EXPECT_EQ(Find("Canvas/NextPicsButton")->ActiveSelf(), c.next);
        const auto* renderer =
            Find("Canvas/PicsImage/Picture")->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer->material.mainTexture, nullptr);
        // The pack's pictures alternate between two images, so even numbers show the first and odd
        // numbers the second.
        EXPECT_EQ(renderer->material.mainTexture->Name(),
                  c.picture % 2 == 0 ? "pictures/01.png" : "pictures/02.png");
    }
}

TEST_F(PuzzleBoardTest, FourteenIsTheFixedLastPictureWithANextArrow) {
    // A level of 15 titles: the arrow shows at 13 and is gone at 14, whatever the length.
    const fs::path pack = WriteRepeatedTitlePack(folder, "fifteen", 15);
    Start(pack);
    Open("Level_1_", 13);
    // Pictures count from 0, so 13 is the last but one of the fifteen. The arrow must be there, or
    // the tap below would test nothing.
    ASSERT_TRUE(Find("Canvas/NextPicsButton")->ActiveSelf());
    Tap("Canvas/NextPicsButton");
    EXPECT_EQ(Selection().picture, 14);
    EXPECT_FALSE(Find("Canvas/NextPicsButton")->ActiveSelf());
}

TEST_F(PuzzleBoardTest, ASpriteCutFromASheetGetsATextureOfItsOwn) {
    Start();
    PuzzleController& controller = Open("Level_1_", 0);
    auto sheet = std::make_shared<engine::Texture>(4, 2, "sheet");
    // Each pixel's value tells its place: 21 is column 2, row 1. The copy's pixels can then be
    // traced back to the sheet.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            sheet->SetPixel(x, y, static_cast<uint32_t>(10 * x + y));
    }
    const auto whole =
        std::make_shared<engine::Sprite>(engine::Sprite{"whole", sheet, {0, 0, 4, 2}});
    // A sprite that covers its whole sheet gives back the same texture, not a copy.
    EXPECT_EQ(controller.TextureFromSprite(whole), sheet);
    // The cut begins at column 1, row 0. Its 2.9 is not a whole number of pixels, and the copy
    // comes out two wide, not three.
    const auto cut =
        std::make_shared<engine::Sprite>(engine::Sprite{"cut", sheet, {1, 0, 2.9f, 2}});
    const auto copy = controller.TextureFromSprite(cut);
    ASSERT_NE(copy, sheet);
    EXPECT_EQ(copy->Width(), 2);
    EXPECT_EQ(copy->Height(), 2);
    // Pixels are listed row by row from y = 0: columns 1 and 2 give 10 and 20, then 11 and 21 from
    // the row with y = 1.
    EXPECT_EQ(copy->Pixels(), (std::vector<uint32_t>{10, 20, 11, 21}));

    log.Clear();
    // A missing sprite yields a null texture and a logged error, so a picture without an image
    // does not stop the game.
    EXPECT_EQ(controller.TextureFromSprite(nullptr), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"WORD WITHOUT IMAGE: Word #0"}));
}

TEST_F(PuzzleBoardTest, AFaultySelectionGivesAnEmptyBoardAndAWayBack) {
    Start();
    // Three selections with no title behind them: an unknown level, a negative picture number, and
    // a number past the level's last picture.
    for (const auto& [level, picture] : std::vector<std::pair<std::string, int>>{
             {"Level_9_", 0}, {"Level_1_", -1}, {"Level_1_", 3}}) {
        SCOPED_TRACE(level + " " + std::to_string(picture));
        log.Clear();
        Selection().level = level;
        Selection().picture = picture;
        ASSERT_TRUE(game->LoadScreenNow(3));
        Frames(1);
        EXPECT_TRUE(Tiles().empty());
        EXPECT_TRUE(Fields().empty());
        // One error per bad selection: a second would mean that later steps of building the board
        // still tried to use the missing title.
        EXPECT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_FALSE(Find("Canvas/HintSolvePics")->ActiveSelf());
        Tap("Canvas/PicsImage/Picture");
        // The picture is tapped first to show that it does no harm on an empty board; the back
        // button must then still lead to screen 2.
        Tap("Canvas/TopBox/BackToPics");
        EXPECT_EQ(game->CurrentScreen(), 2);
    }
}

TEST_F(PuzzleBoardTest, APictureTileNamedOtherThanByNumberChangesNothing) {
    Start();
    const struct {
        std::string name;
        // The number expected in the selection afterwards; -1 means that the name is refused. The
        // whole name has to be a number, so "7a" fails despite its leading digit, and
        // "99999999999" is too large for an int.
        int picture;
    } cases[] = {{"7", 7}, {"7a", -1}, {"", -1}, {"seven", -1}, {"99999999999", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Selection().level = "Level_2_";
        // Set to -1 before each case, so a refused name shows as an unchanged value and not as a
        // leftover from the case before.
        Selection().picture = -1;
        log.Clear();
        GameObject& tile = game->GetScene().CreateRoot(c.name);
        tile.AddComponent<SelectionTile>().OpenPicture();
        // The screen is compared only after a frame has run, which gives the requested change its
        // chance to happen.
        Frames(1);
        EXPECT_EQ(Selection().picture, c.picture);
        EXPECT_EQ(game->CurrentScreen(), c.picture >= 0 ? 3 : 0);
        EXPECT_EQ(log.Errors().empty(), c.picture >= 0);
        if (c.picture >= 0) {
            // Goes back to screen 0, because a refused name is expected to leave the game there
            // and the next case creates its tile in the current scene.
            ASSERT_TRUE(game->LoadScreenNow(0));
        }
    }
}

TEST_F(PuzzleBoardTest, ALevelTileSetsAndStoresTheLevel) {
    Start();
    GameObject& tile = game->GetScene().CreateRoot("Level_2_");
    auto& refresh = tile.AddComponent<SelectionTile>();
    // Selecting and opening are separate calls: together they must set the level in the selection,
    // write it to the store and lead to screen 2.
    refresh.SelectLevel();
    refresh.OpenLevel();
    Frames(1);
    EXPECT_EQ(Selection().level, "Level_2_");
    EXPECT_EQ(game->Store().GetString(Keys::kSelectedLevel), "Level_2_");
    EXPECT_EQ(game->CurrentScreen(), 2);
}

}  // namespace
}  // namespace stillframe::puzzle_test
