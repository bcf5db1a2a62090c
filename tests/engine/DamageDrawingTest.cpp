// Frames drawn one after another through the window's damage path, only what changed, held
// pixel by pixel against the whole redraw of each frame: the real puzzle screen, edited the
// ways frames change, then played, with a solve's fades and the win popup's fireworks. Stale
// pixels (a spark left behind, a tile's old fade) show as a difference.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DrawListBuilder.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "game/PuzzlePaths.h"
#include "tests/game/DrawnPuzzleTest.h"
#include "tests/support/PixelText.h"

namespace stillframe::puzzle_test {
namespace {

using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;

const fs::path kPicturePack = kFixtures / "puzzle-picture";

// The first item of a kind from `from` on, or the list's end.
size_t FindKind(const DrawList& frame, DrawKind kind, size_t from = 1) {
    for (size_t i = from; i < frame.items.size(); ++i) {
        if (frame.items[i].kind == kind) return i;
    }
    return frame.items.size();
}

class DamageDrawingTest : public DrawnPuzzleTest {
protected:
    struct Window {
        int width, height;
    };

    // Where the damage path's picture differs from the whole redraw: how many pixels, and the
    // first of them; "" when none does.
    static std::string Difference(const engine::SdlOffscreen& whole,
                                  const engine::SdlOffscreen& changes) {
        int differing = 0;
        std::string first;
        for (int y = 0; y < whole.Height(); ++y) {
            for (int x = 0; x < whole.Width(); ++x) {
                const uint32_t expected = whole.PixelAt(x, y), drawn = changes.PixelAt(x, y);
                if (expected == drawn) continue;
                if (differing++ == 0) {
                    first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                            testing_support::Hex(drawn) + " instead of " +
                            testing_support::Hex(expected);
                }
            }
        }
        return differing ? std::to_string(differing) + " pixels differ, first " + first : "";
    }

