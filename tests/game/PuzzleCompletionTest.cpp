/*
 * Plays puzzles up to the solves that bring a popup, then checks what the player sees, what is
 * stored and which controls are locked meanwhile. Each test seeds the store through Start, opens
 * the first unsolved picture and spells its title, so the solve comes from ordinary play. The
 * popup is then found by name in the scene and closed with one of its buttons, after which the
 * controls must work again. Seeding comes before Open because the solved counts decide which popup
 * follows.
 */
#include <fstream>

#include "data/GameSettings.h"
#include "data/Levels.h"
#include "engine/core/MeshRenderer.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using PuzzleCompletionTest = PuzzleTest;

// Level_1_ holds 3 titles and Level_2_ 11: 14 in the game.
const std::vector<bool> kAllButLast = {true, true, false};
// With the 2 titles solved in Level_1_ this makes 13 of 14, so one solve ends the game.
const std::vector<bool> kLevel2Solved(11, true);

// Returns null when no such popup is in the scene, which is how the tests see that it closed. The
// level and game popups share this name, so look again after Continue instead of keeping the old
// pointer.
GameObject* WinPopupOf(const engine::Scene& scene) {
    return scene.FindByName("WinPopup(Clone)");
}

TEST_F(PuzzleCompletionTest, TheLastTitleOfALevelCompletesItAndOpensTheWinPopup) {
    Start(kPuzzleLevels,
          [](engine::KeyValueStore& store) { StoreSolved(store, "Level_1_", kAllButLast); });
    // Pictures count from 0, so 2 is the one entry that kAllButLast leaves false.
    Open("Level_1_", 2);  // ALIEN
    Spell({"A", "L", "I", "E", "N"});

    EXPECT_EQ(game->Store().GetInt(Keys::LevelCompleted("Level_1_")), 1);
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{true, true, true}));
    GameObject* popup = WinPopupOf(game->GetScene());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextMeshOf(popup->FindChild("CongradulationsText")), "CONGRATULATIONS");
    EXPECT_EQ(TextMeshOf(popup->FindChild("WinLevelText")), "LEVEL COMPLETED");
    for (const char* shown : {"WinLevelText", "WinLevelImage", "ContinueLevelWinButton"})
        EXPECT_TRUE(popup->FindChild(shown)->ActiveSelf()) << shown;
    for (const char* hidden : {"WinGameText", "WinGameImage", "ContinueGameWinButton"})
        EXPECT_FALSE(popup->FindChild(hidden)->ActiveSelf()) << hidden;
    // The level's preview, as the level select shows it, drawn untinted.
    const auto* image = popup->FindChild("WinLevelImage")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Enabled());
    const auto& preview = Levels::Current().Find("Level_1_")->Previews().front();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(image->material.mainTexture, nullptr);
    // Compared by name, so the test does not need both places to share one texture object.
    EXPECT_EQ(image->material.mainTexture->Name(), preview->texture->Name());
    EXPECT_EQ(image->material.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(run->Session().Puzzle().winPopupOpen);
    for (const char* path : {"Canvas/ButtonNext", "Canvas/NextPicsButton",
                             "Canvas/PreviousPicsButton", "Canvas/TopBox/BackToPics"})
        EXPECT_FALSE(Interactable(path)) << path;
    // The picture and the letter fields are checked through their colliders, not as buttons, so
    // the lock has to reach them separately.
    EXPECT_FALSE(ColliderOn("Canvas/PicsImage/Picture"));
    for (const GameObject* field : Fields())
        EXPECT_FALSE(field->GetComponent<engine::BoxCollider2D>()->Enabled());
    // The game is not over: 2 of 14 were solved at setup.
    Tap(popup->FindChild("ContinueLevelWinButton"));
    EXPECT_EQ(WinPopupOf(game->GetScene()), nullptr);
    EXPECT_FALSE(game->Store().HasKey(Keys::kGameWon));
    EXPECT_TRUE(Interactable("Canvas/ButtonNext"));
    EXPECT_TRUE(Fields().front()->GetComponent<engine::BoxCollider2D>()->Enabled());

    // From the last picture of a completed level the way on is the picture list.
    Tap("Canvas/NextAfterWin");
    EXPECT_EQ(game->CurrentScreen(), 2);
}

