#include <gtest/gtest.h>

#include <string>

#include "app/GameRun.h"
#include "data/GameSession.h"
#include "services/AdvertisingSdk.h"
#include "services/PurchaseService.h"
#include "services/RemoteConfig.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// What one run leaves behind must not reach the next: tests, benchmarks and the fuzzer play
// many runs in one process, as a player's process plays one.
TEST_F(MenuTest, ARunStartsFreshAndLeavesTheRunBeforeItAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("PlayButton"));
    Tap("LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_");
    ASSERT_EQ(Selection().level, "Level_1_");
    ASSERT_TRUE(run->Advertising().IsStarted());
    GameSession& first = run->Session();
    ASSERT_EQ(&GameSession::Current(), &first);

    {
        engine::HeadlessPlatform platform;
        GameRun second(platform, engine::KeyValueStore::InMemory(log), log);
        GameSession& session = GameSession::Current();
        EXPECT_EQ(&session, &second.Session());
        EXPECT_EQ(session.Selection().level, "");
        EXPECT_EQ(session.Selection().picture, -1);
        EXPECT_EQ(session.Settings().applicationId, "");
        EXPECT_EQ(session.Find<AdvertisingSdk>(), &second.Advertising());
        EXPECT_FALSE(session.Find<AdvertisingSdk>()->IsStarted());
        EXPECT_EQ(session.Find<PurchaseService>(), &second.Purchases());
        EXPECT_EQ(session.Find<RemoteConfig>(), &second.RemoteConfiguration());
    }

    ASSERT_EQ(&GameSession::Current(), &first);
    EXPECT_EQ(Selection().level, "Level_1_");
    EXPECT_EQ(first.Find<AdvertisingSdk>(), &run->Advertising());
    // The first run plays on.
    Tap("PicsSelect/Canvas/ScrollRect/PicsContainer/1");
    EXPECT_EQ(Selection().picture, 1);
    EXPECT_EQ(game->CurrentScreen(), 3);
}

}  // namespace
}  // namespace stillframe::menu_test
