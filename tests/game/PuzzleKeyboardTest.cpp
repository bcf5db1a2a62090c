#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using PuzzleKeyboardTest = PuzzleTest;

// A desktop player types the title instead of tapping it; Backspace takes the last letter back.
TEST_F(PuzzleKeyboardTest, TypedLettersActAsTapsAndBackspaceReturnsTheLastLetter) {
    Start();
    Open("Level_1_", 0);  // JAWS
    platform.QueueText("ja");
    Frames(1);
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"J", "A", "", ""}));
    platform.QueueBackspace();
    Frames(1);
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"J", "", "", ""}));
    EXPECT_NE(FreeTile("A"), nullptr);  // the tile came back to the pool

    platform.QueueText("AWS");
    Frames(1);
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{true, false, false}));
}

TEST_F(PuzzleKeyboardTest, CyrillicLettersMatchTheirCapitals) {
    Start();
    game->Store().SetInt(Keys::kLanguage, 1);
    Open("Level_1_", 2);  // ЧУЖОЙ
    platform.QueueText("чужой");
    Frames(1);
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace stillframe::puzzle_test
