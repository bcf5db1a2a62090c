#include <gtest/gtest.h>

#include <string>

#include "data/Accessibility.h"
#include "engine/core/CanvasGroup.h"
#include "screens/AccessibilitySwitch.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// The theme's black and white, a step off the pure ones.
constexpr engine::Color kBlack{1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1};
constexpr engine::Color kWhite{254 / 255.0f, 254 / 255.0f, 254 / 255.0f, 1};

struct Option {
    const char* name;
    std::string_view key;
    std::string switchPath;
};

const Option kOptions[] = {
    {"reduce motion", Keys::kReduceMotion, Menu("SettingsPopup/ReduceMotionSwitch")},
    {"high contrast", Keys::kHighContrast, Menu("SettingsPopup/HighContrastSwitch")},
};

class AccessibilitySettingsTest : public MenuTest {
protected:
    void OpenSettings() {
        if (Shown(Menu("PopupGDPR"))) {
            Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
            Settle();
        }
        Tap(Menu("SettingsButton"));
        Settle();
    }
    // What the player sees of a switch: its tick.
    bool LooksOn(const Option& option) const {
        return Text(option.switchPath + "/Mark") == AccessibilitySwitch::kMark;
    }
};

TEST_F(AccessibilitySettingsTest, EachSwitchFlipsIsStoredAndSurvivesARestart) {
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        OpenSettings();
        EXPECT_FALSE(LooksOn(option));
        EXPECT_EQ(Stored(std::string(option.key)), "absent");
        if (option.key == Keys::kReduceMotion) {
            EXPECT_EQ(ImageColor(option.switchPath), AccessibilitySwitch::kOffFace);
        }

        Tap(option.switchPath);
        EXPECT_TRUE(LooksOn(option));
        EXPECT_EQ(Stored(std::string(option.key)), "integer:1");

        ASSERT_NO_FATAL_FAILURE(Start());
        OpenSettings();
        EXPECT_TRUE(LooksOn(option));
        Tap(option.switchPath);
        EXPECT_FALSE(LooksOn(option));
        EXPECT_EQ(Stored(std::string(option.key)), "integer:0");
        // The other switch is its own.
        for (const Option& other : kOptions) {
            if (&other == &option) continue;
            EXPECT_EQ(Stored(std::string(other.key)), "absent");
        }
        Stop();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

TEST_F(AccessibilitySettingsTest, TheSwitchesAreNamedInThePlayersLanguage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenSettings();
    EXPECT_EQ(Text(Menu("SettingsPopup/ReduceMotionText")), "REDUCE MOTION");
    EXPECT_EQ(Text(Menu("SettingsPopup/HighContrastText")), "HIGH CONTRAST");
    Tap(Menu("SettingsPopup/LangPopup/DeutschLangFrame"));
    EXPECT_EQ(Text(Menu("SettingsPopup/ReduceMotionText")), "BEWEGUNG REDUZIEREN");
    EXPECT_EQ(Text(Menu("SettingsPopup/HighContrastText")), "HOHER KONTRAST");
    Tap(Menu("SettingsPopup/LangPopup/TurkishLangFrame"));
    EXPECT_EQ(Text(Menu("SettingsPopup/ReduceMotionText")), "HAREKETİ AZALT");
    EXPECT_EQ(Text(Menu("SettingsPopup/HighContrastText")), "YÜKSEK KONTRAST");
}

TEST_F(AccessibilitySettingsTest, ThePlatformsWishHoldsUntilThePlayerChooses) {
    wish = {true, true};
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenSettings();
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.name);
        EXPECT_TRUE(LooksOn(option));
        EXPECT_EQ(Stored(std::string(option.key)), "absent");
    }
    Tap(kOptions[0].switchPath);
    EXPECT_FALSE(LooksOn(kOptions[0]));
    EXPECT_EQ(Stored(std::string(kOptions[0].key)), "integer:0");

    // The stored choice wins over the same wish on the next start.
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenSettings();
    EXPECT_FALSE(Accessibility::ReduceMotion());
    EXPECT_TRUE(Accessibility::HighContrast());

    // Without a wish, off.
    wish = {};
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(Accessibility::ReduceMotion());
    EXPECT_FALSE(Accessibility::HighContrast());
}

