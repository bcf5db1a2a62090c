#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "app/ScriptRunner.h"
#include "data/Keys.h"
#include "data/LevelDatabase.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "data/TextTable.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/platform/sdl/SdlTextLayout.h"
#include "engine/store/KeyValueStore.h"
#include "screens/SelectionTile.h"
#include "services/AdvertisingSdk.h"
#include "services/UpdateNotice.h"
#include "tests/support/ContrastCheck.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using testing_support::ContrastCheck;

const fs::path kShippedContent = STILLFRAME_CONTENT_DIR;
// Three levels of three titles: Level_2_ comes solved, Level_3_ opens at four solved, so the
// level select shows open, complete and locked tiles.
const fs::path kMenuLevels = fs::path(STILLFRAME_TEST_FIXTURES) / "menu-levels";

// A run of the shipped screens on a fresh store folder, played by a script with `check PATH NAME`
// lines, each of which measures the screen as it is then.
class ContrastTest : public ::testing::Test {
protected:
    ContrastTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        RegisterBehaviours();
    }

    using Prepare = std::function<void(engine::KeyValueStore&)>;
    using Arrange = std::function<void(GameRun&)>;

    void Play(std::string_view script, const Prepare& prepare = {}, const Arrange& arrange = {}) {
        testing_support::TempFolder folder("stillframe-contrast");
        engine::HeadlessPlatform platform;
        platform.SetScreenSize(screenSize);
        // The sprites' own colours count: a tile is its picture tinted.
        engine::SdlImages images(&log);
        platform.SetImageDecoder(&images);
        GameRun run(platform, engine::KeyValueStore::Open(folder.Path(), log), log, settings);
        engine::Engine& game = run.Engine();
        ASSERT_TRUE(run.LoadContent(kShippedContent, kMenuLevels));
        game.Store().SetInt(Keys::kLanguage, language);
        if (prepare) prepare(game.Store());
        if (highContrast) game.Store().SetInt(Keys::kHighContrast, 1);
        ASSERT_TRUE(game.LoadScreenNow(0));
        // The levels, which arranging looks at.
        game.FinishStartUpNow();
        if (arrange) arrange(run);
        ScriptHooks hooks;
        hooks.onSelect = [](const std::string& level, int picture) {
            return SelectionTile::Select(level, picture);
        };
        ScriptRunner runner(game, platform, std::move(hooks));
        // `check PATH NAME`: the object at PATH is shown ("-": any screen) and the stop is named.
        runner.AddCommand("check", [&](const ScriptLine& line) {
            const std::string path = line.words.empty() ? "-" : line.words[0];
            const std::string stop = line.rest.substr(std::min(line.rest.size(), path.size() + 1));
            return ScriptParse{
                [&, path, stop] {
                    const engine::GameObject* shown = game.GetScene().Find(path);
                    if (path != "-" && !(shown && shown->ActiveInHierarchy())) {
                        return "the " + stop + " does not show " + path;
                    }
                    if (plant) plant(game);
                    check.Check(game, std::string(kLanguageNamesInEnglish[language]) + ", " + stop);
                    return std::string();
                },
                {}};
        });
        // The stand-in network delivers an ad of that kind and the game shows it at once.
        runner.AddCommand("show", [&](const ScriptLine& line) {
            const AdType type =
                line.rest == "interstitial" ? AdType::Interstitial : AdType::RewardedVideo;
            return ScriptParse{[&, type] {
                                   AdvertisingSdk& ads = run.Advertising();
                                   ads.MarkLoaded(type);
                                   ads.Show(type);
                                   runner.RunFrames(1);
                                   return std::string(ads.IsShowing(type) ? "" : "no ad shown");
                               },
                               {}};
        });
        const int exit = runner.RunText(script, "tour");
        std::string errors;
        for (const engine::LogLine& line : log.Lines())
            errors += line.text + "\n";
        EXPECT_EQ(exit, ScriptRunner::kExitOk) << errors;
        game.Shutdown();
        platform.SetImageDecoder(nullptr);
    }

    // Every screen and popup of the game, as a player reaches them.
    void PlayEverything() {
        Play(kNewPlayer);
        Play("wait 1\ncheck MainMenu/Canvas/UpdatePopup update notice\n", Accepted(1000),
             [](GameRun& run) {
                 for (const auto& root : run.Engine().GetScene().Roots()) {
                     for (UpdateNotice* notice : root->GetComponentsInChildren<UpdateNotice>())
                         notice->ShowUpdatePopup();
                 }
             });
        Play(kLevels, Accepted(1000));
        Play(kNoHintsLeft, Accepted(0));
        // The sixth solve completes the first level and asks for a rating.
        Play(std::string(kSolveFirst) + std::string(kLevelWin), Accepted(1000),
             [](GameRun& run) { SolveAllButOne(run, false); });
        Play(std::string(kSolveFirst) + std::string(kGameWin), Accepted(1000),
             [](GameRun& run) { SolveAllButOne(run, true); });
    }

    static Prepare Accepted(int hints) {
        return [hints](engine::KeyValueStore& store) {
            store.SetInt(Keys::kPrivacyAccepted, 1);
            store.SetInt(Keys::kHintBalance, hints);
        };
    }

    // Every title solved but the first of the first level, in the first level or in all: one
    // solve then completes the level, or the game.
    static void SolveAllButOne(GameRun& run, bool everyLevel) {
        const Levels levels(run.Engine().GetScene());
        const LevelDatabase* first = levels.First();
        levels.ForEach([&](LevelDatabase& database) {
            if (!everyLevel && &database != first) return;
            std::vector<bool> solved(database.Titles().size(), true);
            if (&database == first) solved[0] = false;
            database.SetSolved(solved);
            StoredBoolArray::Set(Keys::SolvedFlags(database.Name()), solved);
        });
    }

    static constexpr std::string_view kNewPlayer = R"(wait 1
check MainMenu/Canvas/PopupGDPR consent
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ChooseLangButton
wait 0.6
check MainMenu/Canvas/SettingsPopup/LangPopup settings with the languages
tapobj MainMenu/Canvas/SettingsPopup/ResetButton
wait 0.8
check MainMenu/Canvas/SettingsPopup/AreYouSurePopup reset question
tapobj MainMenu/Canvas/SettingsPopup/AreYouSurePopup/AreYouSurePanel/NoButton
wait 0.8
tapobj MainMenu/Canvas/SettingsPopup/CreditsButton
wait 0.8
check MainMenu/Canvas/SettingsPopup/CreditsPopup credits
tapobj MainMenu/Canvas/SettingsPopup/CreditsPopup/CreditsPanel/CloseButton
wait 0.8
tapobj MainMenu/Canvas/SettingsPopup/CloseButton
wait 0.6
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept
wait 1.5
check HouseBanner menu with the banner
tapobj MainMenu/Canvas/ShopButton
wait 0.6
check MainMenu/Canvas/ShopPopup shop
tapobj MainMenu/Canvas/ShopPopup/Hint100Button
wait 0.3
check PurchaseSheet purchase sheet
tapobj PurchaseSheet/Panel/CancelButton
wait 0.3
show video
wait 1
check HouseAd/Countdown rewarded video
tapobj HouseAd/CloseButton
wait 0.5
tapobj MainMenu/Canvas/ShopPopup/CloseButton
wait 0.6
key back
wait 0.8
check MainMenu/Canvas/QuitPopup quit question
)";

    static constexpr std::string_view kLevels = R"(wait 1
screen 1
wait 0.5
check LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_3_/Locked/ToUnlockText level select
tapobj LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_
wait 0.5
check PicsSelect/Canvas/ScrollRect/PicsContainer/0 picture select
tapobj PicsSelect/Canvas/ScrollRect/PicsContainer/0
wait 0.5
check Canvas/HintSolvePics puzzle
tapobj Canvas/HintAddOneLetter
wait 0.3
check AreYouSurePopup(Clone)/YesButton one-letter question
tapobj AreYouSurePopup(Clone)/YesButton
wait 0.5
check - revealed letter
tapobj Canvas/HintSolvePics
wait 0.3
check AreYouSurePopup(Clone)/YesButton solve question
tapobj AreYouSurePopup(Clone)/YesButton
wait 1
check Canvas/NextAfterWin solved puzzle
show interstitial
wait 0.5
check HouseAd interstitial
tapobj HouseAd/CloseButton
wait 0.5
tapobj Canvas/TopBox/BackToPics
wait 1
check PicsSelect/Canvas/ScrollRect/PicsContainer/0/SolvedPics picture select with a solved picture
)";

    static constexpr std::string_view kGameWin = R"(tapobj WinPopup(Clone)/ContinueLevelWinButton
wait 1.5
check WinPopup(Clone)/WinGameText game complete
)";

    static constexpr std::string_view kNoHintsLeft = R"(wait 1
select Level_1_ 0
screen 3
wait 0.5
tapobj Canvas/HintSolvePics
wait 0.3
check AreYouSurePopup(Clone)/AdHints video offer
)";

    static constexpr std::string_view kSolveFirst = R"(wait 1
select Level_1_ 0
screen 3
wait 0.5
tapobj Canvas/HintSolvePics
frames 2
tapobj AreYouSurePopup(Clone)/YesButton
wait 1.5
)";

    static constexpr std::string_view kLevelWin =
        R"(check WinPopup(Clone)/WinLevelText level complete
