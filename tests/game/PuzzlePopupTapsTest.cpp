/*
 * Plays the game on the headless platform to check that an open popup keeps taps from what lies
 * behind it. The first test walks a table of cases: each starts a run on an emptied store, plays
 * until its popup shows, taps the board and interface behind it, and then presses the popup's own
 * button. The state is recorded before the stray taps and compared after them, so the order within
 * a case matters. The second test follows the win popup through its two stages.
 */
#include <functional>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "services/AdvertisingSdk.h"
#include "services/HouseAds.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// While a popup is open a tap reaches only that popup: a tap on its button runs its action, a
// tap anywhere else, over the board or the interface behind it, does nothing at all.
class PuzzlePopupTapsTest : public PuzzleTest {
protected:
    // Taps at that object's point, if it has one and it is off the popup's own buttons.
    void TapWhere(const GameObject* object, const GameObject& popup) {
        // A null object or a missing tap point is skipped rather than failed, since the targets
        // differ by case: after a solve, for example, there are no tiles left.
        if (!object) return;
        const auto point = SceneDump::TapPoint(*game, *object);
        if (!point || OnButtonOf(popup, *point)) return;
        platform.QueueTap(*point);
        game->RunFrame();
    }
    // Tells whether a screen point falls on something in the popup that is meant to be pressed.
    // The point is first turned into world coordinates, in which collider bounds and button
    // rectangles are both compared. Inactive objects are passed over, so a hidden button does not
    // keep a tap from being sent.
    bool OnButtonOf(const GameObject& popup, engine::Vec2 point) const {
        const engine::Vec3 world = game->GetCamera().ScreenToWorld(point);
        bool on = false;
        game->GetScene().ForEachObject([&](GameObject& object) {
            if (!object.IsWithin(popup) || !object.ActiveInHierarchy()) return;
            const auto* collider = object.GetComponent<engine::BoxCollider2D>();
            // A collider on an object named "Panel" does not count as a button, so points over it
            // are still tapped and must do nothing.
            if (collider && collider->Enabled() && object.Name() != "Panel" &&
                collider->WorldBounds().Contains({world.x, world.y}))
                on = true;
            if (object.GetComponent<engine::Button>() &&
                object.WorldRect().Contains({world.x, world.y}))
                on = true;
        });
        return on;
    }
    // Unlike TapWhere this sends the tap even if it lands on a popup's button, so the caller has
    // to choose the point.
    void TapAt(engine::Vec2 point) {
        platform.QueueTap(point);
        game->RunFrame();
    }
    int CopiesOfPopups() const {
        int count = 0;
        for (const char* name : {"WinPopup(Clone)", "AreYouSurePopup(Clone)", "RateUsPopup(Clone)"})
            count += game->GetScene().FindByName(name) ? 1 : 0;
        return count;
    }
    // Each case plays on a store of its own.
    void Begin(const fs::path& levels = kPuzzleLevels,
               const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        // The store file lives in the fixture's folder and outlasts a run, so without DeleteAll
        // the flags and balance of one case would leak into the next. Emptying comes first, so
        // that what prepare writes stays.
        Start(levels, [&](engine::KeyValueStore& store) {
            store.DeleteAll();
            if (prepare) prepare(store);
        });
    }
    void StartWithConsent() {
        // The interstitial case wants one at once, whatever the pace.
        settings = {.advertisingAppKey = "00112233445566778899aabbccddeeff0011223344556677",
                    .interstitialGraceSeconds = 0,
                    .interstitialMinSeconds = 0};
        Begin(kPuzzleLevels,
              [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
    }
};

// Level_1_ has three pictures; with only index 2 unsolved, spelling its title completes the level.
const std::vector<bool> kAllButLast = {true, true, false};
// One flag for each of the eleven pictures of Level_2_, so that completing Level_1_ then completes
// the game.
const std::vector<bool> kLevel2Solved(11, true);

TEST_F(PuzzlePopupTapsTest, EachPopupTakesTheTapsOnItsButtonAndNothingBehindItHearsTheRest) {
    const fs::path ratePack = WriteRepeatedTitlePack(folder, "rate", 20);
    struct Case {
        const char* name;
        std::function<void()> open;
        // The popup's root, found by name, and its button, below it.
        std::string popup;
        std::string button;
        std::function<void()> afterButton;
    };
    const Case cases[] = {
        {"level won",
         [&] {
             Begin(kPuzzleLevels, [](engine::KeyValueStore& store) {
                 StoreSolved(store, "Level_1_", kAllButLast);
             });
             Open("Level_1_", 2);
             Spell({"A", "L", "I", "E", "N"});
         },
         "WinPopup(Clone)", "ContinueLevelWinButton",
         [&] { EXPECT_FALSE(game->Store().HasKey(Keys::kGameWon)); }},
        {"game won",
         [&] {
             Begin(kPuzzleLevels, [](engine::KeyValueStore& store) {
                 StoreSolved(store, "Level_1_", kAllButLast);
                 StoreSolved(store, "Level_2_", kLevel2Solved);
             });
             Open("Level_1_", 2);
             Spell({"A", "L", "I", "E", "N"});
             // This press still belongs to opening the case: it leads from the level's popup to
             // the game's, which has the same name but another button.
             Tap(game->GetScene()
                     .FindByName("WinPopup(Clone)")
                     ->FindChild("ContinueLevelWinButton"));
         },
         "WinPopup(Clone)", "ContinueGameWinButton",
         [&] { EXPECT_TRUE(Interactable("Canvas/ButtonNext")); }},
        {"confirm",
         [&] {
             Begin();
             Open("Level_1_", 0);
             // With 50 hints the popup asks for a Yes, which must lower the balance; with 0, in
             // the next case, the same popup is left by No.
             SetBalance(50);
             Tap("Canvas/HintAddOneLetter");
         },
         "AreYouSurePopup(Clone)", "YesButton", [&] { EXPECT_LT(Balance(), 50); }},
        {"not enough hints",
         [&] {
             Begin();
             Open("Level_1_", 0);
             SetBalance(0);
             Tap("Canvas/HintAddOneLetter");
         },
         "AreYouSurePopup(Clone)", "NoButton", [&] { EXPECT_EQ(Balance(), 0); }},
        {"rate us",
         [&] {
             Begin(ratePack, [](engine::KeyValueStore& store) {
                 // Five of the twenty titles are solved beforehand, and spelling the one at index
                 // 5 makes it six, after which the rating popup is expected.
                 std::vector<bool> flags(20, false);
                 std::fill_n(flags.begin(), 5, true);
                 StoreSolved(store, "Level_1_", flags);
             });
             Open("Level_1_", 5);
             Spell({"J", "A", "W", "S"});
         },
         "RateUsPopup(Clone)", "NoRateButton",
         [&] { EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Down"})); }},
        {"interstitial ad",
         [&] {
             StartWithConsent();
             Open("Level_1_", 2);
             Frames(60);
             Tap("Canvas/ButtonNext");
         },
         std::string(HouseAds::kFullScreenName), "CloseButton",
         [&] { EXPECT_FALSE(run->Advertising().IsShowing(AdType::Interstitial)); }},
        {"rewarded video",
         [&] {
             StartWithConsent();
             Open("Level_1_", 0);
             // With no hints left, the hint button opens the question popup, and a button inside
             // that one starts the video, so the ad is reached through another popup.
             SetBalance(0);
             Frames(60);
             Tap("Canvas/HintAddOneLetter");
             Tap(game->GetScene()
                     .FindByName("AreYouSurePopup(Clone)")
                     ->Find("AdHints/AdHintsButton"));
         },
         std::string(HouseAds::kFullScreenName), "CloseButton",
         [&] { EXPECT_FALSE(run->Advertising().IsShowing(AdType::RewardedVideo)); }},
    };
    // Behind every popup: the interface's buttons, the board, the corners of the screen.
    const std::vector<std::string> behind = {"Canvas/NextAfterWin",     "Canvas/ButtonNext",
                                             "Canvas/NextPicsButton",   "Canvas/TopBox/BackToPics",
                                             "Canvas/HintAddOneLetter", "Canvas/HintSolvePics",
                                             "Canvas/HintClearField",   "Canvas/PicsImage/Picture"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        GameObject* popup = game->GetScene().FindByName(c.popup);
        ASSERT_NE(popup, nullptr);
        Frames(2);
        // Drops the sounds made while opening, so that the check after the stray taps hears only
        // theirs.
        Sounds();
        const std::vector<std::string> letters = FieldLetters();
        const int popups = CopiesOfPopups();
        const int picture = Selection().picture;
        // Looked up before each tap: a tap that got through may have replaced the screen.
        for (const std::string& path : behind) {
            SCOPED_TRACE(path);
            TapWhere(Find(path), *popup);
        }
        TapWhere(Tiles().empty() ? nullptr : Tiles().front(), *popup);
        TapWhere(Fields().empty() ? nullptr : Fields().back(), *popup);
        TapAt({20, 20});
        TapAt({1060, 1900});
        // The name may still be found but belong to a new object, so the pointers are compared. If
        // the popup is gone, the rest of the case is left out, as it would use an object that may
        // no longer exist.
        if (game->GetScene().FindByName(c.popup) != popup) {
            ADD_FAILURE() << "a tap off its buttons closed the popup";
            continue;
        }
        EXPECT_EQ(game->CurrentScreen(), 3);
        EXPECT_EQ(Selection().picture, picture);
        EXPECT_EQ(FieldLetters(), letters);
        EXPECT_EQ(CopiesOfPopups(), popups);
        // The win popup is excepted because in the "game won" case the key is already stored
        // before the stray taps.
        EXPECT_FALSE(game->Store().HasKey(Keys::kGameWon) && c.popup != "WinPopup(Clone)");
        if (c.popup != std::string(HouseAds::kFullScreenName)) {
            EXPECT_TRUE(Sounds().empty());
        } else {
            Sounds();
        }

        Tap(popup->Find(c.button));
        // Passes whether no popup of that name is left or a new one has taken its place.
        EXPECT_NE(game->GetScene().FindByName(c.popup), popup);
        c.afterButton();
    }
}

TEST_F(PuzzlePopupTapsTest, TheNextButtonBehindTheWinPopupWaitsUntilThePopupIsClosed) {
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", kAllButLast);
        StoreSolved(store, "Level_2_", kLevel2Solved);
    });
    Open("Level_1_", 2);
    Spell({"A", "L", "I", "E", "N"});
    GameObject* next = Find("Canvas/NextAfterWin");
    // The button must be active behind the popup; were it hidden, the taps below would prove
    // nothing.
    ASSERT_TRUE(next->ActiveInHierarchy());
    // The lower part of the popup, where the next button lies behind it.
    TapAt(*SceneDump::TapPoint(*game, *next));
    EXPECT_EQ(game->CurrentScreen(), 3);
    GameObject* popup = game->GetScene().FindByName("WinPopup(Clone)");
    ASSERT_NE(popup, nullptr);

    Tap(popup->FindChild("ContinueLevelWinButton"));
    popup = game->GetScene().FindByName("WinPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->FindChild("ContinueGameWinButton")->ActiveSelf());
    EXPECT_EQ(game->Store().GetInt(Keys::kGameWon), 1);
    Frames(1);
    TapAt(*SceneDump::TapPoint(*game, *next));
    EXPECT_EQ(game->CurrentScreen(), 3);

    Tap(popup->FindChild("ContinueGameWinButton"));
    EXPECT_EQ(game->GetScene().FindByName("WinPopup(Clone)"), nullptr);
    // The same button now works, which shows that it was the popup that held the earlier taps
    // back.
    Tap("Canvas/NextAfterWin");
    EXPECT_EQ(game->CurrentScreen(), 2);
}

}  // namespace
}  // namespace stillframe::puzzle_test
