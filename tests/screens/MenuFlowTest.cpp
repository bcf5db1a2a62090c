#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "screens/MainMenuController.h"
#include "sound/SoundManager.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr std::string_view kTitles = "LevelSelect/Canvas/ScrollRect/LevelsContainer/";
constexpr std::string_view kPictures = "PicsSelect/Canvas/ScrollRect/PicsContainer/";

std::string Tile(std::string_view container, std::string_view name) {
    return std::string(container) + std::string(name);
}

TEST_F(MenuTest, ConsentThenPlayLevelAndPictureReachThePuzzleWithTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(game->CurrentScreen(), 0);
    EXPECT_TRUE(Shown(Menu("PopupGDPR/PanelGDPR/ButtonAccept")));
    EXPECT_EQ(Stored("Privacy"), "absent");

    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    EXPECT_EQ(Stored("Privacy"), "integer:1");
    EXPECT_EQ(game->CurrentScreen(), 0);
    Settle();
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));

    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    Tap(Tile(kTitles, "Level_1_"));
    ASSERT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(Selection().level, "Level_1_");
    EXPECT_EQ(Stored("SelectedLevel"), "text:Level_1_");
    EXPECT_EQ(Text("PicsSelect/Canvas/NameLevel/Title"), "ONE");

    Tap(Tile(kPictures, "2"));
    EXPECT_EQ(game->CurrentScreen(), 3);
    EXPECT_EQ(Selection().level, "Level_1_");
    EXPECT_EQ(Selection().picture, 2);

    // The puzzle solves picture 1 and goes back to the picture select screen.
    Solve("Level_1_", 1);
    game->LoadScreen(2);
    Frames(2);
    ASSERT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "1/3");
    EXPECT_TRUE(Shown(Tile(kPictures, "1/SolvedPics")));
    EXPECT_FALSE(Shown(Tile(kPictures, "0/SolvedPics")));
    EXPECT_EQ(ImageColor(Tile(kPictures, "1")), (engine::Color{1, 0.9215686f, 0.0156863f, 1}));

    Tap("PicsSelect/Canvas/TopBox/BackButton");
    ASSERT_EQ(game->CurrentScreen(), 1);
    EXPECT_EQ(Text("LevelSelect/Canvas/TopBox/TotalSolvedWords"), "4/9");
    EXPECT_EQ(Text(Tile(kTitles, "Level_1_/NumberSolved")), "1/3");

    // Consent is asked once: the next start goes straight to the menu.
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));
}

TEST_F(MenuTest, ResetThroughItsConfirmationReturnsToTheFirstRun) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Tap(Menu("SettingsPopup/LangPopup/TurkishLangFrame"));
    Tap(Menu("SettingsPopup/SoundsButton"));
    Solve("Level_1_", 0);
    Tap(Menu("SettingsPopup/RateUsButton"));
    Frames(1);
    ASSERT_EQ(Stored("numberLanguae"), "integer:8");
    ASSERT_EQ(Stored("Sounds"), "integer:0");
    ASSERT_EQ(Stored("RateUs"), "integer:1");
    const engine::Handle<GameObject> oldDatabases = Find("Databases")->GetHandle();

    Tap(Menu("SettingsPopup/ResetButton"));
    Settle();
    EXPECT_EQ(Stored("Privacy"), "integer:1");  // nothing happens before the confirmation
    Tap(Menu("SettingsPopup/AreYouSurePopup/AreYouSurePanel/YesButton"));
    Settle();

    EXPECT_EQ(game->CurrentScreen(), 0);
    EXPECT_FALSE(oldDatabases);
    ASSERT_NE(Level("Level_1_"), nullptr);
    EXPECT_EQ(Level("Level_1_")->Solved(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Shown(Menu("PopupGDPR/PanelGDPR")));
    EXPECT_EQ(Text(Menu("PlayButton/Text")), "PLAY");
    ASSERT_NE(SoundManager::Current(), nullptr);
    EXPECT_TRUE(SoundManager::Current()->soundOn);
    EXPECT_FALSE(Find(Menu("SettingsPopup/SoundsButton/OffMark"))->ActiveSelf());
    EXPECT_EQ(Text(Menu("ShopPopup/YourHints/TotalHints")), "7");

    // Only the keys a first run writes: the language as a text, the start balance of the
    // first level, and each level's flags (Level_2_ comes solved).
    const auto rows = OnDisk();
    EXPECT_EQ(rows.at("numberLanguae"), "text:English");
    EXPECT_EQ(rows.at("hintsPlayer"), "integer:7");
    for (const char* key : {"Privacy", "Sounds", "RateUs", "SelectedLevel"})
        EXPECT_FALSE(rows.contains(key)) << key;
    EXPECT_EQ(StoredBoolArray::Get(Keys::SolvedFlags("Level_1_")),
              (std::vector<bool>{false, false, false}));
    EXPECT_EQ(StoredBoolArray::Get(Keys::SolvedFlags("Level_2_")),
              (std::vector<bool>{true, true, true}));
}

