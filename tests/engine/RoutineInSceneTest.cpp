#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/Tweens.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::EngineFixture;

// Waits five seconds holding a guard whose destruction the test can see.
class LongWait : public engine::BehaviourOf<LongWait> {
public:
    static constexpr std::string_view kTypeName = "LongWait";
    std::shared_ptr<int> guard = std::make_shared<int>(0);
    bool finished = false;

    void Awake() override { StartRoutine(Wait(guard)); }

private:
    engine::Routine Wait(std::shared_ptr<int> held) {
        co_await engine::WaitSeconds{5};
        ++*held;
        finished = true;
    }
};

TEST_F(EngineFixture, ARoutineEndsWithItsOwnerInTheMiddleOfAWait) {
    engine::GameObject& popup = engine.GetScene().CreateRoot("WinPopup(Clone)");
    LongWait& waiter = popup.AddComponent<LongWait>();
    const std::weak_ptr<int> guard = waiter.guard;
    waiter.guard.reset();
    RunFrames(60);
    ASSERT_FALSE(guard.expired());  // the routine's frame holds it while it waits

    engine.GetScene().Destroy(popup);
    EXPECT_TRUE(guard.expired());  // at once, not at the end of the frame
    RunFrames(400);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(EngineFixture, PopupTweensRunInGameTimeAndStopWithTheirTarget) {
    engine::GameObject& popup = engine.GetScene().CreateRoot("Popup");
    engine::GameObject& panel = popup.CreateChild("Panel");
    auto& dim = popup.AddComponent<engine::CanvasGroup>();
    dim.alpha = 0;
    panel.transform.localPosition.y = -1920;
    bool closed = false;

    engine::FadeAlpha(dim, 1, 0.5f);
    engine::MoveLocalY(panel, 0, 0.5f)
        .SetEase(engine::Ease::OutExpo)
        .SetDelay(0.1f)
        .OnComplete([&] { closed = true; });
    EXPECT_FALSE(engine.IsIdle());
    RunFrames(15);  // 0.25 s
    EXPECT_NEAR(dim.alpha, 0.5f, 1e-4);
    EXPECT_GT(panel.transform.localPosition.y, -1920 * 0.5f);  // ease-out is past half-way
    RunFrames(21);                                             // 0.6 s
    EXPECT_EQ(dim.alpha, 1);
    EXPECT_EQ(panel.transform.localPosition.y, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(engine.IsIdle());

    engine::MoveLocalY(panel, -1920, 0.5f).OnComplete([&] { closed = false; });
    RunFrames(5);
    engine.GetScene().Destroy(popup);
    RunFrames(60);
    EXPECT_TRUE(closed);  // the dead target's tween never completed
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace
