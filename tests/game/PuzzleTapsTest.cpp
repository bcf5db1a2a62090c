#include "engine/core/Animation.h"
#include "engine/core/SpriteRenderer.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using PuzzleTapsTest = PuzzleTest;

int CountNamed(const engine::Scene& scene, const std::string& name) {
    int count = 0;
    scene.ForEachObject([&](GameObject& object) { count += object.Name() == name; });
    return count;
}

TEST_F(PuzzleTapsTest, SpellingTheTitleSolvesItAndRewardsOnlyTheFirstTime) {
    Start();
    Open("Level_1_", 0);  // JAWS
    ASSERT_EQ(Balance(), 10);
    Spell({"J", "A", "W"});
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"J", "A", "W", ""}));
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{false, false, false}));
    Sounds();
    Spell({"S"});

    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Win"}));
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(Balance(), 11);
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(game->Store().HasKey(Keys::LevelCompleted("Level_1_")));
    EXPECT_EQ(game->GetScene().FindByName("WinPopup(Clone)"), nullptr);
    EXPECT_TRUE(
        Find("Canvas/PicsImage/PicsSolved")->GetComponent<engine::SpriteRenderer>()->Enabled());
    for (const char* hint :
         {"Canvas/HintAddOneLetter", "Canvas/HintSolvePics", "Canvas/HintClearField"}) {
        EXPECT_FALSE(Find(hint)->ActiveSelf()) << hint;
    }
    ASSERT_TRUE(Find("Canvas/NextAfterWin")->ActiveInHierarchy());
    EXPECT_EQ(UiTextOf("Canvas/NextAfterWin/Text"), "NEXT");
    // Hints earned and the solve both flash at the balance, for three seconds.
    Frames(1);
    EXPECT_EQ(CountNamed(game->GetScene(), "PuzzleLightingHints(Clone)"), 2);
    EXPECT_EQ(UiTextOf("Canvas/TopBox/Hints"), "11");
    Frames(180);
    EXPECT_EQ(CountNamed(game->GetScene(), "PuzzleLightingHints(Clone)"), 0);

    // After the solve a field tap is only a sound.
    Tap(Fields().front());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter"}));
    EXPECT_EQ(LetterOf(Fields().front()), "J");

    // The next run opens the picture solved: nothing to play, nothing more to earn.
    Start();
    Open("Level_1_", 0);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"J", "A", "W", "S"}));
    Frames(2);
    EXPECT_EQ(Balance(), 11);
    EXPECT_EQ(UiTextOf("Canvas/TotalSolvedWordsGame"), "1/14");
}

TEST_F(PuzzleTapsTest, AWrongFullRowShakesAndKeepsItsLetters) {
    Start();
    Open("Level_1_", 0);  // JAWS
    Spell({"S", "W", "A"});
    Sounds();
    Spell({"J"});
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Lose"}));
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"S", "W", "A", "J"}));
    for (const GameObject* field : Fields())
        EXPECT_TRUE(field->GetComponent<engine::Animation>()->IsPlaying("WrongAnswer"));
    EXPECT_EQ(Solved("Level_1_"), (std::vector<bool>{false, false, false}));

    // With the row full a tile moves nothing, and the row is judged again.
    Frames(60);
    GameObject* spare = AnyFreeTile();
    Tap(spare);
    EXPECT_FALSE(Used(spare));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Lose"}));
    EXPECT_TRUE(Fields().front()->GetComponent<engine::Animation>()->IsPlaying("WrongAnswer"));
}

TEST_F(PuzzleTapsTest, ATitleEndingInABreakHasNoLastFieldToJudge) {
    Start();
    Open("Level_2_", 10);  // UP/
    Sounds();
    Spell({"P", "U"});
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"P", "U"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Button Letter"}));
    Tap(Fields()[0]);
    Tap(Fields()[1]);
    Spell({"U", "P"});
    EXPECT_EQ(Solved("Level_2_")[10], true);
}

