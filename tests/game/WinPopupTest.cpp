#include <cmath>

#include "data/Keys.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/WinPopup.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// The popup as the puzzle screen makes it, its fireworks counted by their copies: every burst
// leaves one copy of the third firework, which lasts as long as the popup.
class WinPopupTest : public PuzzleTest {
protected:
    void SetUp() override {
        Start();
        Open("Level_1_", 0);
    }

    GameObject& OpenPopup() {
        const GameObject* original = game->GetAssets().FindTemplate("WinPopup");
        EXPECT_NE(original, nullptr);
        GameObject& popup =
            game->GetScene().Instantiate(*original, original->transform.localPosition, {});
        Frames(1);  // it starts before its first frame
        return popup;
    }

    std::vector<GameObject*> Named(const std::string& name) const {
        std::vector<GameObject*> found;
        game->GetScene().ForEachObject([&](GameObject& object) {
            if (object.Name() == name) found.push_back(&object);
        });
        return found;
    }
    size_t Bursts() const { return Named("PuzzleFirework3(Clone)").size(); }

    // Frames until that much time has passed since the popup started.
    void RunTo(double seconds) {
        while (game->Time() - started_ < seconds)
            game->RunFrame();
    }
    double started_ = 0;
};

TEST_F(WinPopupTest, FireworksBurstOnceRoundInTheirRhythm) {
    run->Session().Puzzle().winPopupOpen = true;
    Sounds();
    GameObject& popup = OpenPopup();
    started_ = game->Time();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Win"}));

    // Bursts at 1, 3.5, 6.5 and 10 s, and no round after it.
    const struct {
        double at;
        size_t bursts;
    } marks[] = {{0.95, 0}, {1.05, 1}, {3.45, 1},  {3.55, 2},  {6.45, 2},
                 {6.55, 3}, {9.95, 3}, {10.05, 4}, {11.05, 4}, {21.05, 4}};
    std::vector<engine::Color> leads;
    for (const auto& mark : marks) {
        RunTo(mark.at);
        ASSERT_EQ(Bursts(), mark.bursts) << "at " << mark.at << " s";
        if (mark.bursts == 0 || mark.bursts <= leads.size()) continue;
        // The burst that just came: its lead firework has a colour of its own, to the last
        // particle effect below it; the other two keep their template's colours.
        const char* leadName =
            mark.bursts % 4 == 1 ? "PuzzleFirework1(Clone)" : "PuzzleFirework2(Clone)";
        std::vector<GameObject*> candidates = Named(leadName);
        ASSERT_FALSE(candidates.empty());
        GameObject* lead = candidates.back();
        EXPECT_EQ(lead->Parent(), &popup);
        const auto systems = lead->GetComponentsInChildren<engine::ParticleSystem>();
        ASSERT_EQ(systems.size(), 2u);
        EXPECT_EQ(systems[0]->startColor, systems[1]->startColor);
        EXPECT_EQ(systems[0]->startColor.a, 1);
        for (const engine::Color& earlier : leads)
            EXPECT_NE(systems[0]->startColor, earlier);
        leads.push_back(systems[0]->startColor);
        EXPECT_EQ(Named("PuzzleFirework3(Clone)")
                      .back()
                      ->GetComponent<engine::ParticleSystem>()
                      ->startColor,
                  (engine::Color{1, 0.84f, 0.3f, 1}));
    }
    // Where they burst: the spawn points in order, the first led by the first firework.
    const std::vector<GameObject*> thirds = Named("PuzzleFirework3(Clone)");
    const engine::Vec3 points[] = {{2.0f, 2.569f, -5.0f},
                                   {-2.0f, 2.569f, -5.0f},
                                   {2.5f, -0.569f, -5.0f},
                                   {-1.5f, -0.569f, -5.0f}};
    for (size_t i = 0; i < 4; ++i) {
        const engine::Vec3 at = thirds[i]->WorldPosition();
        EXPECT_NEAR(at.x, points[i].x, 1e-4);
        EXPECT_NEAR(at.y, points[i].y, 1e-4);
        EXPECT_NEAR(at.z, points[i].z, 1e-4);
    }
    // A lead firework goes after two seconds; the others stay with the popup.
    EXPECT_EQ(Named("PuzzleFirework1(Clone)").size(), 0u);
    EXPECT_EQ(Named("PuzzleFirework2(Clone)").size(), 0u);
    EXPECT_EQ(Named("PuzzleFirework4(Clone)").size(), 4u);
}

// Once the last sparks have faded and the last lead firework has gone, nothing moves: the
// window's loop sleeps on a still popup as on any still screen.
TEST_F(WinPopupTest, AfterTheLastBurstThePopupIsStillAndTheLoopSleeps) {
    const struct {
        bool reduceMotion;
        double lastBurst;
        size_t bursts;
    } cases[] = {{false, 10, 4}, {true, 1, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reduceMotion ? "reduced motion" : "full motion");
        game->Store().SetInt(Keys::kReduceMotion, each.reduceMotion ? 1 : 0);
        run->Session().Puzzle().winPopupOpen = true;
        GameObject& popup = OpenPopup();
        started_ = game->Time();
        RunTo(each.lastBurst + 0.05);
        EXPECT_FALSE(game->IsIdle());
        // Sparks live at most 2 s, and the lead goes 2 s after its burst.
        RunTo(each.lastBurst + 2.1);
        EXPECT_TRUE(game->IsIdle());
        EXPECT_EQ(game->Routines().Count(), 0u);
        EXPECT_EQ(Bursts(), each.bursts);
        engine::FrameLoop loop(*game);
        EXPECT_EQ(loop.Step(), engine::FrameLoop::Next::Frame);
        EXPECT_EQ(loop.Step(), engine::FrameLoop::Next::Sleep);
        game->GetScene().Destroy(popup);
        game->RunFrame();
    }
}

TEST_F(WinPopupTest, NothingMoreOnceThePopupIsGone) {
    run->Session().Puzzle().winPopupOpen = true;
    GameObject& popup = OpenPopup();
    started_ = game->Time();
    RunTo(2);
    ASSERT_EQ(Bursts(), 1u);
    game->GetScene().Destroy(popup);
    RunTo(12);
    for (const char* name : {"PuzzleFirework1(Clone)", "PuzzleFirework2(Clone)",
                             "PuzzleFirework3(Clone)", "PuzzleFirework4(Clone)"})
        EXPECT_TRUE(Named(name).empty()) << name;
    EXPECT_EQ(game->Routines().Count(), 0u);
}

// Reduced motion: the win is marked by the first burst at its usual time, and nothing follows.
TEST_F(WinPopupTest, WithReducedMotionTheFireworksBurstOnce) {
    game->Store().SetInt(Keys::kReduceMotion, 1);
    run->Session().Puzzle().winPopupOpen = true;
    OpenPopup();
    started_ = game->Time();
    RunTo(0.95);
    EXPECT_EQ(Bursts(), 0u);
    RunTo(1.05);
    EXPECT_EQ(Bursts(), 1u);
    RunTo(23);
    EXPECT_EQ(Bursts(), 1u);
    EXPECT_EQ(Named("PuzzleFirework2(Clone)").size(), 0u);
    EXPECT_EQ(game->Routines().Count(), 0u);
}

TEST_F(WinPopupTest, WithoutThePauseFlagOnlyTheSoundPlays) {
    run->Session().Puzzle().winPopupOpen = false;
    Sounds();
    OpenPopup();
    started_ = game->Time();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Win"}));
    RunTo(11.5);
    EXPECT_EQ(Bursts(), 0u);
}

}  // namespace
}  // namespace stillframe::puzzle_test
