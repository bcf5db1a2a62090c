/*
 * Checks the picture select screen of a level: its tiles, its counters and its way back. Two tests
 * get there as a player does, through the play button and a level tile. The third writes the
 * selected level into the store and loads the screen directly, since a level that does not exist
 * has no tile to tap. The expected numbers come from the fixture levels, which have three titles
 * each.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr std::string_view kContainer = "PicsSelect/Canvas/ScrollRect/PicsContainer";

class PictureSelectTest : public MenuTest {
protected:
    // The asserts here leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. Consent must be answered first, or its popup takes the tap on the
    // play button.
    void OpenLevel(std::string_view level) {
        Tap(Menu("PlayButton"));
        ASSERT_EQ(game->CurrentScreen(), 1);
        Tap("LevelSelect/Canvas/ScrollRect/LevelsContainer/" + std::string(level));
        ASSERT_EQ(game->CurrentScreen(), 2);
    }
    // Without a part this is the path of the tile itself: Tile("0", "PicsPreview") ends in
    // "/0/PicsPreview", Tile("0") in "/0".
    std::string Tile(std::string_view name, std::string_view part = "") const {
        std::string path = std::string(kContainer) + "/" + std::string(name);
        if (!part.empty()) path.append("/").append(part);
        return path;
    }
};

TEST_F(PictureSelectTest, OneTilePerTitleInOrderWithItsPictureAndMark) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    // Done before the screen opens, so the tiles are built with title 0 already solved.
    Solve("Level_1_", 0);
    ASSERT_NO_FATAL_FAILURE(OpenLevel("Level_1_"));

    const GameObject* container = Find(kContainer);
    // Must stop the test on a mismatch, because the loop below indexes three children.
    ASSERT_EQ(container->Children().size(), 3u);
    const char* pictures[] = {"pictures/a.png", "pictures/b.png", "pictures/c.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GameObject& tile = *container->Children()[static_cast<size_t>(i)];
        EXPECT_EQ(tile.Name(), std::to_string(i));
        const auto* preview = tile.FindChild("PicsPreview")->GetComponent<engine::UiImage>();
        ASSERT_NE(preview->sprite, nullptr);
        EXPECT_EQ(preview->sprite->name, pictures[i]);
    }
    // Solved: mark, yellow tile and frame, the preview in full colour.
    const engine::Color yellow{1, 0.9215686f, 0.0156863f, 1};
    EXPECT_TRUE(Shown(Tile("0", "SolvedPics")));
    EXPECT_EQ(ImageColor(Tile("0")), yellow);
    EXPECT_EQ(ImageColor(Tile("0", "PicsComplete")), yellow);
    EXPECT_EQ(ImageColor(Tile("0", "PicsPreview")), (engine::Color{1, 1, 1, 1}));
    // Unsolved: the template's look.
    EXPECT_FALSE(Shown(Tile("1", "SolvedPics")));
    EXPECT_NE(ImageColor(Tile("1")), yellow);
    EXPECT_NE(ImageColor(Tile("1", "PicsPreview")), (engine::Color{1, 1, 1, 1}));
    // Only this level's pictures count, though Level_2_ comes solved.
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "1/3");
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/Hints"), "7");

    Tap("PicsSelect/Canvas/TopBox/BackButton");
    EXPECT_EQ(game->CurrentScreen(), 1);
}

TEST_F(PictureSelectTest, ABalanceChangedElsewhereShowsWithinAFrame) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    // Opens without solving anything: the level needs 3 solved titles and its own three come
    // solved.
    ASSERT_NO_FATAL_FAILURE(OpenLevel("Level_2_"));
    EXPECT_EQ(Text("PicsSelect/Canvas/NameLevel/Title"), "TWO");
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "3/3");
    // Written straight to the store while the screen is open. 253 differs from the starting 7, so
    // a label that was not refreshed fails.
    game->Store().SetInt(Keys::kHintBalance, 253);
    Frames(1);
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/Hints"), "253");
}

TEST_F(PictureSelectTest, AStoredLevelThatIsGoneShowsAnEmptyScreenWithItsWayBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The fixture has only Level_1_ to Level_3_. No tile was tapped in this fresh session, so the
    // stored name is the only selection.
    game->Store().SetString(Keys::kSelectedLevel, "Level_9_");
    game->LoadScreen(2);
    // One frame for the change of screen and one for the new screen's first, in which tiles are
    // built.
    Frames(2);
    ASSERT_EQ(game->CurrentScreen(), 2);
    EXPECT_TRUE(Find(kContainer)->Children().empty());
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "0/0");
    Tap("PicsSelect/Canvas/TopBox/BackButton");
    EXPECT_EQ(game->CurrentScreen(), 1);
}

}  // namespace
}  // namespace stillframe::menu_test
