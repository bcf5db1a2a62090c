/*
 * Checks what the level select shows and does for open, completed and locked levels, starting from
 * the main menu as a player would. Tests start the game, change progress if they need to, and only
 * then open the screen, so the tiles appear with that progress. Expected numbers follow from three
 * levels of three titles, where Level_2_ begins fully solved and the overall solved count decides
 * which levels are open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Button.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr engine::Color kGold{230 / 255.0f, 230 / 255.0f, 25 / 255.0f, 1};

// Path of a level's tile, or of an object inside it; an empty part gives the tile itself, without
// a trailing slash.
std::string Tile(std::string_view level, std::string_view part = "") {
    std::string path = "LevelSelect/Canvas/ScrollRect/LevelsContainer/" + std::string(level);
    if (!part.empty()) path.append("/").append(part);
    return path;
}

class LevelSelectTest : public MenuTest {
protected:
    // Expects a started game still on the main menu with the consent popup up. The check on the
    // screen number is fatal only to this helper, hence the wrapper at each call.
    void OpenLevelSelect() {
        Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
        Settle();
        Tap(Menu("PlayButton"));
        ASSERT_EQ(game->CurrentScreen(), 1);
    }
    // The fill shows progress by its horizontal offset: 0 with nothing solved, 580 with everything
    // solved.
    float Bar(std::string_view level) const {
        return Find(Tile(level, "ProgressBar/Progress"))->transform.localPosition.x;
    }
};

TEST_F(LevelSelectTest, TilesShowEachLevelsProgressInDatabaseOrder) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Done while still on the menu. One title here plus the three of Level_2_ makes the overall
    // count 4 of 9, exactly the threshold of Level_3_.
    Solve("Level_1_", 2);
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());

    const GameObject* container = Find("LevelSelect/Canvas/ScrollRect/LevelsContainer");
    // Fatal because the loop below indexes three children.
    ASSERT_EQ(container->Children().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(container->Children()[i]->Name(), "Level_" + std::to_string(i + 1) + "_");
    EXPECT_EQ(Text("LevelSelect/Canvas/TopBox/TotalSolvedWords"), "4/9");
    EXPECT_EQ(Text("LevelSelect/Canvas/TopBox/Hints"), "7");

    // One of three: 33 percent of the bar's travel.
    EXPECT_EQ(Text(Tile("Level_1_", "NameLevel")), "ONE");
    EXPECT_EQ(Text(Tile("Level_1_", "NumberSolved")), "1/3");
    // The percentage is whole: 1 of 3 gives 33, and 580 * 0.33 = 191.4, whereas an exact third
    // would be about 193.3.
    EXPECT_FLOAT_EQ(Bar("Level_1_"), 191.4f);
    EXPECT_NE(ImageColor(Tile("Level_1_")), kGold);

    // All three: gold tile and star, the bar at its end.
    EXPECT_EQ(Text(Tile("Level_2_", "NumberSolved")), "3/3");
    EXPECT_FLOAT_EQ(Bar("Level_2_"), 580);
    EXPECT_EQ(ImageColor(Tile("Level_2_")), kGold);
    EXPECT_EQ(ImageColor(Tile("Level_2_", "StarImage")), kGold);

    // Threshold 4, overall count 4: open, and it looks it.
    EXPECT_EQ(Text(Tile("Level_3_", "NumberSolved")), "0/3");
    EXPECT_FLOAT_EQ(Bar("Level_3_"), 0);
    EXPECT_FALSE(Shown(Tile("Level_3_", "Locked/LockedImage")));
    EXPECT_FALSE(Shown(Tile("Level_3_", "Locked/GuessText")));
    Tap(Tile("Level_3_"));
    // An open tile leads to the picture select and stores which level was chosen.
    EXPECT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(Stored("SelectedLevel"), "text:Level_3_");
}

TEST_F(LevelSelectTest, ALevelAboveTheOverallCountIsLockedAndIgnoresTaps) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
    // Nothing is solved beyond Level_2_'s own three titles, so Level_3_ stays one short of its
    // threshold of 4.
    EXPECT_EQ(Text("LevelSelect/Canvas/TopBox/TotalSolvedWords"), "3/9");
    // Level_2_ opens at exactly 3.
    EXPECT_FALSE(Shown(Tile("Level_2_", "Locked/LockedImage")));
    EXPECT_TRUE(Shown(Tile("Level_2_", "PreviewLevel")));

    const std::string locked = Tile("Level_3_");
    EXPECT_EQ(ImageColor(locked), (engine::Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(ImageColor(Tile("Level_3_", "ObscureImage")), (engine::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(Text(Tile("Level_3_", "Locked/GuessText")), "GUESS");
    // The number is the overall threshold, not the remainder: with 3 solved, one more would do,
    // yet the tile says 4.
    EXPECT_EQ(Text(Tile("Level_3_", "Locked/YouNeedToUnlock")), "4");
    EXPECT_EQ(Text(Tile("Level_3_", "Locked/MoviesText")), "MOVIES");
    EXPECT_EQ(Text(Tile("Level_3_", "Locked/ToUnlockText")), "TO UNLOCK");
    for (const char* part : {"Locked/LockedImage", "Locked/GuessText", "Locked/YouNeedToUnlock",
                             "Locked/MoviesText", "Locked/ToUnlockText"})
        EXPECT_TRUE(Shown(Tile("Level_3_", part))) << part;
    for (const char* part : {"ProgressBar", "NumberSolved", "PreviewLevel", "StarImage"})
        EXPECT_FALSE(Shown(Tile("Level_3_", part))) << part;

    // The empty part taps the tile itself; the others tap objects lying on it, which must not let
    // the tap through to a selection either.
    for (const char* part : {"", "Locked/YouNeedToUnlock", "ObscureImage"}) {
        SCOPED_TRACE(part);
        Tap(Tile("Level_3_", part));
        Frames(1);
        EXPECT_EQ(game->CurrentScreen(), 1);
    }
    // Neither the store nor the selection in memory may change, or a later screen could open a
    // locked level.
    EXPECT_EQ(Stored("SelectedLevel"), "absent");
    EXPECT_EQ(Selection().level, "");
}

TEST_F(LevelSelectTest, TheBackButtonReturnsToTheMenuWithoutTheConsent) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
    Tap("LevelSelect/Canvas/TopBox/BackButton");
    ASSERT_EQ(game->CurrentScreen(), 0);
    // Gives a consent popup time to appear, so that its absence below means something; consent was
    // accepted on the way to the level select.
    Settle();
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));
    // The second visit's copy of the database object went; the first one stays.
    int databases = 0;
    // Destroyed objects can still be listed among the roots, so they are left out of the count.
    for (const auto& root : game->GetScene().Roots())
        databases += root->Name() == "Databases" && !root->IsDestroyed() ? 1 : 0;
    EXPECT_EQ(databases, 1);
}

}  // namespace
}  // namespace stillframe::menu_test
