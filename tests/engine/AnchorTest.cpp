// Anchored interface objects on screens of several shapes: a fixture layout authored at 9:16,
// read where it is drawn and tapped where it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Button.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

const std::string kPack = std::string(STILLFRAME_TEST_FIXTURES) + "/anchors";

class AnchorTest : public ::testing::Test {
protected:
    AnchorTest() {
        log.SetEcho(false);
        log.SetCapture(true);
    }
    void Open(Vec2 screen) {
        platform.SetScreenSize(screen);
        ContentLoader loader{engine, kPack};
        ASSERT_TRUE(loader.Load());
        ASSERT_TRUE(engine.LoadScreenNow(0));
        engine.RunFrame();
    }
    // The object's rect on the screen, in reference pixels from the top left.
    Rect OnScreen(std::string_view path) {
        const GameObject* object = engine.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return {};
        const Rect world = object->WorldRect();
        const Vec2 topLeft = engine.GetCamera().WorldToScreen({world.x, world.y + world.height, 0});
        const Vec2 bottomRight =
            engine.GetCamera().WorldToScreen({world.x + world.width, world.y, 0});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    // Where the object's image is drawn, from the draw list the window and screenshots use.
    Rect Drawn(std::string_view path) {
        std::vector<const Component*> sources;
        const DrawList list =
            DrawListBuilder().Build(engine.GetScene(), engine.GetCamera(), &sources);
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (sources[i]->Object().Path() == path) return list.items[i].rect;
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }

    Log log;
    HeadlessPlatform platform;
    Engine engine{platform, KeyValueStore::InMemory(log), log};
};

TEST_F(AnchorTest, PinnedObjectsKeepToTheirEdgesAtEveryShape) {
    const struct {
        const char* what;
        Vec2 screen;
        float height;  // of the reference screen
    } cases[] = {
        {"9:16", {1080, 1920}, 1920},
        {"9:19.5 at a phone's pixels", {390, 845}, 2340},
        {"9:21", {1080, 2520}, 2520},
        {"taller than 9:21 keeps 9:21", {1080, 3000}, 2520},
        {"landscape keeps 9:16", {1920, 1080}, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Open(c.screen));
        EXPECT_FLOAT_EQ(engine.GetCamera().referenceHeight, c.height);
        const float extra = c.height - 1920;
        const Rect background = Drawn("Canvas/Background");
        EXPECT_NEAR(background.y, 0, 0.01);
        EXPECT_NEAR(background.height, c.height, 0.01);
        EXPECT_NEAR(Drawn("Canvas/TopBar").y, 0, 0.01);
        EXPECT_NEAR(Drawn("Canvas/TopBar/Back").y, 5, 0.01);  // moves with its bar
        const Rect footer = Drawn("Canvas/Footer");
        EXPECT_NEAR(footer.y + footer.height, c.height, 0.01);
        // The list grows between the bar and the footer; its content keeps to its top.
        const Rect list = OnScreen("Canvas/List");
        EXPECT_NEAR(list.y, 180, 0.01);
        EXPECT_NEAR(list.height, 1600 + extra, 0.01);
        EXPECT_NEAR(OnScreen("Canvas/List/Content").y - list.y, 100, 0.01);
        // A popup's panel stays centred and so does what is pinned inside it; a dim under a
        // popup's root covers the whole screen.
        const Rect panel = Drawn("Canvas/Panel");
        EXPECT_NEAR(panel.y + panel.height / 2, c.height / 2, 0.01);
        EXPECT_NEAR(OnScreen("Canvas/Panel/Title").y - panel.y, 10, 0.01);
        EXPECT_NEAR(Drawn("Canvas/Popup/Dim").height, c.height, 0.01);
    }
}

TEST_F(AnchorTest, ATapLandsOnTheButtonDrawnUnderItAndAResizeMovesBoth) {
    ASSERT_NO_FATAL_FAILURE(Open({1080, 2340}));
    int backs = 0, footers = 0;
    engine.GetScene().Find("Canvas/TopBar/Back")->GetComponent<Button>()->AddListener([&] {
        ++backs;
    });
    engine.GetScene().Find("Canvas/Footer")->GetComponent<Button>()->AddListener([&] {
        ++footers;
    });
    const auto tapCentreOf = [&](Rect rect) {
        platform.QueueTap({rect.x + rect.width / 2, rect.y + rect.height / 2});
        engine.RunFrame();
    };
    tapCentreOf(Drawn("Canvas/TopBar/Back"));
    const Rect tallFooter = Drawn("Canvas/Footer");
    tapCentreOf(tallFooter);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(footers, 1);

    // Moved meanwhile (as a tween would), the bar keeps that when the window turns 9:16.
    engine.GetScene().Find("Canvas/TopBar")->transform.localPosition.x += 30;
    platform.SetScreenSize({540, 960});
    engine.RunFrame();
    EXPECT_NEAR(Drawn("Canvas/TopBar").x, 30, 0.01);
    EXPECT_NEAR(Drawn("Canvas/TopBar").y, 0, 0.01);
    const Rect footer = Drawn("Canvas/Footer");
    EXPECT_NEAR(footer.y + footer.height, 1920, 0.01);
    tapCentreOf(footer);
    EXPECT_EQ(footers, 2);
    // Where the footer was drawn on the tall screen lies below this one: nothing is there.
    tapCentreOf(tallFooter);
    EXPECT_EQ(footers, 2);
}

}  // namespace
}  // namespace engine
