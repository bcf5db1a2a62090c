/*
 * Checks the paid hints, the free clear and the confirm popup that stands between a tap on a paid
 * hint and its charge. A test opens a picture, sets a balance where the amount matters, taps the
 * hint and answers the popup, then reads the result from the fields, the tile pool, the balance
 * and the sounds. Tiles have two separate states that many checks rest on: a placed tile is used
 * but still active and can come back, while one taken by a revealed letter is inactive for good. A
 * rewarded video is the other way out of the popup when the balance is too low.
 */
#include "engine/core/SpriteRenderer.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using PuzzleHintsTest = PuzzleTest;

// These four are checked through their colliders and the group below through their buttons'
// interactable state, so a lock or unlock that misses either kind is noticed.
const char* const kLocked[] = {"Canvas/HintAddOneLetter", "Canvas/HintSolvePics",
                               "Canvas/HintClearField", "Canvas/PicsImage/Picture"};
const char* const kLockedButtons[] = {"Canvas/NextPicsButton", "Canvas/PreviousPicsButton",
                                      "Canvas/TopBox/BackToPics"};

// Returns null when the popup is not open, so it serves both to reach the buttons and to check
// that an answer closed it.
GameObject* Popup(const engine::Scene& scene) {
    return scene.FindByName("AreYouSurePopup(Clone)");
}

TEST_F(PuzzleHintsTest, PaidHintsChargeAsTheyAlwaysHave) {
    // Default costs: 2 for one letter, 4 (charged as 5) for the whole title, 1 back on a solve.
    const struct {
        const char* hint;
        // The balance before the tap and the one left after Yes: 2 - 2 = 0 for a letter, 4 - 5 + 1
        // = 0 and 5 - 5 + 1 = 1 for the title.
        int balance, after;
        bool solves;
    } cases[] = {
        {"Canvas/HintAddOneLetter", 2, 0, false},
        {"Canvas/HintSolvePics", 4, 0, true},
        {"Canvas/HintSolvePics", 5, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hint) + " from " + std::to_string(c.balance));
        Start(kPuzzleLevels, [&](engine::KeyValueStore& store) {
            store.DeleteAll();
            store.SetInt(Keys::kHintBalance, c.balance);
        });
        Open("Level_1_", 1);  // TOY STORY
        Tap(c.hint);
        GameObject* popup = Popup(game->GetScene());
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->FindChild("YesButton"), nullptr);
        // Drops the sounds made by opening the popup, so the lists compared below hold just what
        // Yes caused.
        Sounds();
        Tap(popup->FindChild("YesButton"));
        EXPECT_EQ(Popup(game->GetScene()), nullptr);
        EXPECT_EQ(Balance(), c.after);
        // The stored balance is right at once, but the label is given a frame to catch up.
        Frames(1);
        EXPECT_EQ(UiTextOf("Canvas/TopBox/Hints"), std::to_string(c.after));
        EXPECT_EQ(Solved("Level_1_")[1], c.solves);
        if (c.solves) {
            EXPECT_EQ(FieldLetters(),
                      (std::vector<std::string>{"T", "O", "Y", "S", "T", "O", "R", "Y"}));
            EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Up", "Win"}));
            continue;
        }
        // One letter: its field shows it, tinted and untappable, and one pool tile with the
        // letter is taken away.
        int revealed = -1;
        // The test does not assume which field the hint picks, so it searches for the one that is
        // filled.
        for (size_t i = 0; i < Fields().size(); ++i) {
            if (!LetterOf(Fields()[i]).empty()) revealed = static_cast<int>(i);
        }
        ASSERT_GE(revealed, 0);
        GameObject* field = Fields()[static_cast<size_t>(revealed)];
        const std::string letter = LetterOf(field);
        // The space in the title has no field, so the index runs over the joined letters: field 3
        // is the S of STORY.
        EXPECT_EQ(letter, std::string(1, std::string("TOYSTORY")[static_cast<size_t>(revealed)]));
        EXPECT_FALSE(field->GetComponent<engine::BoxCollider2D>()->Enabled());
        EXPECT_EQ(field->GetComponent<engine::SpriteRenderer>()->color,
                  (engine::Color{0.8f, 0.8f, 1.0f, 0.9f}));
        std::vector<GameObject*> withLetter;
        for (GameObject* tile : Tiles()) {
            if (LetterOf(tile) == letter) withLetter.push_back(tile);
        }
        ASSERT_FALSE(withLetter.empty());
        // The hint takes the first tile with the letter in pool order and no other. T, O and Y
        // occur twice in the title, so taking every match would leave it impossible to spell.
        EXPECT_FALSE(withLetter.front()->ActiveSelf());
        for (size_t i = 1; i < withLetter.size(); ++i)
            EXPECT_TRUE(withLetter[i]->ActiveSelf());
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Up", "Use"}));
        // A revealed field keeps its letter when tapped.
        Tap(field);
        EXPECT_EQ(LetterOf(field), letter);
    }
}

