#include <gtest/gtest.h>

#include <string>

#include "app/SceneDump.h"
#include "data/Keys.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

class StoreOpensLaterTest : public MenuTest {
protected:
    // The menu's first frame as the player sees it, from a store opened later or at once.
    std::string FirstFrame(bool later) {
        storeOpensLater = later;
        StartToFirstFrame();
        return SceneDump(*game).ToJson().dump(1);
    }
};

// The browser's start: the menu's first frame is drawn before the store's file opens, from the
// snapshot the store keeps of what that frame read, and it is the frame the file would give.
TEST_F(StoreOpensLaterTest, TheFirstFrameShowsTheLastVisitBeforeTheFileOpens) {
    // A first visit has no file, so its first frame waits for nothing either.
    FirstFrame(true);
    EXPECT_TRUE(game->Store().Opening());
    EXPECT_FALSE(fs::exists(folder / "prefs.sqlite"));
    Settle();
    EXPECT_FALSE(game->Store().Opening());
    EXPECT_EQ(Stored("hintsPlayer"), "integer:7");

    // The player accepts, plays in German with high contrast and holds 42 hints.
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Settle();
    Tap(Menu("SettingsPopup/LangPopup/DeutschLangFrame"));
    Tap(Menu("SettingsPopup/HighContrastSwitch"));
    Tap(Menu("SettingsPopup/CloseButton"));
    Settle();
    game->Store().SetInt(Keys::kHintBalance, 42);
    Settle();
    Stop();

    // Each later visit shows the first frame the file gives. The first of them read keys the
    // fresh start's frame did not (the flags it wrote, the ads the consent starts), so it opens
    // the file for them; from the next one on, the file opens a frame after the first.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        const std::string fromFile = FirstFrame(false);
        Stop();
        log.Clear();
        EXPECT_EQ(FirstFrame(true), fromFile);
        EXPECT_EQ(game->Store().Opening(), visit > 1);
        EXPECT_EQ(Text(Menu("PlayButton/Text")), "SPIELEN");
        EXPECT_EQ(Text(Menu("ShopPopup/YourHints/TotalHints")), "42");
        game->RunFrame();
        EXPECT_FALSE(game->Store().Opening());
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        Stop();
    }

    // After a change made behind the snapshot's back (a hand edit, another copy of the game),
    // the first frame is out of date, which is told, and the file holds from then on.
    {
        auto file = engine::KeyValueStore::Open(folder, log);
        file->SetInt(Keys::kHintBalance, 5);
        ASSERT_TRUE(file->Commit());
    }
    log.Clear();
    FirstFrame(true);
    EXPECT_EQ(Text(Menu("ShopPopup/YourHints/TotalHints")), "42");
    game->RunFrame();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("held 1 of its"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(game->Store().GetInt(Keys::kHintBalance), 5);
}

}  // namespace
}  // namespace stillframe::menu_test
