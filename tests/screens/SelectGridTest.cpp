// The level and picture grids as a player sees and moves them: the shipped ones fit between the
// top bar and the ad banner, whose strip covers the bottom of the screen once ads run, and a
// longer one scrolls under a dragging finger without the drag tapping what it ends on.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/SceneDump.h"
#include "engine/core/Button.h"
#include "services/HouseAds.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr std::string_view kLevels = "LevelSelect/Canvas/ScrollRect/LevelsContainer";
constexpr engine::Color kGold{230 / 255.0f, 230 / 255.0f, 25 / 255.0f, 1};
const float kBannerTop = engine::Camera::kReferenceHeight - HouseAds::kBannerHeight;

class SelectGridTest : public MenuTest {
protected:
    // A content folder of `count` levels, each the fixture's first level renamed; from level
    // `lockedFrom` on they stay locked.
    fs::path ManyLevels(int count, int lockedFrom = 0) {
        const fs::path levels = folder / "many-levels";
        fs::create_directories(levels);
        fs::copy(kMenuLevels / "pictures", levels / "pictures");
        nlohmann::json document = nlohmann::json::parse(std::ifstream(kMenuLevels / "levels.json"));
        const nlohmann::json first = document["levels"][0];
        document["levels"] = nlohmann::json::array();
        for (int i = 1; i <= count; ++i) {
            nlohmann::json level = first;
            level["name"] = "Level_" + std::to_string(i) + "_";
            if (lockedFrom > 0 && i >= lockedFrom) level["howManyQuizSolvedNeedToUnlock"] = 9999;
            document["levels"].push_back(level);
        }
        std::ofstream(levels / "levels.json") << document.dump();
        return levels;
    }
    // A tile's top and bottom on the screen, in reference pixels from the top.
    std::pair<float, float> Edges(std::string_view path) const {
        const GameObject* tile = Find(path);
        const auto centre = tile ? SceneDump::TapPoint(*game, *tile) : std::nullopt;
        if (!centre) return {0, 0};
        return {centre->y - tile->transform.size.y / 2, centre->y + tile->transform.size.y / 2};
    }
    std::string LevelTile(int number) const {
        return std::string(kLevels) + "/Level_" + std::to_string(number) + "_";
    }

    // Every tile of the container, in reference pixels from the top, below `top` and above the
    // banner's strip.
    void ExpectTilesBetweenBarAndBanner(std::string_view container, std::string_view topBar) {
        const GameObject* tiles = Find(container);
        const GameObject* bar = Find(topBar);
        ASSERT_NE(tiles, nullptr);
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(tiles->Children().empty());
        const float barBottom = SceneDump::TapPoint(*game, *bar)->y + bar->transform.size.y / 2;
        for (const auto& tile : tiles->Children()) {
            SCOPED_TRACE(tile->Name());
            const auto centre = SceneDump::TapPoint(*game, *tile);
            ASSERT_TRUE(centre);
            EXPECT_GE(centre->y - tile->transform.size.y / 2, barBottom);
            EXPECT_LE(centre->y + tile->transform.size.y / 2, kBannerTop);
        }
    }
};

TEST_F(SelectGridTest, EveryShippedTileClearsTheTopBarAndTheBanner) {
    ASSERT_NO_FATAL_FAILURE(Start(kShippedContent));
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    ExpectTilesBetweenBarAndBanner(kLevels, "LevelSelect/Canvas/TopBox");

    Tap(LevelTile(1));
    ASSERT_EQ(game->CurrentScreen(), 2);
    ExpectTilesBetweenBarAndBanner("PicsSelect/Canvas/ScrollRect/PicsContainer",
                                   "PicsSelect/Canvas/NameLevel");
}

