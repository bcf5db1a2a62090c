/*
 * Checks how store and privacy links are built and what the menu does with them. Two tests call
 * Links directly with tables of inputs and expected links, an empty string standing for no link.
 * The other two start the whole menu, tap its buttons and compare the addresses the headless
 * platform was asked to open, the stored RateUs value and the logged errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/Links.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// Letters, digits and . _ ~ - pass unchanged; other bytes become %XX, so the id cannot start a
// second parameter: "a&id=evil" gives "a%26id%3Devil". Encoding goes byte by byte, hence two codes
// for é.
TEST(Links, TheIdentifierFillsOnlyItsOwnSlot) {
    const struct {
        std::string id;
        std::string link;
    } cases[] = {
        {"org.example.still_frame~2-b", "market://details?id=org.example.still_frame~2-b"},
        {"a&id=evil", "market://details?id=a%26id%3Devil"},
        {"../../x y/z", "market://details?id=..%2F..%2Fx%20y%2Fz"},
        {"a#b?c+d%", "market://details?id=a%23b%3Fc%2Bd%25"},
        {"é\n", "market://details?id=%C3%A9%0A"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Links::StoreApp(c.id), c.link);
    }
}

// Trailing slashes are dropped before the path is joined, so "games//" gives
// "games/privacy-policy/". A query or fragment mark is refused because the path would land behind
// it.
TEST(Links, ThePrivacyPageHangsOffTheMakersSite) {
    const struct {
        std::string site;
        std::string link;
    } cases[] = {
        {"https://maker.example", "https://maker.example/privacy-policy/"},
        {"https://maker.example/", "https://maker.example/privacy-policy/"},
        {"HTTP://maker.example/games//", "HTTP://maker.example/games/privacy-policy/"},
        // Not a plain web address: nothing is opened.
        {"", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"maker.example", ""},
        {"javascript:alert(1)//", ""},
        {"https://maker.example/a b", ""},
        {"https://maker.example/?page=", ""},
        {"https://maker.example#", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(Links::PrivacyPolicy(c.site), c.link);
    }
}

TEST_F(MenuTest, PrivacyAndRateButtonsOpenTheLinksFromTheSettings) {
    // Must precede Start, which hands the settings to the new GameRun. The second value feeds the
    // privacy link, the fourth the store link.
    settings = {std::string(kSecretKey), "https://maker.example/", "play.example",
                "org.example&x=1/a b", "https://config.example"};
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonPrivacy"));
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Tap(Menu("SettingsPopup/PrivacyButton"));
    EXPECT_EQ(Stored("RateUs"), "absent");
    Tap(Menu("SettingsPopup/RateUsButton"));
    EXPECT_EQ(platform->OpenedUrls(),
              (std::vector<std::string>{"https://maker.example/privacy-policy/",
                                        "https://maker.example/privacy-policy/",
                                        "market://details?id=org.example%26x%3D1%2Fa%20b"}));
    EXPECT_EQ(Stored("RateUs"), "integer:1");
}

TEST_F(MenuTest, LinksMissingFromTheSettingsOpenNothingAndSaySo) {
    settings = {std::string(kSecretKey), "", "", "", ""};
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonPrivacy"));
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Tap(Menu("SettingsPopup/RateUsButton"));
    EXPECT_TRUE(platform->OpenedUrls().empty());
    // The rating is recorded even though no link could be opened.
    EXPECT_EQ(Stored("RateUs"), "integer:1");
    const std::vector<std::string> errors = log.Errors();
    for (const char* setting : {"\"privacySite\"", "\"applicationId\""}) {
        // Each missing value is needed by one tap in this test, so exactly one error line may name
        // it.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& line) {
                                    return line.find(setting) != std::string::npos;
                                }),
                  1)
            << setting;
    }
}

}  // namespace
}  // namespace stillframe::menu_test
