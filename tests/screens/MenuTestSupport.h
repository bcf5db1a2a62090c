#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "app/SceneDump.h"
#include "data/GameSettings.h"
#include "data/Keys.h"
#include "data/LevelContent.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Handle.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "screens/SelectionTile.h"
#include "tests/support/TempFolder.h"

namespace stillframe::menu_test {

namespace fs = std::filesystem;
using engine::GameObject;

inline const fs::path kMenuLevels = fs::path(STILLFRAME_TEST_FIXTURES) / "menu-levels";
inline const fs::path kShippedContent = STILLFRAME_CONTENT_DIR;
inline constexpr std::string_view kSecretKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

inline constexpr std::string_view kCanvas = "MainMenu/Canvas/";
inline std::string Menu(std::string_view path) {
    return std::string(kCanvas) + std::string(path);
}

// The menus as a player meets them: the shipped screens, templates and clips with the fixture
// levels (three levels of three titles; Level_2_ comes solved and opens at 3, Level_3_ opens
// at 4), a real store file in a fresh folder, the headless platform at 1/60 s a frame.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        RegisterBehaviours();
    }
    ~MenuTest() override { Stop(); }
    void TearDown() override {
        for (const engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.text.find(kSecretKey.substr(0, 16)), std::string::npos) << line.text;
    }

    // A run of the game with `settings` on the test's store folder, in a fresh session;
    // calling it again is a restart.
    void Start(const fs::path& levels = kMenuLevels) {
        ASSERT_NO_FATAL_FAILURE(StartToFirstFrame(levels));
        Frames(kSettleFrames - 1);
    }
    // The same up to the menu's first frame, as a benchmark's start sees it.
    void StartToFirstFrame(const fs::path& levels = kMenuLevels) {
        Stop();
        platform = std::make_unique<engine::HeadlessPlatform>();
        platform->SetScreenSize(screenSize);
        run = std::make_unique<GameRun>(*platform,
                                        storeOpensLater
                                            ? engine::KeyValueStore::OpenLater(folder, log)
                                            : engine::KeyValueStore::Open(folder, log),
                                        log, settings);
        game = &run->Engine();
        run->Session().SetWish(wish);
        engine::ContentLoader content(*game, kShippedContent);
        content.Load();
        LevelContent(*game, levels).Load();
        ASSERT_TRUE(game->LoadScreenNow(0));
        game->RunFrame();
    }

    void Stop() {
        game = nullptr;
        run.reset();
    }
    CurrentSelection& Selection() const { return run->Session().Selection(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            game->RunFrame();
    }
    // Long enough for every entrance and popup animation to finish.
    static constexpr int kSettleFrames = 60;
    void Settle() { Frames(kSettleFrames); }

    GameObject* Find(std::string_view path) const { return game->GetScene().Find(path); }

    // A tap where a player would put a finger on the object, through the real hit test, and
    // the frame that handles it; when it changes screens, also the new screen's first frame,
    // which builds its tiles.
    void Tap(std::string_view path) {
        GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path << " is not shown";
        const auto point = SceneDump::TapPoint(*game, *object);
        ASSERT_TRUE(point.has_value()) << path;
        platform->QueueTap(*point);
        const engine::Handle<GameObject> screen = ScreenRoot();
        game->RunFrame();
        if (!screen) game->RunFrame();
    }
    // A root that goes with the screen: gone after the screen was replaced.
    engine::Handle<GameObject> ScreenRoot() const {
        for (const auto& root : game->GetScene().Roots()) {
            if (!root->IsPersistent() && !root->IsDestroyed()) return root->GetHandle();
        }
        return {};
    }
    void Back() {
        platform->QueueBack();
        game->RunFrame();
    }
    // Settings → RESET GAME → YES, as a player wipes their progress.
    void ResetProgress() {
        Tap(Menu("SettingsButton"));
        Settle();
        Tap(Menu("SettingsPopup/ResetButton"));
        Settle();
        Tap(Menu("SettingsPopup/AreYouSurePopup/AreYouSurePanel/YesButton"));
        Settle();
    }

    std::string Text(std::string_view path) const {
        GameObject* object = Find(path);
        const auto* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        return text ? text->text : "<no text at " + std::string(path) + ">";
    }
    engine::Color ImageColor(std::string_view path) const {
        GameObject* object = Find(path);
        const auto* image = object ? object->GetComponent<engine::UiImage>() : nullptr;
        return image ? image->color : engine::Color{-1, -1, -1, -1};
    }
    bool Shown(std::string_view path) const {
        GameObject* object = Find(path);
        return object && object->ActiveInHierarchy();
    }

    LevelDatabase* Level(const std::string& name) const {
        return Levels(game->GetScene()).Find(name);
    }
    // What the answer check does on a solve: the flag in the level database, then the store.
    void Solve(const std::string& level, int title) {
        LevelDatabase* database = Level(level);
        ASSERT_NE(database, nullptr) << level;
        ASSERT_LT(static_cast<size_t>(title), database->Solved().size()) << level;
        database->SetSolved(static_cast<size_t>(title), true);
        StoredBoolArray::Set(Keys::SolvedFlags(level), database->Solved());
    }

    // key -> "integer:7" or "text:English", as the committed file holds it.
    std::map<std::string, std::string> OnDisk() const {
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &statement,
                           nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            rows[key ? key : ""] = std::string(type ? type : "") + ":" + (value ? value : "");
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
    std::string Stored(const std::string& key) const {
        const auto rows = OnDisk();
        const auto found = rows.find(key);
        return found == rows.end() ? "absent" : found->second;
    }

    engine::Log log;
    testing_support::TempFolder temp{"stillframe-menus"};
    fs::path folder = temp.Path();
    // The screen's pixels; the game follows its shape.
    engine::Vec2 screenSize{1080, 1920};
    GameSettings settings{std::string(kSecretKey), "https://maker.example", "play.example",
                          "org.example.stillframe", "https://config.example"};
    // The browser's store, whose file opens after the first frame.
    bool storeOpensLater = false;
    // What the platform asks for, handed to each run as the browser's start does.
    PlatformWish wish;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::unique_ptr<GameRun> run;
    // The engine of the run.
    engine::Engine* game = nullptr;
};

}  // namespace stillframe::menu_test
