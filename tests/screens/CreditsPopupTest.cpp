/*
 * Drives the credits popup inside the settings popup through simulated taps and back keys, then
 * checks the credits texts and licence files as plain data. The popup tests share a fixture whose
 * helpers build on each other: the settings have to be open before the credits can be, and the
 * consent popup has to be accepted before either. Expected wording comes partly from literals and
 * partly from the built-in text table, which is read by language first and text number second.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/TextTable.h"
#include "screens/MainMenuController.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// Cast to int because these serve as column numbers in a language's row of the text table.
constexpr int kCreditsTitle = static_cast<int>(Text::Credits);
constexpr int kCreditsLine = static_cast<int>(Text::PictureCredits);

const std::string kCredits = Menu("SettingsPopup/CreditsPopup");
const std::string kCreditsPanel = kCredits + "/CreditsPanel";

class CreditsPopupTest : public MenuTest {
protected:
    // A fatal failure here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well. Consent comes first, since a fresh start shows that popup over the
    // menu.
    void OpenSettings() {
        ASSERT_NO_FATAL_FAILURE(Start());
        Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
        Settle();
        Tap(Menu("SettingsButton"));
        Settle();
    }
    // Needs the settings popup open. It asserts nothing itself, so tests check afterwards that the
    // credits are shown.
    void OpenCredits() {
        Tap(Menu("SettingsPopup/CreditsButton"));
        Settle();
    }
};

TEST_F(CreditsPopupTest, TheInfoButtonShowsTheCreditsInTheChosenLanguage) {
    // Row order is the language number: DeutschLangFrame is the third row, so tapping it must
    // store "integer:2".
    const struct {
        const char* frame;
        std::string_view title;
    } languages[] = {
        {"EnglishLangFrame", "CREDITS"},        {"RussianLangFrame", "АВТОРЫ"},
        {"DeutschLangFrame", "CREDITS"},        {"FrenchLangFrame", "CRÉDITS"},
        {"ItalianLangFrame", "CREDITI"},        {"SpanishLangFrame", "CRÉDITOS"},
        {"PortugueseLangFrame", "CRÉDITOS"},    {"DutchLangFrame", "CREDITS"},
        {"TurkishLangFrame", "EMEĞİ GEÇENLER"},
    };
    // The loop indexes this table up to kLanguageCount, so a language added without a row here
    // stops the build instead of reading past the end.
    static_assert(std::size(languages) == kLanguageCount);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_FALSE(Shown(kCredits));

    // One run through all nine: a switch must also reach the popup after it has been shown.
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(languages[language].frame);
        Tap(Menu("SettingsPopup/LangPopup/") + languages[language].frame);
        // Fatal, because the title and text comparisons below mean nothing if the tap did not
        // switch the language.
        ASSERT_EQ(Stored("numberLanguae"), "integer:" + std::to_string(language));
        OpenCredits();
        ASSERT_TRUE(Shown(kCreditsPanel));
        // After settling, the panel must have come to rest at its centre position, not stopped
        // partway.
        EXPECT_EQ(Find(kCreditsPanel)->transform.localPosition.y, 0);
        EXPECT_EQ(Text(kCreditsPanel + "/CreditsTitle"), languages[language].title);
        EXPECT_EQ(Text(kCreditsPanel + "/CreditsText"), BuiltInTexts()[language][kCreditsLine]);

        Tap(kCreditsPanel + "/CloseButton");
        Settle();
        EXPECT_FALSE(Shown(kCredits));
        EXPECT_TRUE(Shown(Menu("SettingsPopup")));
    }
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(CreditsPopupTest, TheBackKeyClosesTheCreditsFirstAndThenTheSettings) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    OpenCredits();
    Back();
    EXPECT_FALSE(Shown(kCredits));
    EXPECT_TRUE(Shown(Menu("SettingsPopup")));
    Back();
    EXPECT_FALSE(Shown(Menu("SettingsPopup")));
    // The second back key is used up by closing the settings; it must not also reach the menu and
    // raise the quit question.
    EXPECT_FALSE(Shown(Menu("QuitPopup")));

    // While the close control's slide still runs, the back key still means the credits.
    Tap(Menu("SettingsButton"));
    Settle();
    EXPECT_FALSE(Shown(kCredits));
    OpenCredits();
    Tap(kCreditsPanel + "/CloseButton");
    // Five frames leave the slide unfinished, which the assertion below confirms; settling here
    // would close the credits and the next back key would close the settings instead.
    Frames(5);
    ASSERT_TRUE(Shown(kCredits));
    Back();
    EXPECT_FALSE(Shown(kCredits));
    EXPECT_TRUE(Shown(Menu("SettingsPopup")));
}

TEST_F(CreditsPopupTest, ClosingTheSettingsClosesTheCreditsToo) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    OpenCredits();
    auto* menu = Find("MainMenu")->GetComponent<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    // Called directly because the back key would close the credits first and never reach this
    // case.
    menu->CloseSettings();
    Frames(1);
    EXPECT_FALSE(Shown(Menu("SettingsPopup")));
    // The credits are a child of the settings popup and vanish with it whatever their own state.
    // ActiveSelf looks at their own flag, which is what decides whether they reappear when the
    // settings open again.
    EXPECT_FALSE(Find(kCredits)->ActiveSelf());

    Tap(Menu("SettingsButton"));
    Settle();
    EXPECT_TRUE(Shown(Menu("SettingsPopup/CreditsButton")));
    EXPECT_FALSE(Shown(kCredits));
}

TEST(CreditsTextTest, EveryLanguageCreditsTheEmojiFontUnderItsLicenceNames) {
    const TextTableView& table = BuiltInTexts();
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        EXPECT_FALSE(table[language][kCreditsTitle].empty());
        const std::string_view line = table[language][kCreditsLine];
        EXPECT_NE(line.find("Noto Color Emoji"), std::string_view::npos) << line;
        // Licence names are names, never translated; a no-break space ties on the version.
        EXPECT_NE(line.find("SIL Open Font License\u00a01.1"), std::string_view::npos) << line;
        EXPECT_NE(line.find("Apache License\u00a02.0"), std::string_view::npos) << line;
    }
}

// The credits line tells players the licence texts ship with the game; they must.
TEST(CreditsTextTest, TheLicenceTextsShipInTheContent) {
    const struct {
        const char* file;
        std::array<std::string_view, 2> contains;
    } licences[] = {
        {"licenses/noto-color-emoji.txt",
         {"2013-2017 Google Inc.", "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007"}},
        {"licenses/apache-2.0.txt", {"Version 2.0, January 2004", "END OF TERMS AND CONDITIONS"}},
    };
    for (const auto& licence : licences) {
        SCOPED_TRACE(licence.file);
        std::ifstream in(kShippedContent / licence.file);
        ASSERT_TRUE(in.good());
        std::ostringstream text;
        // Copies the whole file into the string; an empty file leaves it empty, and the searches
        // below then fail.
        text << in.rdbuf();
        for (std::string_view wanted : licence.contains)
            EXPECT_NE(text.str().find(wanted), std::string::npos) << wanted;
    }
}

}  // namespace
}  // namespace stillframe::menu_test