// Tries each hint at exactly its price and at one below it. One started game serves all the cases,
// so a lock left behind by one popup would also spoil the next case.
TEST_F(PuzzleHintsTest, TheConfirmPopupOffersAVideoWhenTheBalanceIsOneShort) {
    const struct {
        const char* hint;
        int balance;
        bool offersHint;
        const char* question;
    } cases[] = {
        {"Canvas/HintAddOneLetter", 2, true, "SHOW\nONE LETTER\n(-2 HINTS)"},
        {"Canvas/HintAddOneLetter", 1, false, "NOT ENOUGH\nHINTS"},
        {"Canvas/HintSolvePics", 4, true, "SOLVE\nALL LETTERS\n(-4 HINTS)"},
        {"Canvas/HintSolvePics", 3, false, "NOT ENOUGH\nHINTS"},
    };
    // A player who has consented: the video offer is a video.
    Start(kPuzzleLevels,
          [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hint) + " at " + std::to_string(c.balance));
        Open("Level_1_", 0);
        SetBalance(c.balance);
        Tap(c.hint);
        GameObject* popup = Popup(game->GetScene());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextMeshOf(popup->FindChild("QuestionText")), c.question);
        // When the balance is short, YesButton is missing altogether, whereas AdHints is part of
        // the popup either way and is merely switched on or off.
        EXPECT_EQ(popup->FindChild("YesButton") != nullptr, c.offersHint);
        EXPECT_EQ(popup->FindChild("AdHints")->ActiveSelf(), !c.offersHint);
        if (!c.offersHint) {
            EXPECT_EQ(TextMeshOf(popup->Find("AdHints/AdHintsText")), "WATCH VIDEO\nTO GET 1 HINT");
            EXPECT_EQ(TextMeshOf(popup->Find("AdHints/Ads")), "ADVERTISING");
        }
        // The screen is locked while it is open; the tiles are not.
        for (const char* path : kLocked)
            EXPECT_FALSE(ColliderOn(path)) << path;
        for (const char* path : kLockedButtons)
            EXPECT_FALSE(Interactable(path)) << path;
        // No video is loaded in this test, so taking the offer closes the popup and pays nothing,
        // which leaves the balance as it was on both paths.
        Tap(c.offersHint ? popup->FindChild("NoButton") : popup->Find("AdHints/AdHintsButton"));
        EXPECT_EQ(Popup(game->GetScene()), nullptr);
        EXPECT_EQ(Balance(), c.balance);
        for (const char* path : kLocked)
            EXPECT_TRUE(ColliderOn(path)) << path;
        for (const char* path : kLockedButtons)
            EXPECT_TRUE(Interactable(path)) << path;
    }
}

