#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr std::array<const char*, 9> kFrames = {
    "EnglishLangFrame",    "RussianLangFrame", "DeutschLangFrame",
    "FrenchLangFrame",     "ItalianLangFrame", "SpanishLangFrame",
    "PortugueseLangFrame", "DutchLangFrame",   "TurkishLangFrame"};

std::string Frame(const char* name) {
    return Menu("SettingsPopup/LangPopup/") + name;
}

const std::string kLanguageButton = Menu("PopupGDPR/PanelGDPR/ChooseLangButton");

class LanguageSwitchTest : public MenuTest {
protected:
    void ExpectMarked(const char* marked) {
        for (const char* frame : kFrames) {
            SCOPED_TRACE(frame);
            const engine::Color expected = std::string(frame) == marked ? engine::Color{1, 1, 0, 1}
                                                                        : engine::Color{1, 1, 1, 1};
            EXPECT_EQ(ImageColor(Frame(frame)), expected);
        }
    }
    void Pick(const char* frame) {
        Tap(Menu("SettingsButton"));
        Tap(Frame(frame));
        Tap(Menu("SettingsPopup/CloseButton"));
    }
    // The sprite a shown image draws, by name.
    std::string Picture(const std::string& path) const {
        GameObject* object = Find(path);
        const auto* image = object ? object->GetComponent<engine::UiImage>() : nullptr;
        if (!image) return "<no image at " + path + ">";
        return image->sprite ? image->sprite->name : "<no sprite>";
    }
    int Played(const std::string& sound) const {
        const auto& played = platform->PlayedSounds();
        return static_cast<int>(std::count_if(
            played.begin(), played.end(), [&](const auto& each) { return each.name == sound; }));
    }
};

TEST_F(LanguageSwitchTest, AFirstStartStoresTheFirstLanguageAsTextAndSpeaksEnglish) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Stored("numberLanguae"), "text:English");
    const struct {
        std::string path;
        std::string text;
    } texts[] = {
        {Menu("PlayButton/Text"), "PLAY"},
        {Menu("QuitPopup/QuitPanel/QuitText"), "ARE YOU SURE YOU WANT TO QUIT?"},
        {Menu("SettingsPopup/AreYouSurePopup/AreYouSurePanel/AreYouSureText"), "ARE YOU SURE?"},
        {Menu("SettingsPopup/SoundsText"), "SOUNDS ON/OFF"},
        {Menu("SettingsPopup/AdsSettingsText"), "PRIVACY POLICY"},
        // Before consent the video offer says what it needs.
        {Menu("ShopPopup/HintFreeText"), "VIDEOS NEED\nYOUR CONSENT"},
        {Menu("ShopPopup/YourHints/HintsText"), "YOUR\nHINTS"},
        {Menu("PopupGDPR/PanelGDPR/ButtonAccept/ButtonAcceptText"), "ACCEPT"},
        {Menu("PopupGDPR/PanelGDPR/ButtonNotNow/ButtonNotNowText"), "NOT NOW"},
        {Menu("UpdatePopup/UpdatePanel/UpdateButton/Text"), "UPDATE"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Text(t.path), t.text) << t.path;
    ExpectMarked("EnglishLangFrame");
    EXPECT_EQ(Picture(kLanguageButton), "enLang");
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(LanguageSwitchTest, TheConsentPopupsLanguageButtonShowsThePickedLanguageAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Shown(kLanguageButton));
    EXPECT_EQ(Picture(kLanguageButton), "enLang");

    // The player's way from the consent popup: its button opens the settings over it.
    Tap(kLanguageButton);
    Settle();
    Tap(Frame("TurkishLangFrame"));
    Tap(Menu("SettingsPopup/CloseButton"));
    Settle();
    ASSERT_TRUE(Shown(kLanguageButton));
    EXPECT_EQ(Picture(kLanguageButton), "trLang");

    // Not accepted yet, so the consent popup comes again, already in Turkish.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Shown(kLanguageButton));
    EXPECT_EQ(Picture(kLanguageButton), "trLang");

    // Every frame gives its own language's picture.
    constexpr std::array<const char*, 9> kPictures = {
        "enLang", "ruLang", "deLang", "frLang", "itLang", "esLang", "ptLang", "nlLang", "trLang"};
    Tap(kLanguageButton);
    Settle();
    for (size_t language = 0; language < kFrames.size(); ++language) {
        SCOPED_TRACE(kFrames[language]);
        Tap(Frame(kFrames[language]));
        EXPECT_EQ(Picture(kLanguageButton), kPictures[language]);
    }
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(LanguageSwitchTest, PickingTurkishSwitchesTheMenuAndTheScreensBuiltAfterIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Pick("TurkishLangFrame");
    EXPECT_EQ(Stored("numberLanguae"), "integer:8");
    EXPECT_EQ(Text(Menu("PlayButton/Text")), "OYNA");
    EXPECT_EQ(Text(Menu("ShopPopup/Hint250Text")), "250 İPUCU\nSATIN AL");
    ExpectMarked("TurkishLangFrame");
    EXPECT_EQ(Played("Light Switch"), 1);

    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    const std::string tiles = "LevelSelect/Canvas/ScrollRect/LevelsContainer/";
    EXPECT_EQ(Text(tiles + "Level_1_/NameLevel"), "BİR");
    EXPECT_EQ(Text(tiles + "Level_3_/Locked/GuessText"), "KİLİDİ AÇMAK İÇİN");
    EXPECT_EQ(Text(tiles + "Level_3_/Locked/MoviesText"), "FİLM");
    EXPECT_EQ(Text(tiles + "Level_3_/Locked/ToUnlockText"), "TAHMİN ET");
    Tap(tiles + "Level_2_");
    ASSERT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(Text("PicsSelect/Canvas/NameLevel/Title"), "İKİ");
}

TEST_F(LanguageSwitchTest, RussianStaysAcrossARestartWithoutAnotherFirstRunWrite) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Pick("RussianLangFrame");
    Back();
    EXPECT_EQ(Text(Menu("QuitPopup/QuitPanel/QuitText")), "ВЫ УВЕРЕНЫ ЧТО ХОТИТЕ ВЫЙТИ?");

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Stored("numberLanguae"), "integer:1");
    EXPECT_EQ(Text(Menu("PlayButton/Text")), "ИГРАТЬ");
    ExpectMarked("RussianLangFrame");

    // The language in use again: the same steps, only the sound tells.
    Pick("RussianLangFrame");
    EXPECT_EQ(Text(Menu("PlayButton/Text")), "ИГРАТЬ");
    ExpectMarked("RussianLangFrame");
    EXPECT_EQ(Played("Light Switch"), 1);
}

}  // namespace
}  // namespace stillframe::menu_test
