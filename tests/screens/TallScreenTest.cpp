// The shipped screens on a 9:19.5 phone as a player meets them: the top bar is at the top, the
// ad banner at the true bottom, each tapped where it is drawn, and the grids' scroll areas fill
// what lies between.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DrawListBuilder.h"
#include "services/HouseAds.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

class TallScreenTest : public MenuTest {
protected:
    // Where the object's first drawn item lies, from the draw list the window uses.
    engine::Rect Drawn(std::string_view path) const {
        std::vector<const engine::Component*> sources;
        const engine::DrawList list =
            engine::DrawListBuilder().Build(game->GetScene(), game->GetCamera(), &sources);
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (sources[i]->Object().Path() == path) return list.items[i].rect;
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
    // A finger on the middle of what is drawn there, through the real hit test.
    void TapDrawn(std::string_view path) {
        const engine::Rect rect = Drawn(path);
        platform->QueueTap({rect.x + rect.width / 2, rect.y + rect.height / 2});
        game->RunFrame();
        game->RunFrame();
    }
    // Consent given and the banner up, then the level select.
    void ToLevelSelect() {
        ASSERT_NO_FATAL_FAILURE(Start(kShippedContent));
        Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
        Frames(60 * 6);
        ASSERT_TRUE(Shown(std::string(HouseAds::kBannerName) + "/Strip")) << "no banner";
        Tap(Menu("PlayButton"));
        Settle();
        ASSERT_EQ(game->CurrentScreen(), 1);
    }
    bool Logged(std::string_view text) const {
        const auto& lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }
};

TEST_F(TallScreenTest, TopBarAndBannerSitAtTheEdgesAndTakeTheirTaps) {
    const struct {
        const char* what;
        engine::Vec2 screen;
        float height;
    } cases[] = {
        {"9:16", {1080, 1920}, 1920},
        {"9:19.5", {390, 845}, 2340},
        {"9:21", {1080, 2520}, 2520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A first-time player each time, on a store of its own.
        folder = temp.Path() / std::to_string(static_cast<int>(c.height));
        screenSize = c.screen;
        ASSERT_NO_FATAL_FAILURE(ToLevelSelect());
        EXPECT_FLOAT_EQ(game->GetCamera().referenceHeight, c.height);

        const engine::Rect background = Drawn("LevelSelect/Canvas/Background");
        EXPECT_NEAR(background.y, 0, 0.5);
        EXPECT_NEAR(background.height, c.height, 0.5);
        const engine::Rect bar = Drawn("LevelSelect/Canvas/TopBox");
        EXPECT_NEAR(bar.y, 0, 0.5);
        const engine::Rect banner = Drawn("HouseBanner/Strip");
        EXPECT_NEAR(banner.y + banner.height, c.height, 0.5);

        // The grid's viewport spans from the bar to the banner, and its first tile starts
        // under the bar.
        const GameObject* viewport = Find("LevelSelect/Canvas/ScrollRect");
        const auto middle = SceneDump::TapPoint(*game, *viewport);
        ASSERT_TRUE(middle);
        EXPECT_NEAR(middle->y - viewport->transform.size.y / 2, bar.y + bar.height, 0.5);
        EXPECT_NEAR(middle->y + viewport->transform.size.y / 2, banner.y, 0.5);
        const engine::Rect tile = Drawn("LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_");
        EXPECT_GE(tile.y, bar.y + bar.height);
        EXPECT_LT(tile.y, bar.y + bar.height + 100) << "a gap above the grid";

        TapDrawn("HouseBanner/Strip");
        EXPECT_TRUE(Logged("banner clicked"));
        TapDrawn("LevelSelect/Canvas/TopBox/BackButton");
        EXPECT_EQ(game->CurrentScreen(), 0) << "the back button took the tap";
    }
}

TEST_F(TallScreenTest, PopupsStayCentredOverADimThatCoversTheScreen) {
    screenSize = {1080, 2340};
    ASSERT_NO_FATAL_FAILURE(Start(kShippedContent));
    const engine::Rect dim = Drawn(Menu("PopupGDPR/Obscure"));
    EXPECT_NEAR(dim.y, 0, 0.5);
    EXPECT_NEAR(dim.height, 2340, 0.5);
    const engine::Rect panel = Drawn(Menu("PopupGDPR/PanelGDPR"));
    EXPECT_NEAR(panel.y + panel.height / 2, 2340 / 2, 0.5);
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    EXPECT_FALSE(Shown(Menu("PopupGDPR")));
}

}  // namespace
}  // namespace stillframe::menu_test
