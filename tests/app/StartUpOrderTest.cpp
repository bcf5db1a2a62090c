#include <gtest/gtest.h>

#include <memory>

#include "data/Keys.h"
#include "data/Levels.h"
#include "screens/Screen.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// A page's platform: its first frame is on the screen only when the test says so, and its own
// start-up takes two pieces.
class PagePlatform : public engine::HeadlessPlatform {
public:
    bool FirstFrameShown() const override { return shown; }
    bool StartUpLeft() const override { return piecesDone < 2; }
    void ContinueStartUp() override { ++piecesDone; }

    bool shown = false;
    int piecesDone = 0;
};

// The game's own start, as main() makes it: content, the menu, its first frame; what the menu
// does without comes once that frame is on the screen, a piece a frame.
class StartUpOrderTest : public MenuTest {
protected:
    void StartAsAPage() {
        auto page = std::make_unique<PagePlatform>();
        pagePlatform = page.get();
        platform = std::move(page);
        run = std::make_unique<GameRun>(*platform, engine::KeyValueStore::OpenLater(folder, log),
                                        log, settings);
        game = &run->Engine();
        ASSERT_TRUE(run->LoadContent(kShippedContent, kMenuLevels));
        ASSERT_TRUE(game->LoadScreenNow(ScreenIndex(Screen::MainMenu)));
    }
    bool LevelsRead() const { return !Levels(game->GetScene()).Awaited() && Level("Level_1_"); }

    PagePlatform* pagePlatform = nullptr;
};

TEST_F(StartUpOrderTest, TheMenuComesFirstThenTheStoreFileTheLevelsAndOnceStillThePlatform) {
    ASSERT_NO_FATAL_FAILURE(StartAsAPage());
    Frames(3);
    EXPECT_TRUE(game->Store().Opening());
    EXPECT_TRUE(Levels(game->GetScene()).Awaited());
    EXPECT_EQ(Level("Level_1_"), nullptr);
    EXPECT_EQ(pagePlatform->piecesDone, 0);
    EXPECT_FALSE(game->IsIdle());

    pagePlatform->shown = true;
    game->RunFrame();
    EXPECT_FALSE(game->Store().Opening());
    EXPECT_FALSE(LevelsRead());
    game->RunFrame();
    ASSERT_TRUE(LevelsRead());
    // The platform's pieces wait until the menu's entrance has stopped moving, then keep the
    // loop awake until they are done.
    Frames(3);
    EXPECT_EQ(pagePlatform->piecesDone, 0);
    while (pagePlatform->piecesDone < 2 && game->FrameCount() < 1000) {
        EXPECT_FALSE(game->IsIdle());
        game->RunFrame();
    }
    EXPECT_EQ(pagePlatform->piecesDone, 2);
    game->RunFrame();
    EXPECT_TRUE(game->IsIdle());

    // What the menu's first frame did without is all there: the levels' databases with their
    // set-up in the store, and a new player's language from the first level.
    Settle();
    Stop();
    EXPECT_EQ(Stored("numberLanguae"), "text:English");
    EXPECT_NE(Stored(Keys::FlagsWritten("Level_1_")), "absent");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(StartUpOrderTest, AScreenBuiltBeforeTheFirstFrameIsShownHasTheLevels) {
    ASSERT_NO_FATAL_FAILURE(StartAsAPage());
    game->RunFrame();
    ASSERT_TRUE(game->LoadScreenNow(ScreenIndex(Screen::LevelSelect)));
    EXPECT_TRUE(LevelsRead());
    game->RunFrame();
    EXPECT_TRUE(Shown("LevelSelect/Canvas"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace stillframe::menu_test
