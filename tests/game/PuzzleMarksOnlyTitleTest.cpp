// A title with nothing to spell ("` /": an apostrophe mark, a space, a line break) is refused by
// the content check, but a pack that ships one anyway must still open as a puzzle to play.
#include "engine/core/SpriteRenderer.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

const fs::path kTitlesPack = kFixtures / "levels-titles";

class PuzzleMarksOnlyTitleTest : public PuzzleTest {};

TEST_F(PuzzleMarksOnlyTitleTest, OpensUnsolvedWithTheMarkShownAndAnyTileSolvesIt) {
    Start(kTitlesPack);
    const int balance = Balance();
    Open("Level_1_", 4);
    Frames(60);

    EXPECT_EQ(FieldLetters(), std::vector<std::string>{"`"});
    EXPECT_EQ(Tiles().size(), 24u);
    EXPECT_FALSE(
        Find("Canvas/PicsImage/PicsSolved")->GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(Find("Canvas/NextAfterWin")->ActiveSelf());
    EXPECT_EQ(Solved("Level_1_"), std::vector<bool>(5, false));
    EXPECT_EQ(Balance(), balance);

    // The row already reads as the title, so the first move judges it solved.
    Tap(Tiles().front());
    EXPECT_EQ(Solved("Level_1_")[4], true);
}

}  // namespace
}  // namespace stillframe::puzzle_test