// With reduced motion nothing slides or grows: the menu starts in place and each popup only
// fades, fully shown within a fifth of a second and gone as fast.
TEST_F(AccessibilitySettingsTest, WithReducedMotionPopupsFadeInAndOutQuickly) {
    wish.reduceMotion = true;
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Frames(1);
    EXPECT_NEAR(Find(Menu("Title"))->transform.localPosition.y, 520, 1e-3);
    EXPECT_NEAR(Find(Menu("PlayButton"))->transform.localScale.x, 1, 1e-3);

    Tap(Menu("SettingsButton"));
    GameObject& settingsPopup = *Find(Menu("SettingsPopup"));
    Frames(11);
    EXPECT_EQ(settingsPopup.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_NEAR(settingsPopup.transform.localScale.x, 1, 1e-6);

    const std::string popup = Menu("SettingsPopup/AreYouSurePopup");
    Tap(Menu("SettingsPopup/ResetButton"));
    GameObject& panel = *Find(popup + "/AreYouSurePanel");
    Frames(3);
    // Part way: both fade together, the panel already in its place.
    const float early = panel.GetComponent<engine::CanvasGroup>()->alpha;
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 0.9f);
    EXPECT_EQ(panel.transform.localPosition.y, 0);
    Frames(8);
    EXPECT_EQ(Find(popup + "/Obscure")->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(panel.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(panel.transform.localPosition.y, 0);

    Tap(popup + "/AreYouSurePanel/NoButton");
    EXPECT_TRUE(Shown(popup));
    Frames(11);
    EXPECT_FALSE(Find(popup)->ActiveSelf());
    EXPECT_EQ(game->Tweens().Count(), 0u);

    // Switched off, the slide is back, and opaque from the start.
    Tap(kOptions[0].switchPath);
    Tap(Menu("SettingsPopup/ResetButton"));
    Frames(3);
    EXPECT_EQ(panel.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_LT(panel.transform.localPosition.y, -1000);
}

// High contrast recolours the open screen at once, and switching it off gives the authored
// colours back.
TEST_F(AccessibilitySettingsTest, HighContrastRecoloursAndGivesTheAuthoredColoursBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenSettings();
    const engine::Color panel = ImageColor(Menu("SettingsPopup/Panel"));
    const engine::Color reset = ImageColor(Menu("SettingsPopup/ResetButton"));
    const std::string resetText = Menu("SettingsPopup/ResetText");
    const engine::Color text = Find(resetText)->GetComponent<engine::UiText>()->color;

    Tap(kOptions[1].switchPath);
    EXPECT_EQ(ImageColor(Menu("SettingsPopup/Panel")), kBlack);
    EXPECT_EQ(ImageColor(Menu("SettingsPopup/ResetButton")), kWhite);
    EXPECT_EQ(Find(resetText)->GetComponent<engine::UiText>()->color, kBlack);
    // The current language, marked in a colour of its own, is shown inverted; so is the next
    // one the player picks.
    const std::string languages = Menu("SettingsPopup/LangPopup/");
    EXPECT_EQ(ImageColor(languages + "EnglishLangFrame/Name"), kWhite);
    EXPECT_EQ(ImageColor(languages + "RussianLangFrame/Name"), kBlack);
    Tap(languages + "RussianLangFrame");
    Frames(1);
    EXPECT_EQ(ImageColor(languages + "EnglishLangFrame/Name"), kBlack);
    EXPECT_EQ(ImageColor(languages + "RussianLangFrame/Name"), kWhite);
    EXPECT_EQ(Find(languages + "RussianLangFrame/Name")->GetComponent<engine::UiText>()->color,
              kBlack);
    Tap(languages + "EnglishLangFrame");
    Frames(1);
    // A popup opened later is themed too.
    Tap(Menu("SettingsPopup/ResetButton"));
    Settle();
    EXPECT_EQ(ImageColor(Menu("SettingsPopup/AreYouSurePopup/AreYouSurePanel")), kBlack);
    Tap(Menu("SettingsPopup/AreYouSurePopup/AreYouSurePanel/NoButton"));
    Settle();

    Tap(kOptions[1].switchPath);
    EXPECT_EQ(ImageColor(Menu("SettingsPopup/Panel")), panel);
    EXPECT_EQ(ImageColor(Menu("SettingsPopup/ResetButton")), reset);
    EXPECT_EQ(Find(resetText)->GetComponent<engine::UiText>()->color, text);
    EXPECT_EQ(ImageColor(kOptions[1].switchPath), AccessibilitySwitch::kOffFace);
}

}  // namespace
}  // namespace stillframe::menu_test
