/*
 * Checks how the ad service takes an ad from loaded to shown to closed, and which listener calls
 * it makes on the way. One recorder listens for videos, interstitials and the banner together, so
 * their events land in a single list whose order can be compared. The tests drive each stage by
 * hand: Start names the served types, MarkLoaded stands for an ad arriving, Show puts it up, and
 * FinishShownVideo or CloseShownVideo takes it down. Advance moves the play time that the
 * interstitial pacing is measured in.
 */
#include "services/AdvertisingSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stillframe {
namespace {

// Writes down every event it hears.
class Recorder : public RewardedVideoListener, public InterstitialListener, public BannerListener {
public:
    // Oldest event first. Nothing empties it by itself, so a test that cares only about later
    // events clears it first.
    std::vector<std::string> heard;

    void OnRewardedVideoLoaded(bool) override { heard.push_back("video loaded"); }
    void OnRewardedVideoFailedToLoad() override { heard.push_back("video failed"); }
    void OnRewardedVideoShowFailed() override { heard.push_back("video show failed"); }
    void OnRewardedVideoShown() override { heard.push_back("video shown"); }
    void OnRewardedVideoFinished(double amount, const std::string&) override {
        // The amount is cut to a whole number: a reward of 1.0 reads "video finished 1", where the
        // double itself would print as "1.000000".
        heard.push_back("video finished " + std::to_string(static_cast<int>(amount)));
    }
    void OnRewardedVideoClosed(bool finished) override {
        heard.push_back(finished ? "video closed finished" : "video closed early");
    }
    void OnRewardedVideoExpired() override { heard.push_back("video expired"); }
    void OnRewardedVideoClicked() override { heard.push_back("video clicked"); }
    void OnInterstitialLoaded(bool) override { heard.push_back("interstitial loaded"); }
    void OnInterstitialFailedToLoad() override { heard.push_back("interstitial failed"); }
    void OnInterstitialShowFailed() override { heard.push_back("interstitial show failed"); }
    void OnInterstitialShown() override { heard.push_back("interstitial shown"); }
    void OnInterstitialClosed() override { heard.push_back("interstitial closed"); }
    void OnInterstitialClicked() override { heard.push_back("interstitial clicked"); }
    void OnInterstitialExpired() override { heard.push_back("interstitial expired"); }
    void OnBannerLoaded(int, bool) override { heard.push_back("banner loaded"); }
    void OnBannerFailedToLoad() override { heard.push_back("banner failed"); }
    void OnBannerShown() override { heard.push_back("banner shown"); }
    void OnBannerShowFailed() override { heard.push_back("banner show failed"); }
    void OnBannerClicked() override { heard.push_back("banner clicked"); }
    void OnBannerExpired() override { heard.push_back("banner expired"); }
};

class AdvertisingSdkTest : public ::testing::Test {
protected:
    // The listeners are set in the constructor body because `life` is declared last: by then it
    // has been built, while an initialiser of `sdk` would run before it exists.
    AdvertisingSdkTest() {
        sdk.SetRewardedVideoListener(&recorder, life);
        sdk.SetInterstitialListener(&recorder, life);
        sdk.SetBannerListener(&recorder, life);
    }

    void StartAll() {
        sdk.Start("0123456789abcdef0123456789abcdef0123456789abcdef",
                  {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    }

    AdvertisingSdk sdk;
    Recorder recorder;
    std::shared_ptr<engine::Lifetime> life = std::make_shared<engine::Lifetime>();
};

TEST_F(AdvertisingSdkTest, NothingHappensBeforeStart) {
    EXPECT_FALSE(sdk.MarkLoaded(AdType::RewardedVideo));
    EXPECT_FALSE(sdk.IsLoaded(AdType::RewardedVideo));
    sdk.Show(AdType::RewardedVideo);
    sdk.Show(AdType::Banner);
    EXPECT_FALSE(sdk.FinishShownVideo());
    // A Show before Start reports nothing, not even a failure. After Start, showing a video that
    // has not loaded does report "video show failed".
    EXPECT_TRUE(recorder.heard.empty());

    // Only the types asked for at start are served.
    sdk.Start("0123456789abcdef0123456789abcdef0123456789abcdef", {AdType::Banner}, true);
    EXPECT_FALSE(sdk.MarkLoaded(AdType::Interstitial));
    EXPECT_TRUE(sdk.MarkLoaded(AdType::Banner));
}

TEST_F(AdvertisingSdkTest, AVideoPaysOnlyWhenWatchedToItsEnd) {
    StartAll();
    // No video has loaded yet, so this call gives the "video show failed" that opens the expected
    // list.
    sdk.Show(AdType::RewardedVideo);
    ASSERT_TRUE(sdk.MarkLoaded(AdType::RewardedVideo));
    ASSERT_TRUE(sdk.IsLoaded(AdType::RewardedVideo));
    sdk.Show(AdType::RewardedVideo);
    // Showing uses the ad up, so the next video needs a MarkLoaded of its own.
    EXPECT_FALSE(sdk.IsLoaded(AdType::RewardedVideo));
    EXPECT_TRUE(sdk.FinishShownVideo());
    // The first call ended the video and sent both "finished" and "closed finished". With no video
    // left on screen, the second returns false and adds no event.
    EXPECT_FALSE(sdk.FinishShownVideo());
    sdk.MarkLoaded(AdType::RewardedVideo);
    sdk.Show(AdType::RewardedVideo);
    // Closing without finishing sends only "video closed early". No "video finished" comes before
    // it, so nothing is paid.
    sdk.CloseShownVideo();
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"video show failed", "video loaded", "video shown",
                                        "video finished 1", "video closed finished", "video loaded",
                                        "video shown", "video closed early"}));
}

