// What a player sees of the board, read from the draw list that the window and screenshots are
// both drawn from: the cards of the tiles and fields, the tint of a revealed field and the
// solved mark.
#include "engine/core/DrawListBuilder.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};

class PuzzleLookTest : public PuzzleTest {
protected:
    // The drawn items that show the content's image of that name, in drawing order.
    std::vector<engine::DrawItem> Drawn(const std::string& image) const {
        std::vector<engine::DrawItem> items;
        for (engine::DrawItem& item :
             engine::DrawListBuilder().Build(game->GetScene(), game->GetCamera()).items) {
            if (item.texture && item.texture->Name() == image) items.push_back(std::move(item));
        }
        return items;
    }
    size_t ShownTiles() const {
        const std::vector<GameObject*> tiles = Tiles();
        return std::count_if(tiles.begin(), tiles.end(),
                             [](const GameObject* tile) { return tile->ActiveInHierarchy(); });
    }
};

TEST_F(PuzzleLookTest, ARevealedFieldIsTintedAndAUsedTileGoesUntilItIsHandedBack) {
    Start();
    SetBalance(10);
    Open("Level_1_", 0);  // JAWS
    Frames(30);
    ASSERT_EQ(Drawn("field").size(), 4u);
    EXPECT_EQ(Drawn("tile").size(), ShownTiles());
    for (const engine::DrawItem& item : Drawn("field"))
        EXPECT_EQ(item.color, kWhite);

    Tap("Canvas/HintAddOneLetter");
    Tap("AreYouSurePopup(Clone)/YesButton");
    Frames(60);
    const auto fields = Drawn("field");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(std::count_if(fields.begin(), fields.end(),
                            [](const engine::DrawItem& item) { return item.color != kWhite; }),
              1);
    // The hint's own tile is taken from the pool for good.
    const size_t pool = ShownTiles();
    EXPECT_EQ(Drawn("tile").size(), pool);

    GameObject* field = nullptr;
    for (GameObject* each : Fields()) {
        if (LetterOf(each).empty()) field = each;
    }
    ASSERT_NE(field, nullptr);
    Tap(AnyFreeTile());
    Frames(30);
    EXPECT_EQ(Drawn("tile").size(), pool - 1) << "a used tile fades out of sight";

    for (GameObject* each : Fields()) {
        if (!LetterOf(each).empty() && each->GetComponent<engine::BoxCollider2D>()->Enabled())
            field = each;
    }
    Tap(field);
    Frames(30);
    const auto tiles = Drawn("tile");
    EXPECT_EQ(tiles.size(), pool) << "the handed-back tile fades in again";
    for (const engine::DrawItem& item : tiles)
        EXPECT_EQ(item.color, kWhite);
}

TEST_F(PuzzleLookTest, TheSolvedMarkShowsOnASolvedPictureOnly) {
    Start();
    Open("Level_1_", 0);  // JAWS
    Frames(30);
    EXPECT_TRUE(Drawn("solved").empty());
    Spell({"J", "A", "W", "S"});
    Frames(30);
    EXPECT_EQ(Drawn("solved").size(), 1u);

    // Opened again later, the solved picture shows its mark from the start.
    Open("Level_1_", 1);
    Frames(30);
    EXPECT_TRUE(Drawn("solved").empty());
    Open("Level_1_", 0);
    Frames(30);
    const auto marks = Drawn("solved");
    ASSERT_EQ(marks.size(), 1u);
    // Its authored 150 reference pixels, on the picture's lower right.
    EXPECT_NEAR(marks[0].rect.width, 150, 0.5);
    EXPECT_GT(marks[0].rect.x, 540);
    EXPECT_GT(marks[0].rect.y, 400);
    EXPECT_LT(marks[0].rect.y, 960);
}

}  // namespace
}  // namespace stillframe::puzzle_test