TEST_F(SelectGridTest, ALongGridScrollsUnderTheFingerWithinItsEnds) {
    ASSERT_NO_FATAL_FAILURE(Start(ManyLevels(16)));
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    const auto [firstTop, firstBottom] = Edges(LevelTile(1));
    EXPECT_GT(Edges(LevelTile(16)).first, engine::Camera::kReferenceHeight) << "off the screen";

    // Pulled down at the top: the grid stays where it is.
    platform->QueueDrag({540, 600}, {540, 1500});
    Frames(12);
    EXPECT_FLOAT_EQ(Edges(LevelTile(1)).first, firstTop);

    // A drag that moves the grid 300 pixels, ending on a tile, moves it and opens nothing; let
    // go while moving, the grid glides on a little and comes to rest.
    platform->QueueDrag({280, 1400}, {280, 1100});
    Frames(9);  // the press and eight steps, the last the release
    EXPECT_EQ(game->CurrentScreen(), 1);
    const float released = Edges(LevelTile(1)).first;
    EXPECT_NEAR(released, firstTop - 300, 0.5);
    EXPECT_FALSE(game->IsIdle());
    Frames(120);
    const float rest = Edges(LevelTile(1)).first;
    EXPECT_LT(rest, released - 50) << "it glides on";
    EXPECT_TRUE(game->IsIdle());

    // A tap on a gliding grid stops it, and opens nothing.
    platform->QueueDrag({280, 1100}, {280, 900});
    Frames(9);
    const engine::Vec2 tile = *SceneDump::TapPoint(*game, *Find(LevelTile(3)));
    platform->QueueDrag(tile, tile, 1);
    Frames(2);
    const float caught = Edges(LevelTile(1)).first;
    Frames(30);
    EXPECT_FLOAT_EQ(Edges(LevelTile(1)).first, caught);
    EXPECT_EQ(game->CurrentScreen(), 1);

    // Pushed far up: the last row stops at the bottom of the grid's area, clear of the banner.
    platform->QueueDrag({540, 1600}, {540, 200});
    Frames(12);
    EXPECT_NEAR(Edges(LevelTile(16)).second, kBannerTop, 0.5);

    // A tap lands on the tile where it is now; a finger that barely moves still taps.
    const engine::Vec2 last = *SceneDump::TapPoint(*game, *Find(LevelTile(16)));
    platform->QueueDrag(last, {last.x + 10, last.y + 8});
    Frames(12);
    EXPECT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(game->Store().GetString(Keys::kSelectedLevel), "Level_16_");
}

TEST_F(SelectGridTest, ALongListHasTilesOnlyNearTheViewAndRefillsThemAsItScrolls) {
    constexpr int kCount = 300, kLockedFrom = 290;
    ASSERT_NO_FATAL_FAILURE(Start(ManyLevels(kCount, kLockedFrom)));
    // Every seventh level solved: gold tiles and locked ones come and go among reused tiles.
    const auto solved = [](int number) { return number % 7 == 0; };
    for (int number = 7; number <= kCount; number += 7) {
        for (int title = 0; title < 3; ++title)
            Solve("Level_" + std::to_string(number) + "_", title);
    }
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("PlayButton"));
    ASSERT_EQ(game->CurrentScreen(), 1);
    const size_t built = Find(kLevels)->Children().size();
    EXPECT_LT(built, 30u);
    EXPECT_EQ(Find(LevelTile(40)), nullptr);

    // Each tile in view shows its own level, whatever the tile showed before.
    const auto expectTilesInView = [&] {
        int shown = 0;
        for (const auto& tile : Find(kLevels)->Children()) {
            if (!tile->ActiveInHierarchy()) continue;
            SCOPED_TRACE(tile->Name());
            ++shown;
            const int number = std::stoi(tile->Name().substr(6));
            const std::string path = LevelTile(number);
            EXPECT_EQ(Find(path), tile.get());
            const bool locked = number >= kLockedFrom;
            EXPECT_EQ(Shown(path + "/Locked/LockedImage"), locked);
            EXPECT_EQ(Shown(path + "/ProgressBar"), !locked);
            EXPECT_EQ(tile->GetComponent<engine::Button>()->Enabled(), !locked);
            if (!locked) {
                EXPECT_EQ(Text(path + "/NumberSolved"), solved(number) ? "3/3" : "0/3");
                EXPECT_EQ(ImageColor(path) == kGold, solved(number));
                EXPECT_EQ(ImageColor(path + "/StarImage") == kGold, solved(number));
            }
        }
        EXPECT_GT(shown, 8);
    };
    expectTilesInView();

    // Pushed to the end: the last row rests where it would with every tile built, and the
    // list still has only as many tiles as it began with.
    for (int push = 0; push < 60 && !Find(LevelTile(kCount)); ++push) {
        platform->QueueDrag({540, 1600}, {540, 200});
        Frames(12);
        if (push == 20) expectTilesInView();
    }
    platform->QueueDrag({540, 1600}, {540, 200});
    Frames(12);
    ASSERT_NE(Find(LevelTile(kCount)), nullptr);
    EXPECT_NEAR(Edges(LevelTile(kCount)).second, kBannerTop, 0.5);
    EXPECT_EQ(Find(kLevels)->Children().size(), built);
    EXPECT_EQ(Find(LevelTile(1)), nullptr);
    expectTilesInView();

    // Back at the top, the first level opens as it did.
    for (int pull = 0; pull < 60 && !Find(LevelTile(1)); ++pull) {
        platform->QueueDrag({540, 300}, {540, 1700});
        Frames(12);
    }
    Frames(120);
    expectTilesInView();
    Tap(LevelTile(1));
    EXPECT_EQ(game->CurrentScreen(), 2);
    EXPECT_EQ(game->Store().GetString(Keys::kSelectedLevel), "Level_1_");
}

}  // namespace
}  // namespace stillframe::menu_test
