// The shipped level and picture grids fit the screen a player sees: every tile lies between the
// top bar and the ad banner, whose strip covers the bottom of the screen once ads run.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneDump.h"
#include "services/HouseAds.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

class SelectGridTest : public MenuTest {
protected:
    // Every tile of the container, in reference pixels from the top, below `top` and above the
    // banner's strip.
    void ExpectTilesBetweenBarAndBanner(std::string_view container, std::string_view topBar) {
        const GameObject* tiles = Find(container);
        const GameObject* bar = Find(topBar);
        ASSERT_NE(tiles, nullptr);
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(tiles->Children().empty());
        const float barBottom = SceneDump::TapPoint(*game, *bar)->y + bar->transform.size.y / 2;
        const float bannerTop = engine::Camera::kReferenceHeight - HouseAds::kBannerHeight;
        for (const auto& tile : tiles->Children()) {
            SCOPED_TRACE(tile->Name());
            const auto centre = SceneDump::TapPoint(*game, *tile);
            ASSERT_TRUE(centre);
            EXPECT_GE(centre->y - tile->transform.size.y / 2, barBottom);
            EXPECT_LE(centre->y + tile->transform.size.y / 2, bannerTop);
        }
    }
};

TEST_F(SelectGridTest, EveryShippedTileClearsTheTopBarAndTheBanner) {
    ASSERT_NO_FATAL_FAILURE(Start(kShippedContent));
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    ExpectTilesBetweenBarAndBanner("LevelSelect/Canvas/ScrollRect/LevelsContainer",
                                   "LevelSelect/Canvas/TopBox");

    Tap("LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_");
    ASSERT_EQ(game->CurrentScreen(), 2);
    ExpectTilesBetweenBarAndBanner("PicsSelect/Canvas/ScrollRect/PicsContainer",
                                   "PicsSelect/Canvas/NameLevel");
}

}  // namespace
}  // namespace stillframe::menu_test