    DrawList Build() const {
        return engine::DrawListBuilder().Build(game->GetScene(), game->GetCamera());
    }
};

TEST_F(DamageDrawingTest, EditedFramesOfTheRealPuzzleMatchTheirWholeRedraws) {
    Start(kPicturePack);
    Open("Level_1_", 0);
    Frames(30);
    const DrawList screen = Build();
    const size_t text = FindKind(screen, DrawKind::Text);
    const size_t image = FindKind(screen, DrawKind::Image);
    const size_t rect = FindKind(screen, DrawKind::Rect);
    ASSERT_LT(text, screen.items.size());
    ASSERT_LT(image, screen.items.size());
    ASSERT_LT(rect, screen.items.size());
    size_t picture = screen.items.size();
    for (size_t i = 0; i < screen.items.size(); ++i) {
        if (screen.items[i].texture && screen.items[i].texture->Name() == "pictures/still.png")
            picture = i;
    }
    ASSERT_LT(picture, screen.items.size());

    // Each change is made to the frame before it, so they pile up as a screen's frames do.
    const struct {
        const char* change;
        std::function<void(DrawList&)> edit;
    } changes[] = {
        {"nothing", [](DrawList&) {}},
        {"an image fades", [&](DrawList& f) { f.items[image].color.a = 0.4f; }},
        {"a rect moves by a fraction of a pixel",
         [&](DrawList& f) { f.items[rect].rect.x += 0.3f; }},
        {"an image moves over others", [&](DrawList& f) { f.items[image].rect.y += 230; }},
        {"a text changes and grows past its rect",
         [&](DrawList& f) { f.items[text].text = "A MUCH LONGER LINE THAN BEFORE"; }},
        {"a text turns", [&](DrawList& f) { f.items[text].rotation = 17; }},
        {"an image turns", [&](DrawList& f) { f.items[image].rotation = -33; }},
        {"the picture shrinks under the others",
         [&](DrawList& f) {
             f.items[picture].rect.width *= 0.9f;
             f.items[picture].rect.height *= 0.9f;
         }},
        // A frame in which it is not drawn, so it has no scaled copy to cut.
        {"nothing", [](DrawList&) {}},
        {"a spark crosses the picture's corner",
         [&](DrawList& f) {
             DrawItem spark;
             spark.rect = f.items[picture].rect;
             spark.rect.width = spark.rect.height = 14;
             spark.color = {1, 0.8f, 0.2f, 0.7f};
             f.items.push_back(spark);
         }},
        {"one is taken out", [&](DrawList& f) { f.items.erase(f.items.begin() + rect); }},
        {"one is put in at the start",
         [&](DrawList& f) {
             DrawItem panel;
             panel.rect = {300, 700, 480, 260};
             panel.color = {0.1f, 0.2f, 0.9f, 1};
             f.items.insert(f.items.begin() + 1, panel);
         }},
        {"sparks at two corners",
         [&](DrawList& f) {
             for (int i = 0; i < 12; ++i) {
                 DrawItem spark;
                 spark.rect = {20.0f + 9.0f * i, 40.0f + 5.0f * i, 8, 8};
                 spark.rotation = 15.0f * i;
                 spark.color = {1, 0.3f, 0.1f, 0.8f};
                 f.items.push_back(spark);
                 spark.rect.x = 950 - 9.0f * i;
                 spark.rect.y = 1700 + 4.0f * i;
                 f.items.push_back(spark);
             }
         }},
        {"the sparks go", [&](DrawList& f) { f.items.resize(f.items.size() - 24); }},
        {"back to the first frame", [&](DrawList& f) { f = screen; }},
    };
    // The window's own shape, and one wider, with bars beside the game that nothing may cross.
    for (const Window window : {Window{540, 960}, Window{700, 960}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        engine::SdlOffscreen whole(log, {}, window.width, window.height);
        engine::SdlOffscreen changed(log, {}, window.width, window.height);
        ASSERT_TRUE(whole.Ready() && changed.Ready());
        DrawList frame = screen;
        whole.Draw(frame);
        changed.DrawChanges(frame);
        for (const auto& each : changes) {
            SCOPED_TRACE(each.change);
            each.edit(frame);
            whole.Draw(frame);
            const double share = changed.DrawChanges(frame);
            EXPECT_EQ(Difference(whole, changed), "");
            if (each.change == std::string("nothing")) {
                EXPECT_EQ(share, 0);
            } else if (each.change != std::string("back to the first frame")) {
                // Redrawn in part, or this would show nothing of the damage path.
                EXPECT_GT(share, 0);
                EXPECT_LT(share, 0.6);
            }
        }
    }
}

TEST_F(DamageDrawingTest, ASolveAndTheWinPopupsFireworksMatchTheirWholeRedraws) {
    // The level's last title, so its solve opens the win popup.
    Start(kPicturePack, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", {false, true, true});
    });
    Open("Level_1_", 0);
    Frames(30);
    engine::SdlOffscreen whole(log, {}, 540, 960);
    engine::SdlOffscreen changed(log, {}, 540, 960);
    ASSERT_TRUE(whole.Ready() && changed.Ready());
    int partly = 0, frames = 0;
    const auto drawBoth = [&](const char* when) {
        SCOPED_TRACE(std::string(when) + ", frame " + std::to_string(frames));
        const DrawList frame = Build();
        whole.Draw(frame);
        const double share = changed.DrawChanges(frame);
        partly += share > 0 && share < 0.6;
        ++frames;
        const std::string difference = Difference(whole, changed);
        EXPECT_EQ(difference, "");
        return difference.empty();
    };
    drawBoth("the puzzle");
    // Letters tapped a few frames apart, so each tile's fade is drawn part way.
    for (const std::string letter : {"J", "A", "W", "S"}) {
        GameObject* tile = FreeTile(letter);
        ASSERT_NE(tile, nullptr) << letter;
        Tap(tile);
        for (int i = 0; i < 6; ++i) {
            if (!drawBoth(letter.c_str())) return;
            game->RunFrame();
        }
    }
    // The popup's first two bursts, every other frame.
    GameObject* popup = nullptr;
    const double solved = game->Time();
    while (game->Time() - solved < 4.5) {
        game->RunFrame();
        if (!popup) popup = game->GetScene().FindByName(PuzzlePaths::kWinPopupCopy);
        if (static_cast<int>((game->Time() - solved) * 60) % 2 == 0 && !drawBoth("fireworks"))
            return;
    }
    EXPECT_NE(popup, nullptr);
    EXPECT_GT(partly, frames / 2);
}

}  // namespace
}  // namespace stillframe::puzzle_test
