#include <gtest/gtest.h>

#include <string>

#include "services/AdvertisingSdk.h"
#include "services/HouseAds.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// The puzzle of a player who gave consent and bought "remove ads": the interstitial that
// leaving an unsolved level's last picture would show stays away, the hint popup's video not.
TEST_F(PuzzleTest, WithAdsRemovedNoInterstitialShowsAndVideosStayOnOffer) {
    // Unpaced, so the interstitial would show at once if ads were on.
    settings = {.advertisingAppKey = "00112233445566778899aabbccddeeff0011223344556677",
                .interstitialGraceSeconds = 0,
                .interstitialMinSeconds = 0};
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) {
        store.SetInt(Keys::kPrivacyAccepted, 1);
        store.SetInt(Keys::kAdsRemoved, 1);
    });
    AdvertisingSdk& ads = run->Advertising();
    ASSERT_TRUE(ads.IsStarted());
    Open("Level_1_", 2);
    Frames(60);
    ads.MarkLoaded(AdType::Interstitial);
    Tap("Canvas/ButtonNext");
    EXPECT_FALSE(ads.IsShowing(AdType::Interstitial));
    EXPECT_EQ(Find(std::string(HouseAds::kFullScreenName)), nullptr);
    EXPECT_FALSE(ads.IsBannerShown());
    EXPECT_TRUE(ads.IsLoaded(AdType::RewardedVideo));
}

}  // namespace
}  // namespace stillframe::puzzle_test