TEST_F(PuzzleCompletionTest, ContinuingFromTheGamesLastTitleOpensTheGameWonPopup) {
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", kAllButLast);
        StoreSolved(store, "Level_2_", kLevel2Solved);
    });
    Open("Level_1_", 2);
    EXPECT_EQ(UiTextOf("Canvas/TotalSolvedWordsGame"), "13/14");
    Spell({"A", "L", "I", "E", "N"});
    EXPECT_EQ(UiTextOf("Canvas/TotalSolvedWordsGame"), "14/14");  // shown as the solve lands
    // The first popup plays its sounds in this frame. Reading them off here keeps them out of the
    // list compared further down.
    Frames(1);
    Sounds();
    Tap(WinPopupOf(game->GetScene())->FindChild("ContinueLevelWinButton"));

    EXPECT_EQ(game->Store().GetInt(Keys::kGameWon), 1);
    GameObject* popup = WinPopupOf(game->GetScene());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextMeshOf(popup->FindChild("WinGameText")), "YOU WON THE GAME!");
    for (const char* shown : {"WinGameText", "WinGameImage", "ContinueGameWinButton"})
        EXPECT_TRUE(popup->FindChild(shown)->ActiveSelf()) << shown;
    EXPECT_FALSE(popup->FindChild("ContinueLevelWinButton")->ActiveSelf());
    EXPECT_FALSE(Interactable("Canvas/ButtonNext"));
    EXPECT_FALSE(Interactable("Canvas/NextPicsButton"));
    // The new popup starts on the next frame and plays its own "Win".
    Frames(1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Up", "Win"}));

    Tap(popup->FindChild("ContinueGameWinButton"));
    EXPECT_EQ(WinPopupOf(game->GetScene()), nullptr);
    EXPECT_TRUE(Interactable("Canvas/ButtonNext"));
    EXPECT_TRUE(Interactable("Canvas/TopBox/BackToPics"));
}

TEST_F(PuzzleCompletionTest, TheRatePopupFollowsTheSolveAtTheMilestones) {
    // 320 titles, so that the overall solved count can reach every milestone.
    const fs::path pack = WriteRepeatedTitlePack(folder, "big", 320);
    settings.applicationId = "com.example.stillframe";
    // What matters is the count before the solve: 5 opens the popup although the solve makes it 6,
    // and 24 does not although the solve makes it 25. A player who has rated is still asked at
    // 200, but not at 300.
    const struct {
        int solvedAtSetup;
        bool rated;
        bool opens;
    } cases[] = {{4, false, false},  {5, false, true},  {24, false, false}, {25, false, true},
                 {26, false, false}, {200, true, true}, {300, false, true}, {300, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.solvedAtSetup) + (c.rated ? ", rated" : ""));
        // The store is emptied for each case, because an earlier one may have left kRated at 1 by
        // tapping RateButton.
        Start(pack, [&](engine::KeyValueStore& store) {
            store.DeleteAll();
            std::vector<bool> flags(320, false);
            std::fill_n(flags.begin(), c.solvedAtSetup, true);
            StoreSolved(store, "Level_1_", flags);
            if (c.rated) store.SetInt(Keys::kRated, 1);
        });
        // The count doubles as the index of the first unsolved picture: with 5 solved, pictures 0
        // to 4 are done and 5 opens. Even index 300 lies within the 320 titles.
        Open("Level_1_", c.solvedAtSetup);
        Spell({"J", "A", "W", "S"});
        GameObject* popup = game->GetScene().FindByName("RateUsPopup(Clone)");
        ASSERT_EQ(popup != nullptr, c.opens);
        EXPECT_EQ(Interactable("Canvas/ButtonNext"), !c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(TextMeshOf(popup->FindChild("RatePanelHeader")), "DO YOU LIKE THIS GAME?");
        EXPECT_EQ(TextMeshOf(popup->FindChild("RatePanelBody")), "WE VALUE YOUR FEEDBACK");
        EXPECT_EQ(TextMeshOf(popup->FindChild("RateUsText")), "RATE US");
        EXPECT_FALSE(Interactable("Canvas/TopBox/BackToPics"));
        Sounds();
        // Both ways out are covered: the rated case at 200 declines, while the unrated ones at 5,
        // 25 and 300 go to the store page.
        if (c.rated) {
            Tap(popup->FindChild("NoRateButton"));
            EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Down"}));
        } else {
            // Compared as a growth of one, since the list may already hold addresses opened by
            // earlier cases.
            const size_t opened = platform.OpenedUrls().size();
            Tap(popup->FindChild("RateButton"));
            ASSERT_EQ(platform.OpenedUrls().size(), opened + 1);
            EXPECT_EQ(platform.OpenedUrls().back(), "market://details?id=com.example.stillframe");
            EXPECT_EQ(game->Store().GetInt(Keys::kRated), 1);
        }
        EXPECT_EQ(game->GetScene().FindByName("RateUsPopup(Clone)"), nullptr);
        EXPECT_TRUE(Interactable("Canvas/ButtonNext"));
        EXPECT_TRUE(Interactable("Canvas/TopBox/BackToPics"));
    }
}

}  // namespace
}  // namespace stillframe::puzzle_test
