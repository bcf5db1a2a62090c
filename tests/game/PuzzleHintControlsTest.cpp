#include <fstream>
#include <string>

#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using PuzzleHintControlsTest = PuzzleTest;

// A pack of one level, "Level_1_" with "JAWS" and "ALIEN", whose paid hints cost what it says.
fs::path WritePricedPack(const fs::path& folder, int letterCost, int titleCost) {
    const fs::path pack = folder / ("priced-" + std::to_string(letterCost));
    fs::create_directories(pack);
    fs::copy(kPuzzleLevels / "pictures", pack / "pictures", fs::copy_options::recursive);
    std::ofstream(pack / "levels.json")
        << R"({"levels": [{"name": "Level_1_", "nameOfLevel": ["1","1","1","1","1","1","1","1","1"],
              "languagesName": ["En","Ru","De","Fr","It","Es","Pt","Nl","Tr"],
              "previewLevel": ["pictures/preview.png"], "startHints": 20, "hintAddOneLetter": )"
        << letterCost << R"(, "hintSolvePics": )" << titleCost
        << R"(, "words_List": ["JAWS", "ALIEN"], "language1": ["ЧЕЛЮСТИ", "ЧУЖОЙ"],
              "image": ["pictures/01.png", "pictures/02.png"]}]})";
    return pack;
}

// The paid hints show their price on the button before a tap, and the price is the one the
// question then asks and the balance then pays.
TEST_F(PuzzleHintControlsTest, EachPaidHintShowsTheLevelsPriceOnItsButton) {
    const struct { int letterCost, titleCost; } cases[] = {{2, 4}, {3, 7}, {1, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.letterCost) + " and " + std::to_string(c.titleCost));
        Start(WritePricedPack(folder, c.letterCost, c.titleCost),
              [](engine::KeyValueStore& store) { store.DeleteAll(); });
        Open("Level_1_", 0);
        EXPECT_EQ(UiTextOf("Canvas/HintAddOneLetter/Cost"), std::to_string(c.letterCost));
        EXPECT_EQ(UiTextOf("Canvas/HintSolvePics/Cost"), std::to_string(c.titleCost));

        const int before = Balance();
        Tap("Canvas/HintAddOneLetter");
        GameObject* popup = game->GetScene().FindByName("AreYouSurePopup(Clone)");
        ASSERT_NE(popup, nullptr);
        const auto* question = popup->FindChild("QuestionText")->GetComponent<engine::TextMesh>();
        EXPECT_NE(question->text.find("(-" + std::to_string(c.letterCost) + " "), std::string::npos)
            << question->text;
        Tap(popup->FindChild("YesButton"));
        EXPECT_EQ(Balance(), before - c.letterCost);
    }
}

// Clearing the board and skipping the picture are free and say so by showing no price; the
// clear is not drawn as the popups' cancel.
TEST_F(PuzzleHintControlsTest, FreeControlsShowNoPriceAndClearIsNotCancel) {
    Start();
    Open("Level_1_", 0);
    EXPECT_EQ(Find("Canvas/HintClearField/Cost"), nullptr);
    EXPECT_EQ(Find("Canvas/ButtonNext/Cost"), nullptr);
    Tap("Canvas/HintAddOneLetter");
    const GameObject* cancel = Find("AreYouSurePopup(Clone)/NoButton/Label");
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(UiTextOf("Canvas/HintClearField/Label"), TextMeshOf(cancel));
    EXPECT_NE(UiTextOf("Canvas/ButtonNext/Text"), TextMeshOf(cancel));
}

// After a solve one way leads on: the skip goes and NEXT, in its place, opens the next picture.
TEST_F(PuzzleHintControlsTest, AfterASolveOnlyNextIsShownAndItOpensTheNextPicture) {
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) { store.DeleteAll(); });
    Open("Level_1_", 0);
    EXPECT_TRUE(Find("Canvas/ButtonNext")->ActiveInHierarchy());
    Spell({"J", "A", "W", "S"});
    ASSERT_TRUE(Controller().Solved());
    EXPECT_FALSE(Find("Canvas/ButtonNext")->ActiveInHierarchy());
    ASSERT_TRUE(Find("Canvas/NextAfterWin")->ActiveInHierarchy());
    Tap("Canvas/NextAfterWin");
    Frames(1);
    EXPECT_EQ(Selection().picture, 1);
    EXPECT_TRUE(Find("Canvas/ButtonNext")->ActiveInHierarchy());
    EXPECT_FALSE(Find("Canvas/NextAfterWin")->ActiveInHierarchy());
}

}  // namespace
}  // namespace stillframe::puzzle_test