// The reset question goes with the settings it was asked from, by the back key or by the
// settings' close, so the next opening shows the settings and their close control, not the
// question over it.
TEST_F(MenuTest, TheResetQuestionClosesWithTheSettings) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    const std::string question = Menu("SettingsPopup/AreYouSurePopup");
    auto* menu = Find("MainMenu")->GetComponent<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    const std::function<void()> closes[] = {[&] { Back(); }, [&] { menu->CloseSettings(); }};
    for (const auto& close : closes) {
        Tap(Menu("SettingsButton"));
        Settle();
        Tap(Menu("SettingsPopup/ResetButton"));
        Settle();
        ASSERT_TRUE(Shown(question));
        close();
        EXPECT_FALSE(Shown(Menu("SettingsPopup")));
        EXPECT_FALSE(Shown(Menu("QuitPopup")));

        Tap(Menu("SettingsButton"));
        Settle();
        EXPECT_FALSE(Shown(question));
        Tap(Menu("SettingsPopup/CloseButton"));
        EXPECT_FALSE(Shown(Menu("SettingsPopup")));
    }
    EXPECT_EQ(Stored("Privacy"), "integer:1");
}

TEST_F(MenuTest, TheBackKeyClosesTheTopPopupOrTogglesQuitOnTheMenuOnly) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    const std::string settings = Menu("SettingsPopup");
    const std::string shop = Menu("ShopPopup");
    const std::string quit = Menu("QuitPopup");

    // Nothing open: the back key asks to quit; the next press takes it back.
    Back();
    EXPECT_TRUE(Shown(quit));
    Back();
    EXPECT_FALSE(Shown(quit));

    // Settings over a quit question (the quit popup opened here by hand: it covers the whole
    // screen, so no tap reaches the settings button while it shows).
    Tap(Menu("SettingsButton"));
    Find(quit)->SetActive(true);
    Back();
    EXPECT_FALSE(Shown(settings));
    EXPECT_TRUE(Shown(quit));
    Back();
    EXPECT_FALSE(Shown(quit));

    Tap(Menu("ShopButton"));
    ASSERT_TRUE(Shown(shop));
    Back();
    EXPECT_FALSE(Shown(shop));
    EXPECT_FALSE(Shown(quit));

    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    Back();
    Frames(1);
    EXPECT_EQ(game->CurrentScreen(), 1);
    Tap(Tile(kTitles, "Level_2_"));
    ASSERT_EQ(game->CurrentScreen(), 2);
    Back();
    Frames(1);
    EXPECT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(Text("PicsSelect/Canvas/TopBox/LevelSolvedWords"), "3/3");
    EXPECT_FALSE(game->QuitRequested());
}

TEST_F(MenuTest, TheQuitPopupQuitsOrStays) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Back();
    Settle();
    Tap(Menu("QuitPopup/QuitPanel/NoButton"));
    EXPECT_FALSE(Shown(Menu("QuitPopup")));
    EXPECT_FALSE(game->QuitRequested());
    Back();
    Settle();
    Tap(Menu("QuitPopup/QuitPanel/YesButton"));
    EXPECT_TRUE(game->QuitRequested());
}

TEST_F(MenuTest, TheSoundButtonSwitchesSoundAndKeepsItsLookAcrossVisits) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    const std::string button = Menu("SettingsPopup/SoundsButton");
    const std::string offMark = button + "/OffMark";
    const engine::Color authored = ImageColor(button);
    Tap(Menu("SettingsButton"));
    EXPECT_FALSE(Shown(offMark));
    Tap(button);
    EXPECT_EQ(Stored("Sounds"), "integer:0");
    // Off, the button stays as plain to see as on, its note crossed out.
    EXPECT_EQ(ImageColor(button), authored);
    EXPECT_TRUE(Shown(button + "/Text"));
    EXPECT_TRUE(Shown(offMark));

    // A new menu starts with sound off and shows it, and one tap brings both back.
    ASSERT_NO_FATAL_FAILURE(Start());
    Settle();
    EXPECT_FALSE(SoundManager::Current()->soundOn);
    Tap(Menu("SettingsButton"));
    EXPECT_TRUE(Shown(offMark));
    Tap(button);
    EXPECT_FALSE(Shown(offMark));
    EXPECT_EQ(ImageColor(button), authored);
    EXPECT_EQ(Stored("Sounds"), "integer:1");
}

}  // namespace
}  // namespace stillframe::menu_test