TEST_F(PuzzleHintsTest, AWatchedVideoPaysOneHintAndAClosedOneNothing) {
    Start(kPuzzleLevels,
          [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
    Open("Level_1_", 0);
    SetBalance(0);
    AdvertisingSdk& ads = run->Advertising();
    ads.Start("0123456789abcdef0123456789abcdef0123456789abcdef",
              {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    EXPECT_TRUE(ads.MuteVideosIfCallsMuted());

    // Marked before each showing, as the offer needs a loaded video to show.
    ads.MarkLoaded(AdType::RewardedVideo);
    Tap("Canvas/HintAddOneLetter");
    Tap(Popup(game->GetScene())->Find("AdHints/AdHintsButton"));
    EXPECT_EQ(Popup(game->GetScene()), nullptr);
    ASSERT_TRUE(ads.IsShowing(AdType::RewardedVideo));
    ads.FinishShownVideo();
    EXPECT_EQ(Balance(), 1);
    Frames(1);
    EXPECT_EQ(UiTextOf("Canvas/TopBox/Hints"), "1");

    ads.MarkLoaded(AdType::RewardedVideo);
    // The balance of 1 is still below the 2 that a letter costs, so the popup offers the video
    // again.
    Tap("Canvas/HintAddOneLetter");
    Tap(Popup(game->GetScene())->Find("AdHints/AdHintsButton"));
    // Closed without being finished, so the balance has to stay at 1.
    ads.CloseShownVideo();
    EXPECT_EQ(Balance(), 1);
    for (const char* line : {"Video loaded", "Video shown", "Video closed"})
        EXPECT_TRUE(Has(log.Infos(), line)) << line;

    // A listener that went with its screen hears nothing more (the picture list has none).
    ASSERT_TRUE(game->LoadScreenNow(2));
    ads.MarkLoaded(AdType::RewardedVideo);
    // Shown directly, as no hint popup is at hand on this screen. A puzzle listener still attached
    // would raise the balance to 2.
    ads.Show(AdType::RewardedVideo);
    ads.FinishShownVideo();
    EXPECT_EQ(Balance(), 1);
}

TEST_F(PuzzleHintsTest, ClearingReturnsPlacedTilesAndKeepsWhatWasPaidFor) {
    Start();
    Open("Level_1_", 1);  // TOY STORY
    Sounds();
    // Clearing a row that is already empty still gives the usual sounds.
    Tap("Canvas/HintClearField");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Up", "Use"}));

    // A revealed letter, then the player fills the rest, wrongly.
    SetBalance(10);
    Tap("Canvas/HintAddOneLetter");
    Tap("AreYouSurePopup(Clone)/YesButton");
    GameObject* removed = nullptr;
    for (GameObject* tile : Tiles()) {
        // Placed tiles stay active, so an inactive one can only be the tile that the hint took.
        if (!tile->ActiveSelf()) removed = tile;
    }
    ASSERT_NE(removed, nullptr);
    const std::vector<std::string> revealed = FieldLetters();
    // Seven taps fill the fields beside the revealed one. The pool still has free tiles then, so
    // the loop ends when a tap no longer changes the row, not when the tiles run out.
    while (GameObject* tile = AnyFreeTile()) {
        const auto before = FieldLetters();
        Tap(tile);
        if (FieldLetters() == before) break;  // the row is full
    }
    for (const std::string& letter : FieldLetters())
        ASSERT_FALSE(letter.empty());

    // Show one letter with a full row does nothing and costs nothing.
    const int balance = Balance();
    Tap("Canvas/HintAddOneLetter");
    Tap("AreYouSurePopup(Clone)/YesButton");
    EXPECT_EQ(Balance(), balance);

    Tap("Canvas/HintClearField");
    EXPECT_EQ(FieldLetters(), revealed);
    EXPECT_FALSE(removed->ActiveSelf());
    EXPECT_FALSE(removed->GetComponent<engine::BoxCollider2D>()->Enabled());
    int inPool = 0;
    for (GameObject* tile : Tiles())
        inPool += tile->ActiveSelf() && !Used(tile);
    // The whole pool of 24 less the tile taken by the hint, so each placed tile has come back.
    EXPECT_EQ(inPool, 23);
}

TEST_F(PuzzleHintsTest, TilesHandedBackByClearingOrByAFieldLookFresh) {
    Start();
    Open("Level_1_", 1);  // TOY STORY
    GameObject* cleared = AnyFreeTile();
    ASSERT_NE(cleared, nullptr);
    // Taken before the first tap, so it is the untouched size. It is the measure for both tiles,
    // which relies on the tiles having one size.
    const engine::Vec3 fresh = cleared->transform.localScale;
    Tap(cleared);
    GameObject* tapped = AnyFreeTile();
    Tap(tapped);
    ASSERT_TRUE(Used(cleared) && Used(tapped));

    // The row fills from the left, so field 1 holds the second tile. Tapping it hands that tile
    // back alone, and the clear then returns the first, which covers both ways.
    Tap(Fields()[1]);
    Tap("Canvas/HintClearField");
    Frames(30);  // past "FadeIn"
    for (GameObject* tile : {cleared, tapped}) {
        ASSERT_FALSE(Used(tile));
        const engine::Vec3 scale = tile->transform.localScale;
        EXPECT_NEAR(scale.x, fresh.x, 1e-5);
        EXPECT_NEAR(scale.y, fresh.y, 1e-5);
        EXPECT_NEAR(scale.z, fresh.z, 1e-5);
    }
}

TEST_F(PuzzleHintsTest, ATileTakenByShowOneLetterNeverComesBack) {
    // ABBA: after a reveal the other tile of that letter is still in the pool, and is placed.
    for (const bool clearAll : {true, false}) {
        SCOPED_TRACE(clearAll ? "clearing" : "tapping the field");
        Start();
        Open("Level_2_", 0);
        Tap("Canvas/HintAddOneLetter");
        Tap("AreYouSurePopup(Clone)/YesButton");
        GameObject* removed = nullptr;
        for (GameObject* tile : Tiles()) {
            if (!tile->ActiveSelf()) removed = tile;
        }
        ASSERT_NE(removed, nullptr);
        const std::string letter = LetterOf(removed);
        // The twin of the removed tile. With the same letter on both, handing this one back could
        // wrongly revive the other if tiles were matched by letter.
        GameObject* placed = FreeTile(letter);
        ASSERT_NE(placed, nullptr);
        Tap(placed);
        GameObject* field = nullptr;
        for (GameObject* each : Fields()) {
            // Two fields now show the letter. The revealed one has its collider off, so the
            // enabled one is the field that the player filled.
            if (LetterOf(each) == letter && each->GetComponent<engine::BoxCollider2D>()->Enabled())
                field = each;
        }
        ASSERT_NE(field, nullptr);

        Tap(clearAll ? Find("Canvas/HintClearField") : field);
        EXPECT_EQ(LetterOf(field), "");
        EXPECT_FALSE(Used(placed));
        EXPECT_FALSE(removed->ActiveSelf());
        EXPECT_FALSE(removed->GetComponent<engine::BoxCollider2D>()->Enabled());
        int revealed = 0;
        for (const GameObject* each : Fields())
            revealed += LetterOf(each) == letter;
        // The field revealed by the hint keeps its letter whichever way the placed tile went back.
        EXPECT_EQ(revealed, 1);
    }
}

TEST_F(PuzzleHintsTest, ShowOneLetterEndsWhenTwoSlashesLeaveNoEmptyField) {
    Start();
    Open("Level_2_", 9);  // A/B/C: one "/" counted ahead, so a full row counts 4 of 5
    // The wrong order fills all three fields without solving the picture. By the count, 4 of 5,
    // the row looks unfinished, yet there is no empty field to reveal, so the hint has to give up
    // without charging.
    Spell({"C", "A", "B"});
    SetBalance(10);
    Tap("Canvas/HintAddOneLetter");
    Tap("AreYouSurePopup(Clone)/YesButton");
    EXPECT_EQ(Balance(), 10);
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(PuzzleHintsTest, TheTilesUnderAnOpenHintPopupStayOutOfPlay) {
    Start();
    Open("Level_1_", 0);  // JAWS
    Tap("Canvas/HintSolvePics");
    const int balance = Balance();
    // The tiles keep their colliders under the popup, so these taps have to be ignored in another
    // way. If they counted, JAWS would be solved and rewarded before the player had answered.
    Spell({"J", "A", "W", "S"});
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"", "", "", ""}));
    ASSERT_EQ(Solved("Level_1_")[0], false);
    ASSERT_EQ(Balance(), balance);
    Tap("AreYouSurePopup(Clone)/YesButton");
    EXPECT_EQ(Solved("Level_1_")[0], true);
    // Just the direction is checked here, as the exact charge is covered by the price cases above.
    EXPECT_LT(Balance(), balance);
    EXPECT_EQ(Popup(game->GetScene()), nullptr);
}

}  // namespace
}  // namespace stillframe::puzzle_test