TEST_F(AdvertisingSdkTest, InterstitialsAndTheBannerReportTheirEvents) {
    StartAll();
    sdk.Show(AdType::Banner);  // before it has loaded: it comes up once it does
    sdk.MarkLoaded(AdType::Banner);
    sdk.MarkLoaded(AdType::Interstitial);
    sdk.Show(AdType::Interstitial);
    // No video is up here: the call ends the interstitial instead, which gives "interstitial
    // closed". The banner stays on screen.
    sdk.FinishShownVideo();
    EXPECT_TRUE(sdk.IsBannerShown());
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"banner loaded", "banner shown", "interstitial loaded",
                                        "interstitial shown", "interstitial closed"}));
}

// The network's cap, at the game's default pace: nothing in the first 120 s of play, then at
// most one interstitial per 180 s counted from the last one shown. The ad has always arrived;
// only the pacing decides.
TEST_F(AdvertisingSdkTest, InterstitialsCountAsLoadedOnlyAtTheirPace) {
    sdk.SetInterstitialPacing(120, 180);
    sdk.Advance(30);  // play before consent counts too
    StartAll();
    ASSERT_TRUE(sdk.MarkLoaded(AdType::RewardedVideo));
    EXPECT_TRUE(sdk.IsLoaded(AdType::RewardedVideo));  // videos are the player's choice: no cap
    struct Step {
        double at;  // seconds of play
        bool loaded;
        bool show;
    };
    const Step steps[] = {
        {30, false, true},  // in the grace: a show fails and starts no interval
        {119.5, false, false},
        {120, true, true},    // the grace is over: the first one
        {200, false, false},  // 80 s after it
        {299.5, false, true},
        {300, true, false},  // 180 s after the one shown, not after the failed show
        {450, true, true},   // an ad left unshown stays loaded
        {630, true, false},
    };
    // Matches the 30 s already advanced before the start, so the first step advances by 0 and the
    // times in the table are total seconds of play.
    double now = 30;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        sdk.Advance(step.at - now);
        now = step.at;
        // Repeated at every step so that an ad is there even after the last one was shown. A false
        // from IsLoaded can then come only from the pacing.
        sdk.MarkLoaded(AdType::Interstitial);
        EXPECT_EQ(sdk.IsLoaded(AdType::Interstitial), step.loaded);
        if (!step.show) continue;
        recorder.heard.clear();
        sdk.Show(AdType::Interstitial);
        EXPECT_EQ(sdk.IsShowing(AdType::Interstitial), step.loaded);
        EXPECT_EQ(recorder.heard.back(),
                  step.loaded ? "interstitial shown" : "interstitial show failed");
        // Takes down the interstitial if one came up, so that IsShowing at a later step speaks of
        // that step's own Show.
        sdk.CloseShownVideo();
    }
}

TEST_F(AdvertisingSdkTest, AListenerThatIsGoneIsNeverCalled) {
    StartAll();
    sdk.MarkLoaded(AdType::RewardedVideo);
    sdk.Show(AdType::RewardedVideo);
    recorder.heard.clear();
    // The recorder itself still exists; only the flag says its owner is gone. The finish below
    // would otherwise record two events.
    life->alive = false;
    sdk.FinishShownVideo();
    sdk.MarkLoaded(AdType::Interstitial);
    sdk.MarkLoaded(AdType::Banner);
    // Goes one step further: the test now drops its own pointer to the lifetime as well, and a
    // loaded video must still reach nobody.
    life.reset();
    sdk.MarkLoaded(AdType::RewardedVideo);
    EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
}  // namespace stillframe