TEST_F(PuzzleTapsTest, AFieldTapReturnsTheLowestNumberedUsedTileWithItsLetter) {
    Start();
    Open("Level_1_", 1);  // TOY STORY: fields T O Y S T O R Y
    std::vector<GameObject*> tees;
    for (GameObject* tile : Tiles()) {
        if (LetterOf(tile) == "T") tees.push_back(tile);
    }
    ASSERT_GE(tees.size(), 2u);
    GameObject* lowest = tees.front();
    GameObject* later = tees.back();
    // The later T goes into the first field, the lowest T into the fifth.
    Tap(later);
    Spell({"O", "Y", "S"});
    Tap(lowest);
    ASSERT_EQ(LetterOf(Fields()[4]), "T");
    ASSERT_TRUE(Used(lowest) && Used(later));

    Sounds();
    Tap(Fields()[0]);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter"}));
    EXPECT_EQ(FieldLetters(), (std::vector<std::string>{"", "O", "Y", "S", "T", "", "", ""}));
    EXPECT_FALSE(Used(lowest));
    EXPECT_TRUE(Used(later));
    const engine::Vec3 scale = lowest->transform.localScale;
    EXPECT_NEAR(scale.x, 1.0f, 1e-5);  // shrunk to 0.4 by "FadeOut", grown back by 0.6
    EXPECT_NEAR(scale.y, 1.0f, 1e-5);
    EXPECT_NEAR(scale.z, 1.0f, 1e-5);
    // Back to opaque white, through its "FadeIn".
    EXPECT_TRUE(lowest->GetComponent<engine::Animation>()->IsPlaying("FadeIn"));
    Frames(20);
    EXPECT_EQ(lowest->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(TextMeshOf(lowest->FindChild("Letter")), "T");
    EXPECT_EQ(lowest->FindChild("Letter")->GetComponent<engine::TextMesh>()->color,
              (engine::Color{1, 1, 1, 1}));

    // An empty field gives only the sound; the returned tile fills the first empty field.
    Tap(Fields()[0]);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter"}));
    Tap(lowest);
    EXPECT_EQ(LetterOf(Fields()[0]), "T");
    EXPECT_EQ(LetterOf(Fields()[5]), "");
}

TEST_F(PuzzleTapsTest, ThePictureEnlargesAndRestores) {
    Start();
    Open("Level_1_", 0);
    const auto* animation = Find("Canvas/PicsImage/Picture")->GetComponent<engine::Animation>();
    Sounds();
    Tap("Canvas/PicsImage/Picture");
    EXPECT_TRUE(animation->IsPlaying("LookPics"));
    Frames(30);
    Tap("Canvas/PicsImage/Picture");
    EXPECT_TRUE(animation->IsPlaying("ClosePics"));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Light Up", "Light Up"}));
    Frames(30);
    EXPECT_NEAR(Find("Canvas/PicsImage/Picture")->transform.localScale.x, 1.0f, 1e-5);
}

TEST_F(PuzzleTapsTest, PicturesChangeByTheArrowsAndTheLevelEndsAtThePictureList) {
    Start();
    Open("Level_1_", 0);
    Tap("Canvas/NextPicsButton");
    EXPECT_EQ(Selection().picture, 1);
    EXPECT_EQ(game->CurrentScreen(), 3);
    EXPECT_EQ(Fields().size(), 8u);  // TOY STORY
    Tap("Canvas/NextPicsButton");
    EXPECT_EQ(Selection().picture, 2);
    Tap("Canvas/PreviousPicsButton");
    EXPECT_EQ(Selection().picture, 1);
    EXPECT_EQ(Sounds().front(), "Light Switch");

    // The last picture of a level that is not complete stays, and shows an interstitial
    // when one is loaded, to a player who has consented.
    game->Store().SetInt(Keys::kPrivacyAccepted, 1);
    Open("Level_1_", 2);
    AdvertisingSdk& ads = run->Advertising();
    ads.Start("0123456789abcdef0123456789abcdef0123456789abcdef",
              {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    ads.SetInterstitialPacing(0, 0);
    ads.MarkLoaded(AdType::Interstitial);
    Tap("Canvas/ButtonNext");
    EXPECT_EQ(Selection().picture, 2);
    EXPECT_EQ(game->CurrentScreen(), 3);
    EXPECT_TRUE(ads.IsShowing(AdType::Interstitial));
    EXPECT_TRUE(Has(log.Infos(), "Interstitial loaded"));
    EXPECT_TRUE(Has(log.Infos(), "Interstitial opened"));
    ads.CloseShownVideo();
    EXPECT_TRUE(Has(log.Infos(), "Interstitial closed"));

    // The way back to the picture list is always there.
    Tap("Canvas/TopBox/BackToPics");
    EXPECT_EQ(game->CurrentScreen(), 2);
}

}  // namespace
}  // namespace stillframe::puzzle_test
