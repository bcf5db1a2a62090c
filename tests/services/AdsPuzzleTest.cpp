#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "engine/core/TextMesh.h"
#include "services/AdvertisingSdk.h"
#include "services/HouseAds.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// The puzzle screen of a run whose player has given consent: the main menu started the SDK,
// whose frame hook is on the engine as main puts it.
class AdsPuzzleTest : public PuzzleTest {
protected:
    AdsPuzzleTest() {
        settings = {"00112233445566778899aabbccddeeff0011223344556677", "", "", "", ""};
    }

    void StartWithConsent() {
        Start(kPuzzleLevels,
              [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
        ASSERT_TRUE(Ads().IsStarted());
    }

    AdvertisingSdk& Ads() { return run->Advertising(); }
};

TEST_F(AdsPuzzleTest, TheLastPictureOfAnUnsolvedLevelShowsTheInterstitialOnceLoaded) {
    settings.interstitialGraceSeconds = 0;  // the pace has a test of its own
    StartWithConsent();
    Open("Level_1_", 2);  // the last of three
    Tap("Canvas/ButtonNext");
    EXPECT_EQ(Find(std::string(HouseAds::kFullScreenName)), nullptr);
    Frames(60);
    ASSERT_TRUE(Ads().IsLoaded(AdType::Interstitial));
    Tap("Canvas/ButtonNext");
    ASSERT_TRUE(Ads().IsShowing(AdType::Interstitial));
    EXPECT_NE(Find(std::string(HouseAds::kFullScreenName)), nullptr);
    EXPECT_EQ(Selection().picture, 2);
    EXPECT_EQ(game->CurrentScreen(), 3);

    // Neither the board nor the interface below hears a tap while the ad is up.
    Sounds();
    GameObject* tile = AnyFreeTile();
    Tap(tile);
    Tap("Canvas/PreviousPicsButton");
    Tap("Canvas/TopBox/BackToPics");
    EXPECT_FALSE(Used(tile));
    EXPECT_EQ(Selection().picture, 2);
    EXPECT_EQ(game->CurrentScreen(), 3);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Ads().IsShowing(AdType::Interstitial));

    Tap("HouseAd/CloseButton");
    EXPECT_EQ(Find(std::string(HouseAds::kFullScreenName)), nullptr);
    Tap(tile);
    EXPECT_TRUE(Used(tile));
}

// The pace from the settings, met at the end of a level (the last picture of an unsolved one),
// where the game asks for an interstitial; the back button never asks.
TEST_F(AdsPuzzleTest, InterstitialsComeAtTheSettingsPaceAndNeverOnTheWayBack) {
    settings.interstitialGraceSeconds = 3;
    settings.interstitialMinSeconds = 5;
    StartWithConsent();
    Open("Level_1_", 2);
    struct Step {
        const char* what;
        int frames;  // waited before the tap, at 60 a second
        std::string tap;
        bool shows;
    };
    const Step steps[] = {
        {"loaded, in the grace", 120, "Canvas/ButtonNext", false},
        {"the grace is over", 90, "Canvas/ButtonNext", true},
        {"3 s after the last one", 180, "Canvas/ButtonNext", false},
        {"a loaded one, on the way back", 150, "Canvas/TopBox/BackToPics", false},
        {"the end of the level still asks", 0, "Canvas/ButtonNext", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Frames(step.frames);
        const bool back = step.tap == "Canvas/TopBox/BackToPics";
        if (!back && game->CurrentScreen() != 3) Open("Level_1_", 2);
        if (back) {
            ASSERT_TRUE(Ads().IsLoaded(AdType::Interstitial));
        }
        Tap(step.tap);
        EXPECT_EQ(Ads().IsShowing(AdType::Interstitial), step.shows);
        if (back) {
            EXPECT_EQ(game->CurrentScreen(), 2);
        }
        if (step.shows) Tap("HouseAd/CloseButton");
    }
    EXPECT_EQ(game->CurrentScreen(), 3);
}

// Without consent (the player said NOT NOW, or reset the game) the hint popup's video offer
// says videos need it, and its tap opens the privacy page instead of a video. An SDK started
// before a reset shows nothing either.
TEST_F(AdsPuzzleTest, WithoutConsentNoAdShowsAndTheVideoOfferLeadsToThePrivacyPage) {
    settings.privacySite = "https://maker.example";
    settings.interstitialGraceSeconds = 0;
    Start(kPuzzleLevels);
    ASSERT_TRUE(Ads().Start(settings.advertisingAppKey,
                            {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true));
    Open("Level_1_", 2);
    Ads().MarkLoaded(AdType::Interstitial);
    Ads().MarkLoaded(AdType::RewardedVideo);
    Tap("Canvas/ButtonNext");
    EXPECT_FALSE(Ads().IsShowing(AdType::Interstitial));

    Open("Level_1_", 0);
    SetBalance(0);
    Frames(60);
    Tap("Canvas/HintAddOneLetter");
    GameObject* popup = game->GetScene().FindByName("AreYouSurePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Find("AdHints/AdHintsText")->GetComponent<engine::TextMesh>()->text,
              "VIDEOS NEED\nYOUR CONSENT");
    Tap(popup->Find("AdHints/AdHintsButton"));
    EXPECT_EQ(platform.OpenedUrls(),
              std::vector<std::string>{"https://maker.example/privacy-policy/"});
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(game->GetScene().FindByName("AreYouSurePopup(Clone)"), nullptr);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(AdsPuzzleTest, TheHintPopupsVideoPaysOneHintAndKeepsTapsAndKeysToItself) {
    StartWithConsent();
    Open("Level_1_", 0);
    SetBalance(0);
    Frames(60);
    Tap("Canvas/HintAddOneLetter");
    Tap(game->GetScene().FindByName("AreYouSurePopup(Clone)")->Find("AdHints/AdHintsButton"));
    ASSERT_TRUE(Ads().IsShowing(AdType::RewardedVideo));

    // The video counts from the frame after the tap that showed it: 300 frames.
    Sounds();
    GameObject* first = AnyFreeTile();
    Tap(first);
    platform.QueueText(LetterOf(first));
    Frames(300 - 2);
    EXPECT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Balance(), 0);
    // A tap in the frame the video ends in was still meant for the video.
    Tap(first);
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_FALSE(Used(first));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Balance(), 1);
    EXPECT_EQ(UiTextOf("Canvas/TopBox/Hints"), "1");

    Tap(first);
    EXPECT_TRUE(Used(first));
}

}  // namespace
}  // namespace stillframe::puzzle_test