tapobj WinPopup(Clone)/ContinueLevelWinButton
wait 1
check RateUsPopup(Clone) rate question
tapobj RateUsPopup(Clone)/NoRateButton
wait 0.5
check Canvas/NextAfterWin after the level
)";

    int language = 0;
    // The screen's pixels; the game follows its shape.
    engine::Vec2 screenSize{1080, 1920};
    bool highContrast = false;
    // Changes the screen before each check, as an author's slip would.
    std::function<void(engine::Engine&)> plant;
    engine::Log log;
    GameSettings settings{.advertisingAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef",
                          .privacySite = "https://maker.example",
                          .storeWebHost = "play.example",
                          .applicationId = "org.example.stillframe",
                          .remoteConfigUrl = "https://config.example",
                          // The tour's interstitial at once, whatever the pace.
                          .interstitialGraceSeconds = 0,
                          .interstitialMinSeconds = 0};
    engine::SdlTextLayout font{{}, log};
    ContrastCheck check{font.HasFont() ? &font : nullptr};
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void Paint(engine::Engine& game, const std::string& path, engine::Color color) {
    engine::GameObject* object = game.GetScene().Find(path);
    ASSERT_NE(object, nullptr) << path;
    if (auto* text = object->GetComponent<engine::UiText>()) {
        text->color = color;
    } else if (auto* image = object->GetComponent<engine::UiImage>()) {
        image->color = color;
    }
}

// Texts shrink to fit their boxes, so whether one is large enough for 3:1 depends on the
// language: every language is played.
TEST_F(ContrastTest, EveryScreenAndPopupReadsAndShowsItsControls) {
    for (language = 0; language < kLanguageCount; ++language)
        PlayEverything();
    EXPECT_TRUE(check.Faults().empty()) << Lines(check.Faults());
    EXPECT_GT(check.Measured(), 2000);
}

// On a 9:19.5 screen the bars and banner move to its edges and the backgrounds and dims grow
// with it: every text still has its own background under it.
TEST_F(ContrastTest, ATallScreenReadsAsWell) {
    screenSize = {1080, 2340};
    PlayEverything();
    EXPECT_TRUE(check.Faults().empty()) << Lines(check.Faults());
}

// High contrast lays its theme over every screen: each text then stands out at 7:1.
TEST_F(ContrastTest, WithHighContrastEveryTextReadsAtSevenToOne) {
    highContrast = true;
    check.RequireTextRatio(7);
    for (language = 0; language < kLanguageCount; ++language)
        PlayEverything();
    EXPECT_TRUE(check.Faults().empty()) << Lines(check.Faults());
    EXPECT_GT(check.Measured(), 2000);
}

// What passes in the authored look falls short in high contrast: a large text at 4.5:1.
TEST_F(ContrastTest, WithHighContrastATextBelowSevenToOneIsReported) {
    highContrast = true;
    check.RequireTextRatio(7);
    plant = [](engine::Engine& game) {
        Paint(game, "MainMenu/Canvas/PlayButton/Text", {0.46f, 0.46f, 0.46f, 1});
    };
    Play("wait 1.5\ncheck - menu\n", Accepted(10));
    EXPECT_EQ(Lines(check.Faults()),
              "English, menu: MainMenu/Canvas/PlayButton/Text text \"PLAY\" #757575 on #fefefe: "
              "4.54:1, needs 7.00:1\n");
}

// Colours as an author might get them wrong: a label near its button's colour (large, so 3:1),
// a button the colour of the screen, a text faded into its background.
TEST_F(ContrastTest, PlantedFaultsAreReportedWithTheirColours) {
    plant = [](engine::Engine& game) {
        Paint(game, "MainMenu/Canvas/PlayButton/Text", {0.88f, 0.63f, 0.19f, 1});
        Paint(game, "MainMenu/Canvas/ShopButton", {0.13f, 0.16f, 0.22f, 1});
        Paint(game, "HouseBanner/Strip/Text", {0.08f, 0.1f, 0.15f, 0.3f});
    };
    Play("wait 1.5\ncheck - menu\n", Accepted(10));
    EXPECT_EQ(Lines(check.Faults()),
              "English, menu: MainMenu/Canvas/PlayButton/Text text \"PLAY\" #e0a130 on #f2b134: "
              "1.19:1, needs 3.00:1\n"
              "English, menu: HouseBanner/Strip/Text text \"STILLFRAME - name the film\" #a9aeb7 "
              "on #e8edf5: 1.90:1, needs 4.50:1\n"
              "English, menu: MainMenu/Canvas/ShopButton control #212938 on #141a26: 1.19:1, "
              "needs 3.00:1\n");
}

// What a popup's shade covers is not there to be read; it is again once the popup closes.
TEST_F(ContrastTest, WhatAPopupCoversIsCheckedOnceItCloses) {
    plant = [](engine::Engine& game) {
        Paint(game, "MainMenu/Canvas/PlayButton/Text", {0.95f, 0.69f, 0.2f, 1});
    };
    Play(R"(wait 1.5
tapobj MainMenu/Canvas/ShopButton
wait 0.6
check MainMenu/Canvas/ShopPopup shop
tapobj MainMenu/Canvas/ShopPopup/CloseButton
wait 0.6
check - menu
)",
         Accepted(10));
    ASSERT_EQ(check.Faults().size(), 1u) << Lines(check.Faults());
    EXPECT_EQ(check.Faults()[0].rfind("English, menu: MainMenu/Canvas/PlayButton/Text", 0), 0u)
        << check.Faults()[0];
}

}  // namespace
}  // namespace stillframe
