/*
 * Drives the running game through advertising events and checks the exact log lines each one
 * writes. The events are table rows of a setup step, an act step and expected lines; ExpectLines
 * resets the ads, runs the setup, clears the log, runs the act and compares. VideoRows builds the
 * rewarded-video rows once, and two fixtures run them through a Screen, one from the menu's shop
 * popup and one from an open puzzle. Each fixture then adds rows of its own, for the banner or the
 * interstitial. The rows of a test share one running game, so what one row leaves behind is there
 * when the next begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "services/AdvertisingSdk.h"
#include "services/AdvertisingStart.h"
#include "tests/game/PuzzleTestSupport.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe {
namespace {

// One advertising event: how to bring it about from a running game, and the log lines it
// writes. `setup` may log what it likes; only what `act` logs is compared.
struct EventRow {
    const char* event;
    std::function<void()> setup;
    std::function<void()> act;
    // Compared whole and in order, so a missing, extra or swapped line fails the row.
    std::vector<std::string> lines;
};

// What the screen under test offers the rows: its way of showing a video, a tap at an
// object's path, and game time.
struct Screen {
    std::function<void()> showVideo;
    std::function<void(const std::string&)> tap;
    // Takes seconds of game time, which ScreenOf turns into frames; no real time is waited for.
    std::function<void(double)> wait;
};

constexpr AdType kVideo = AdType::RewardedVideo;

// The rewarded-video events, which AdsManager and PuzzleController log alike.
std::vector<EventRow> VideoRows(AdvertisingSdk& ads, const Screen& screen) {
    // The rows run after this function has returned, so the lambdas keep a copy of the screen. The
    // SDK is held by reference and must outlive the rows.
    const auto showLoaded = [&ads, screen] {
        ads.MarkLoaded(kVideo);
        screen.showVideo();
    };
    // ExpectLines has already marked a video loaded before the first row acts, so that row also
    // requires a repeated mark to write its line again.
    return {
        {"video loaded", [] {}, [&ads] { ads.MarkLoaded(kVideo); }, {"Video loaded"}},
        {"video failed to load",
         [&ads] {
             // The loaded video is expired first so that a fresh load is under way; the armed
             // failure then falls on that load, and the wait carries it to its end.
             ads.MarkLoaded(kVideo);
             ads.Expire(kVideo);
             ads.FailNextLoad(kVideo);
         },
         [screen] { screen.wait(AdvertisingSdk::kLoadSeconds); },
         {"Video failed"}},
        {"video failed to show",
         [&ads] {
             ads.MarkLoaded(kVideo);
             // Only the show is made to fail: the video is loaded, so the request gets as far as
             // showing it.
             ads.FailNextShow(kVideo);
         },
         screen.showVideo,
         {"Video show failed"}},
        {"video shown", [&ads] { ads.MarkLoaded(kVideo); }, screen.showVideo, {"Video shown"}},
        {"video clicked",
         showLoaded,
         [screen] { screen.tap("HouseAd/Backdrop"); },
         {"Video clicked"}},
        {"video closed early",
         showLoaded,
         [screen] { screen.tap("HouseAd/CloseButton"); },
         {"Video closed"}},
        // The reward is a hint, not a line.
        {"video watched to its end",
         showLoaded,
         [screen] { screen.wait(AdvertisingSdk::kVideoSeconds); },
         {"Video closed"}},
        {"video expired",
         [&ads] { ads.MarkLoaded(kVideo); },
         [&ads] { ads.Expire(kVideo); },
         {"Video expired"}},
    };
}

// Each row from a screen with no ad on it and an ad of every type loaded, so that no load
// under way arrives during a row and writes its line there.
void ExpectLines(AdvertisingSdk& ads, engine::Log& log, const std::vector<EventRow>& rows) {
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.event);
        // A row may leave its ad open, as "video shown" does before "video clicked". Closing comes
        // before the marking below, so an ad used up by the last row is loaded again.
        ads.CloseShownVideo();
        for (const AdType type : {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo})
            ads.MarkLoaded(type);
        row.setup();
        // Cleared between the two steps, so lines from the reset and from the setup never count.
        log.Clear();
        row.act();
        EXPECT_EQ(log.Infos(), row.lines);
        // Errors are checked apart from the info lines, since an error would not show up in the
        // comparison above.
        EXPECT_TRUE(log.Errors().empty());
    }
}

// Tap and Frames belong to the fixtures, so each test passes them in as lambdas. Seconds become
// frames at 60 a second, rounded up so the wait is never short: 0.51 s is 30.6, hence 31 frames.
// The tiny subtraction keeps a product such as 120.0000000001 at 120 instead of 121.
Screen ScreenOf(std::function<void()> showVideo, std::function<void(const std::string&)> tap,
                std::function<void(int)> frames) {
    return {std::move(showVideo), std::move(tap),
            [frames](double seconds) { frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }};
}

}  // namespace

namespace menu_test {
namespace {

class AdsMenuEventsTest : public MenuTest {
protected:
    AdvertisingSdk& Ads() { return run->Advertising(); }
};

TEST_F(AdsMenuEventsTest, AdsManagerAndTheBannerLogEveryEvent) {
    Start();
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    // The shop popup stays open for the video rows, whose showVideo taps its free-hint button.
    Tap(Menu("ShopButton"));
    Settle();
    ASSERT_TRUE(Ads().IsBannerShown());
    const Screen screen =
        ScreenOf([this] { Tap(Menu("ShopPopup/HintFreeButton")); },
                 [this](const std::string& path) { Tap(path); }, [this](int n) { Frames(n); });
    ExpectLines(Ads(), log, VideoRows(Ads(), screen));

    constexpr AdType kBanner = AdType::Banner;
    AdvertisingStart* banner = Find("Databases")->GetComponent<AdvertisingStart>();
    ASSERT_NE(banner, nullptr);
    // A stale banner comes down; its successor goes up when it loads.
    const auto stale = [this] {
        Ads().MarkLoaded(kBanner);
        Ads().Expire(kBanner);
    };
    ExpectLines(
        Ads(), log,
        {
            {"banner loaded", [] {}, [this] { Ads().MarkLoaded(kBanner); }, {"banner loaded"}},
            {"banner failed to load",
             [this, stale] {
                 stale();
                 // Armed after the old banner has expired, so it hits the successor's load.
                 Ads().FailNextLoad(kBanner);
             },
             [screen] { screen.wait(AdvertisingSdk::kBannerLoadSeconds); },
             {"banner failed"}},
            {"banner shown",
             stale,
             [screen] { screen.wait(AdvertisingSdk::kBannerLoadSeconds); },
             {"banner loaded", "banner opened"}},
            {"banner failed to show",
             [this, stale] {
                 // With the old banner down, marking the successor loaded in the act leads
                 // straight to its show, which fails; hence two lines and no wait.
                 stale();
                 Ads().FailNextShow(kBanner);
             },
             [this] { Ads().MarkLoaded(kBanner); },
             {"banner loaded", "banner failed to show"}},
            {"banner clicked",
             [this, banner] {
                 Ads().MarkLoaded(kBanner);
                 // The row before ended in a failed show, so the banner is put up explicitly
                 // before the tap needs its strip.
                 banner->ShowBanner();
             },
             [screen] { screen.tap("HouseBanner/Strip"); },
             {"banner clicked"}},
            {"banner expired",
             [this] { Ads().MarkLoaded(kBanner); },
             [this] { Ads().Expire(kBanner); },
             {"banner expired"}},
        });
}

}  // namespace
}  // namespace menu_test

namespace puzzle_test {
namespace {

class AdsPuzzleEventsTest : public PuzzleTest {
protected:
    // Runs before the test body, so the settings are in place when it calls Start.
    AdsPuzzleEventsTest() {
        settings = {std::string(kKey), "", "", "", ""};
        // Each row's interstitial whenever the row asks for it; the pace has a test of its own.
        settings.interstitialGraceSeconds = 0;
        settings.interstitialMinSeconds = 0;
    }

    static constexpr std::string_view kKey = "00112233445566778899aabbccddeeff0011223344556677";
    AdvertisingSdk& Ads() { return run->Advertising(); }
};

TEST_F(AdsPuzzleEventsTest, PuzzleControllerLogsEveryVideoAndInterstitialEvent) {
    // Consent is already in the store, so the ads start without the popup being tapped; the
    // assertion on IsStarted below depends on it.
    Start(kPuzzleLevels,
          [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
    Open("Level_1_", 0);
    ASSERT_TRUE(Ads().IsStarted());
    // The video is requested from the controller directly, not through a button. Controller() is
    // called afresh each time, so no pointer is kept across the NextLevel calls of the later rows.
    const Screen screen =
        ScreenOf([this] { Controller().GetFreeHints(); },
                 [this](const std::string& path) { Tap(path); }, [this](int n) { Frames(n); });
    ExpectLines(Ads(), log, VideoRows(Ads(), screen));

    constexpr AdType kInterstitial = AdType::Interstitial;
    const auto showLoaded = [this] {
        Ads().MarkLoaded(kInterstitial);
        // Moving on to the next level is what brings up the loaded interstitial.
        Controller().NextLevel();
    };
    ExpectLines(Ads(), log,
                {
                    {"interstitial loaded",
                     [] {},
                     [this] { Ads().MarkLoaded(kInterstitial); },
                     {"Interstitial loaded"}},
                    {"interstitial failed to load",
                     [this] {
                         Ads().MarkLoaded(kInterstitial);
                         Ads().Expire(kInterstitial);
                         // As with the video, the failure is meant for the load that follows the
                         // expiry, not for the ad just marked loaded.
                         Ads().FailNextLoad(kInterstitial);
                     },
                     [screen] { screen.wait(AdvertisingSdk::kLoadSeconds); },
                     {"Interstitial failed"}},
                    {"interstitial failed to show",
                     [this] {
                         Ads().MarkLoaded(kInterstitial);
                         Ads().FailNextShow(kInterstitial);
                     },
                     [this] { Controller().NextLevel(); },
                     {"Interstitial show failed"}},
                    {"interstitial shown",
                     [this] { Ads().MarkLoaded(kInterstitial); },
                     [this] { Controller().NextLevel(); },
                     {"Interstitial opened"}},
                    {"interstitial clicked",
                     showLoaded,
                     [screen] { screen.tap("HouseAd/Backdrop"); },
                     {"Interstitial clicked"}},
                    {"interstitial closed",
                     showLoaded,
                     [screen] { screen.tap("HouseAd/CloseButton"); },
                     {"Interstitial closed"}},
                    {"interstitial expired",
                     [this] { Ads().MarkLoaded(kInterstitial); },
                     [this] { Ads().Expire(kInterstitial); },
                     {"Interstitial expired"}},
                });
}

}  // namespace
}  // namespace puzzle_test
}  // namespace stillframe
