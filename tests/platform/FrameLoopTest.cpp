#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/ParticleSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace {

// A window stand-in: frames are drawn, and each sleep is answered from a plan.
class LoopPlatform : public engine::HeadlessPlatform {
public:
    enum class Wake { Nothing, Tap, Close };

    bool Draws() const override { return true; }
    void Present(const engine::DrawList&) override { ++presents; }
    bool WaitForInput(double) override {
        ++waits;
        if (onWait) onWait();
        const Wake wake = waits <= static_cast<int>(plan.size()) ? plan[waits - 1] : Wake::Close;
        if (wake == Wake::Tap) QueueTap({540, 960});
        closing_ = closing_ || wake == Wake::Close;
        return wake != Wake::Nothing;
    }
    // Like SDL, the close is seen only when the next frame reads its input.
    void PollInput(engine::InputState& input) override {
        HeadlessPlatform::PollInput(input);
        closed_ = closing_;
    }
    bool CloseRequested() const override { return closed_; }

    std::vector<Wake> plan;
    std::function<void()> onWait;
    int waits = 0;
    int presents = 0;

private:
    bool closing_ = false;
    bool closed_ = false;
};

// Starts its object's particles when it starts, as a screen's effect would.
class Sparkler : public engine::BehaviourOf<Sparkler> {
public:
    static constexpr std::string_view kTypeName = "Sparkler";
    void Start() override { Object().GetComponent<engine::ParticleSystem>()->Play(); }
};

// Asks for the next screen in its first frame.
class Forward : public engine::BehaviourOf<Forward> {
public:
    static constexpr std::string_view kTypeName = "Forward";
    void Update() override { engine::Engine::Current().LoadScreen(1); }
};

class Quitter : public engine::BehaviourOf<Quitter> {
public:
    static constexpr std::string_view kTypeName = "Quitter";
    void Update() override { engine::Engine::Current().Quit(); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoopTest() { log.SetEcho(false); }

    engine::Log log;
    LoopPlatform platform;
    engine::Engine engine{platform, engine::KeyValueStore::InMemory(log), log};
};

TEST_F(FrameLoopTest, AStillScreenSleepsAndOnlyInputWakesItForAFrameOrTwo) {
    using Wake = LoopPlatform::Wake;
    platform.plan = {Wake::Nothing, Wake::Nothing, Wake::Tap, Wake::Nothing, Wake::Close};
    long framesAtWait[5] = {};
    platform.onWait = [&] { framesAtWait[platform.waits - 1] = engine.FrameCount(); };
    engine::FrameLoop::Run(engine);

    // Two frames to settle, none while asleep, two after the tap, one that reads the close.
    EXPECT_EQ(framesAtWait[0], 2);
    EXPECT_EQ(framesAtWait[1], 2);
    EXPECT_EQ(framesAtWait[2], 2);
    EXPECT_EQ(framesAtWait[3], 4);
    EXPECT_EQ(framesAtWait[4], 4);
    EXPECT_EQ(engine.FrameCount(), 5);
    EXPECT_EQ(platform.presents, 4);  // the closing frame is not drawn
}

TEST_F(FrameLoopTest, SomethingMovingKeepsFramesComingUntilItStops) {
    auto& burst = engine.GetScene().CreateRoot("Burst").AddComponent<engine::ParticleSystem>();
    burst.startLifetime = 0.5f;
    bool aliveWhileAsleep = false;
    platform.onWait = [&] { aliveWhileAsleep = aliveWhileAsleep || burst.IsAlive(); };
    engine::FrameLoop::Run(engine);

    EXPECT_FALSE(aliveWhileAsleep);
    EXPECT_GE(engine.FrameCount(), 0.5 * 0.7 * 60);  // the shortest life a particle gets
    EXPECT_EQ(platform.waits, 1);
}

TEST_F(FrameLoopTest, AScreenLoadedAtTheEndOfAFrameStartsBeforeTheLoopSleeps) {
    engine.RegisterScreen(0, [&](int) {
        engine.GetScene().CreateRoot("Menu").AddComponent<Forward>();
        return true;
    });
    engine.RegisterScreen(1, [&](int) {
        engine::GameObject& effect = engine.GetScene().CreateRoot("Effect");
        effect.AddComponent<engine::ParticleSystem>().playOnAwake = false;
        effect.AddComponent<Sparkler>();
        return true;
    });
    ASSERT_TRUE(engine.LoadScreenNow(0));
    bool startedBeforeSleep = false;
    platform.onWait = [&] {
        if (platform.waits == 1) startedBeforeSleep = engine.FrameCount() > 2;
    };
    engine::FrameLoop::Run(engine);

    EXPECT_EQ(engine.CurrentScreen(), 1);
    EXPECT_TRUE(startedBeforeSleep);  // the burst ran first, frame after frame
}

// The browser takes the loop a step at a time and looks for input itself between steps.
TEST_F(FrameLoopTest, StepByStepTheLoopSleepsAsTheWholeLoopDoes) {
    using Next = engine::FrameLoop::Next;
    engine::FrameLoop loop(engine);
    EXPECT_EQ(loop.Step(), Next::Frame);  // the first frame settles
    EXPECT_EQ(loop.Step(), Next::Sleep);
    loop.Woke();
    EXPECT_EQ(loop.Step(), Next::Frame);
    EXPECT_EQ(loop.Step(), Next::Sleep);
    engine.GetScene().CreateRoot("Quit").AddComponent<Quitter>();
    EXPECT_EQ(loop.Step(), Next::End);
    EXPECT_EQ(loop.Step(), Next::End);  // and runs no frame more
    EXPECT_EQ(engine.FrameCount(), 5);
    EXPECT_EQ(platform.presents, 4);
    EXPECT_EQ(platform.waits, 0);
}

TEST_F(FrameLoopTest, QuittingFromTheGameEndsTheLoopAtOnce) {
    engine.GetScene().CreateRoot("Quit").AddComponent<Quitter>();
    engine::FrameLoop::Run(engine);
    EXPECT_EQ(engine.FrameCount(), 1);
    EXPECT_EQ(platform.presents, 0);
    EXPECT_EQ(platform.waits, 0);
}

}  // namespace
