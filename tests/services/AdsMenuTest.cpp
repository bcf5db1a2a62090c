#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Button.h"
#include "services/AdvertisingSdk.h"
#include "services/AdvertisingStart.h"
#include "services/HouseAds.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// The main menu with advertising as a run has it: the SDK's frame hook on the engine, as main
// adds it, and a fresh SDK for each run, as a fresh process has.
class AdsMenuTest : public MenuTest {
protected:
    void Launch() { Start(); }
    // The player accepts the consent popup; the menu comes up again, and starts the SDK in its
    // first frame.
    void Consent() { Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept")); }
    void Wait(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }
    void OpenShop() {
        Tap(Menu("ShopButton"));
        Settle();
    }

    int Balance() const { return game->Store().GetInt(Keys::kHintBalance); }
    std::string BalanceText() const { return Text(Menu("ShopPopup/YourHints/TotalHints")); }
    AdvertisingStart* Banner() const {
        GameObject* databases = Find("Databases");
        return databases ? databases->GetComponent<AdvertisingStart>() : nullptr;
    }
    bool Logged(const std::string& line) const {
        const std::vector<std::string> lines = log.Infos();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    AdvertisingSdk& Ads() { return run->Advertising(); }
};

TEST_F(AdsMenuTest, WithoutConsentNothingStartsAndAResetTakesTheOfferAway) {
    Launch();
    Wait(2);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->Enabled());
    EXPECT_FALSE(Ads().IsStarted());
    EXPECT_EQ(Find(HouseAds::kBannerName), nullptr);
    // The consent popup covers the shop, so the control is clicked as its binding runs.
    const int balance = Balance();
    Find(Menu("ShopPopup/HintFreeButton"))->GetComponent<engine::Button>()->Click();
    Wait(6);
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Balance(), balance);
    EXPECT_TRUE(log.Infos().empty());

    // After a reset the SDK of this run still serves, but consent is gone with the rest.
    Consent();
    Wait(1);
    ASSERT_TRUE(Ads().IsLoaded(AdType::RewardedVideo));
    ResetProgress();
    ASSERT_TRUE(Shown(Menu("PopupGDPR")));
    EXPECT_FALSE(Banner()->Enabled());
    // The SDK runs on, but without consent its banner comes down and nothing is shown.
    EXPECT_FALSE(Ads().IsBannerShown());
    EXPECT_EQ(Find(HouseAds::kBannerName), nullptr);
    Find(Menu("ShopPopup/HintFreeButton"))->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_TRUE(Ads().IsLoaded(AdType::RewardedVideo));

    // Consent given again brings the banner back.
    Consent();
    Wait(1);
    EXPECT_TRUE(Ads().IsBannerShown());
}

// NOT NOW closes the consent popup for the run without storing "Privacy": nothing about ads
// starts, across screen changes too; the video offer says why and leads to the privacy page.
// The question comes back with a reset and at the next start.
TEST_F(AdsMenuTest, NotNowKeepsAdsOffForTheRunAndTheQuestionComesBack) {
    Launch();
    const std::string notNow = Menu("PopupGDPR/PanelGDPR/ButtonNotNow");
    const std::string offer = Menu("ShopPopup/HintFreeText");
    struct Language {
        const char* frame;
        const char* notNow;
        const char* offer;
    };
    const Language languages[] = {
        {"RussianLangFrame", "НЕ СЕЙЧАС", "ДЛЯ ВИДЕО НУЖНО\nВАШЕ СОГЛАСИЕ"},
        {"DeutschLangFrame", "NICHT JETZT", "VIDEOS BRAUCHEN\nDEINE ZUSTIMMUNG"},
        {"EnglishLangFrame", "NOT NOW", "VIDEOS NEED\nYOUR CONSENT"},
    };
    Tap(Menu("PopupGDPR/PanelGDPR/ChooseLangButton"));
    for (const Language& language : languages) {
        Tap(Menu("SettingsPopup/LangPopup/") + language.frame);
        EXPECT_EQ(Text(notNow + "/ButtonNotNowText"), language.notNow);
        EXPECT_EQ(Text(offer), language.offer);
    }
    Back();
    Settle();

    Tap(notNow);
    Settle();
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));
    EXPECT_EQ(Stored("Privacy"), "absent");
    OpenShop();
    const int balance = Balance();
    Tap(Menu("ShopPopup/HintFreeButton"));
    EXPECT_EQ(platform->OpenedUrls(),
              std::vector<std::string>{"https://maker.example/privacy-policy/"});
    Tap(Menu("ShopPopup/CloseButton"));

    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    Tap("LevelSelect/Canvas/TopBox/BackButton");
    ASSERT_EQ(game->CurrentScreen(), 0);
    Settle();
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));
    Wait(3);
    EXPECT_FALSE(Ads().IsStarted());
    EXPECT_FALSE(Banner()->Enabled());
    EXPECT_EQ(Find(HouseAds::kBannerName), nullptr);
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Balance(), balance);

    ResetProgress();
    EXPECT_TRUE(Shown(Menu("PopupGDPR")));
    Tap(notNow);
    Settle();

    Launch();
    EXPECT_TRUE(Shown(Menu("PopupGDPR")));
    EXPECT_EQ(Stored("Privacy"), "absent");
    Consent();
    EXPECT_EQ(Stored("Privacy"), "integer:1");
    EXPECT_TRUE(Ads().IsStarted());
    EXPECT_EQ(Text(offer), "WATCH VIDEO\nTO GET 1 HINT");
}

TEST_F(AdsMenuTest, AWatchedVideoPaysExactlyOneHintAndAClosedOneNothing) {
    Launch();
    Consent();
    EXPECT_TRUE(Banner()->Enabled());
    EXPECT_TRUE(Ads().IsStarted());
    EXPECT_TRUE(Ads().MuteVideosIfCallsMuted());
    Frames(29);
    EXPECT_FALSE(Ads().IsBannerShown());
    Frames(1);
    EXPECT_TRUE(Ads().IsBannerShown());
    ASSERT_NE(Find(HouseAds::kBannerName), nullptr);
    Frames(29);
    EXPECT_FALSE(Ads().IsLoaded(AdType::RewardedVideo));
    Frames(1);
    EXPECT_TRUE(Ads().IsLoaded(AdType::RewardedVideo));

    OpenShop();
    const int balance = Balance();
    EXPECT_EQ(BalanceText(), std::to_string(balance));
    Tap(Menu("ShopPopup/HintFreeButton"));
    ASSERT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Text("HouseAd/Countdown"), "Reward in 5");
    // The shop's close control lies under the ad: the tap is the ad's, not the shop's.
    Tap(Menu("ShopPopup/CloseButton"));
    EXPECT_TRUE(Shown(Menu("ShopPopup")));
    EXPECT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_TRUE(Logged("Video clicked"));

    // The video counts from the frame after it came up: with the shop tap, 121 of its 300.
    Wait(2);
    EXPECT_EQ(Text("HouseAd/Countdown"), "Reward in 3");
    Frames(300 - 121 - 1);
    EXPECT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Balance(), balance);
    Frames(1);
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Find(HouseAds::kFullScreenName), nullptr);
    EXPECT_EQ(Balance(), balance + 1);
    EXPECT_EQ(BalanceText(), std::to_string(balance + 1));

    // The next video comes after the same delay; closed early, it pays nothing.
    EXPECT_FALSE(Ads().IsLoaded(AdType::RewardedVideo));
    Wait(1);
    ASSERT_TRUE(Ads().IsLoaded(AdType::RewardedVideo));
    Tap(Menu("ShopPopup/HintFreeButton"));
    Wait(4);
    Tap("HouseAd/CloseButton");
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Find(HouseAds::kFullScreenName), nullptr);
    Wait(2);
    EXPECT_EQ(Balance(), balance + 1);
    EXPECT_EQ(BalanceText(), std::to_string(balance + 1));
    // The banner stays through it all, and across screens.
    Tap(Menu("ShopPopup/CloseButton"));
    Tap(Menu("PlayButton"));
    EXPECT_EQ(game->CurrentScreen(), 1);
    EXPECT_NE(Find(HouseAds::kBannerName), nullptr);
}

TEST_F(AdsMenuTest, AnInvalidKeyLogsOneLineWithoutItAndNothingLoads) {
    Launch();
    Consent();
    const std::string valid(kSecretKey);
    std::string capitals = valid;
    capitals[10] = 'A';
    std::string notHex = valid;
    notHex[0] = 'g';
    const struct {
        const char* what;
        std::string key;
    } cases[] = {
        {"47 characters", valid.substr(0, 47)},
        {"49 characters", valid + "0"},
        {"a capital", capitals},
        {"not hexadecimal", notHex},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = {c.key, "https://maker.example", "play.example", "org.example.stillframe",
                    "https://config.example"};
        log.Clear();
        Launch();
        Wait(2);
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("advertisingAppKey"), std::string::npos) << errors[0];
        if (!c.key.empty()) {
            for (const engine::LogLine& line : log.Lines())
                EXPECT_EQ(line.text.find(c.key), std::string::npos) << line.text;
        }
        EXPECT_FALSE(Ads().IsStarted());
        EXPECT_FALSE(Ads().IsLoaded(AdType::RewardedVideo));
        EXPECT_EQ(Find(HouseAds::kBannerName), nullptr);
        EXPECT_TRUE(log.Infos().empty());
    }
}

}  // namespace
}  // namespace stillframe::menu_test
