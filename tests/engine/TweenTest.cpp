/*
 * Checks the easing curves on their own, then tweens run by a Tweener whose clock is moved only by
 * explicit Step calls, so every expected value can be worked out. The fixture's tweens read and
 * write one float and count their sets and completions. From these counts the tests tell on which
 * step a tween starts, ends or is dropped. They also cover changes made from inside a step: a
 * setter that kills its own tween, and a completion that starts another.
 */
#include "engine/routine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/routine/Ease.h"
#include "engine/routine/Tweener.h"

namespace engine {
namespace {

// Not exact in binary, so thirty of these need not sum to exactly 0.5.
constexpr float kFrame = 1.0f / 60;

// An ease with its values at three points, used both for Evaluate alone and for whole tweens.
// InOutQuad at a quarter is 2 × 0.25² = 0.125; InExpo there is 2^(10 × (0.25 − 1)) = 2^-7.5, about
// 0.00552.
struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;  // Evaluate(ease, 0.25)
    float half;
    float threeQuarters;
};

// Worked out by hand from Penner's equations.
const EaseCase kEaseCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::InExpo, "InExpo", 0.0055242717f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, "InOutExpo", 0.015625f, 0.5f, 0.984375f},
};

TEST(EaseTest, FollowsPennersCurvesAndClampsTheirInput) {
    for (const auto& c : kEaseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-6);
        EXPECT_EQ(Evaluate(c.ease, -1), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 2), 1.0f);
        // NaN fails every comparison, so a plain clamp could let it through to the animated value.
        EXPECT_EQ(Evaluate(c.ease, NAN), 0.0f);
    }
    // Penner's exponential curves jump at their flat ends rather than meeting them smoothly.
    EXPECT_NEAR(Evaluate(Ease::InExpo, 1e-6f), std::exp2(-10.0f), 1e-6);
    // Just below 1 the curve is still about 0.001 short, though at 1 it gives exactly 1.
    EXPECT_NEAR(Evaluate(Ease::OutExpo, 1 - 1e-6f), 1 - std::exp2(-10.0f), 1e-6);
}

class TweenTest : public ::testing::Test {
protected:
    // Starts a tween of `value` from whatever it holds when the tween begins. The returned
    // reference lets a test chain ease, delay and completion before the first step.
    Tween& Animate(float endValue, float duration) {
        return tweener.To(
            target, [this] { return value; },
            [this](float v) {
                value = v;
                ++sets;
            },
            endValue, duration);
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            tweener.Step(kFrame);
    }

    Tweener tweener;
    // The tweens' life is tied to this; the tests end it by clearing `alive` or by letting go of
    // the pointer.
    std::shared_ptr<Lifetime> target = std::make_shared<Lifetime>();
    float value = 0;
    int sets = 0;
    int completions = 0;
};

TEST_F(TweenTest, MovesAlongEachEaseFromStartToExactlyTheEnd) {
    for (const auto& c : kEaseCases) {
        SCOPED_TRACE(c.name);
        value = 10;
        completions = 0;
        Animate(30, 1).SetEase(c.ease).OnComplete([this] { ++completions; });

        // A step of no time leaves the value at its start.
        tweener.Step(0);
        EXPECT_EQ(value, 10);
        tweener.Step(0.25f);
        // For OutQuad this is 10 + 20 × 0.4375 = 18.75.
        EXPECT_NEAR(value, 10 + 20 * c.quarter, 1e-4);
        tweener.Step(0.25f);
        EXPECT_NEAR(value, 10 + 20 * c.half, 1e-4);
        EXPECT_EQ(completions, 0);
        tweener.Step(0.5f);
        // Compared without tolerance: the last set has to give the end value itself, not a rounded
        // neighbour.
        EXPECT_EQ(value, 30);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tweener.Active());
    }
}

TEST_F(TweenTest, TheFirstStepAdvancesByItsDelta) {
    Animate(30, 0.5f);
    tweener.Step(kFrame);
    // A thirtieth of the way to 30, which also shows that a tween given no ease is linear.
    EXPECT_NEAR(value, 1, 1e-5);  // 1/60 s of 0.5 s
}

TEST_F(TweenTest, DelayAndDurationEndOnTheStepThatReachesThem) {
    // Float deltas rarely sum to the exact time; the tween must not run a step over.
    struct Case {
        float delay;
        float duration;
        float dt;
        int firstSetStep;
        int lastStep;
    };
    // A delay of 0.1 s is six frames, so the first set falls on step 6 and the last thirty frames
    // later, on step 36.
    const Case cases[] = {
        {0, 0.5f, kFrame, 1, 30},
        {0.1f, 0.5f, kFrame, 6, 36},
        {0, 0.3f, 0.1f, 1, 3},
        {0.3f, 0.3f, 0.1f, 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "delay " << c.delay << " duration " << c.duration << " dt " << c.dt);
        sets = 0;
        completions = 0;
        Animate(1, c.duration).SetDelay(c.delay).OnComplete([this] { ++completions; });
        int firstSetStep = 0;
        int lastStep = 0;
        // The limit ends the loop if the tween never completes; lastStep then reads 100 and the
        // check fails.
        for (int step = 1; step <= 100 && completions == 0; ++step) {
            tweener.Step(c.dt);
            if (sets == 1 && firstSetStep == 0) firstSetStep = step;
            lastStep = step;
        }
        EXPECT_EQ(firstSetStep, c.firstSetStep);
        EXPECT_EQ(lastStep, c.lastStep);
    }
}

TEST_F(TweenTest, StartsFromTheValueAtTheEndOfItsDelay) {
    // The popup sliding in: local y from below the screen to 0 after a short pause.
    value = -800;
    Animate(0, 0.5f).SetEase(Ease::OutExpo).SetDelay(0.1f).OnComplete([this] { ++completions; });
    StepFrames(3);
    value = -400;  // moved by something else while the tween waits
    StepFrames(2);
    EXPECT_EQ(sets, 0);

    StepFrames(1);  // the delay ends on frame six
    EXPECT_EQ(sets, 1);
    // The delay used up the whole step, so the first set writes the start, read only now: -400,
    // not the -800 of its making.
    EXPECT_NEAR(value, -400, 1e-3);
    StepFrames(15);
    // Halfway through, OutExpo has 2^-5 of the distance left: -400 / 32 = -12.5.
    EXPECT_NEAR(value, -400 * std::exp2(-10 * 0.5f), 1e-2);
    StepFrames(14);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(completions, 1);
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    // One set as the delay ends and thirty for the duration; the ten frames after completion add
    // none.
    EXPECT_EQ(sets, 31);
}

TEST_F(TweenTest, DeltaLeftOverFromTheDelayMovesTheTweenInTheSameStep) {
    Animate(10, 0.5f).SetDelay(0.1f);
    // 0.1 s goes to the delay and the other 0.25 s is half the duration, hence 5.
    tweener.Step(0.35f);
    EXPECT_NEAR(value, 5, 1e-4);
}

TEST_F(TweenTest, AZeroDurationSetsTheEndOnTheFirstStepAfterItsDelay) {
    Animate(7, 0).OnComplete([this] { ++completions; });
    Animate(9, 0).SetDelay(0.1f).OnComplete([this] { ++completions; });
    tweener.Step(0.05f);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(completions, 1);
    // The first tween is finished, so it does not write 7 over the 9.
    tweener.Step(0.05f);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ATargetThatDiesMidTweenDropsItSilently) {
    struct Case {
        const char* name;
        // Takes the pointer by reference, so that a case can release the fixture's own.
        void (*kill)(std::shared_ptr<Lifetime>&);
    };
    const Case cases[] = {
        {"marked dead", [](std::shared_ptr<Lifetime>& life) { life->alive = false; }},
        {"freed", [](std::shared_ptr<Lifetime>& life) { life.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target = std::make_shared<Lifetime>();
        value = 0;
        sets = 0;
        completions = 0;
        Animate(1, 0.5f).OnComplete([this] { ++completions; });
        StepFrames(10);
        c.kill(target);
        StepFrames(30);
        // Only the ten frames before the death made a set.
        EXPECT_EQ(sets, 10);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweener.Count(), 0u);
    }
}

TEST_F(TweenTest, KillDropsOnlyThatTargetsTweensUncompleted) {
    auto other = std::make_shared<Lifetime>();
    float otherValue = 0;
    Animate(1, 0.5f).OnComplete([this] { ++completions; });
    // Still waiting in its delay when Kill comes, so waiting tweens have to go too.
    Animate(2, 0.5f).SetDelay(1).OnComplete([this] { ++completions; });
    tweener.To(
        other, [&] { return otherValue; }, [&](float v) { otherValue = v; }, 1, 0.5f);
    StepFrames(5);
    const float stoppedAt = value;

    tweener.Kill(target);
    EXPECT_EQ(tweener.Count(), 1u);
    // Carries the clock past the second tween's one-second delay, so it would have moved `value`
    // had it survived.
    StepFrames(60);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(otherValue, 1);
}

TEST_F(TweenTest, ASetterMayKillItsOwnTweenEvenOnItsLastSet) {
    // 0.5 kills in mid-run; 1.0 kills on the final set, where the completion would otherwise
    // follow.
    for (float killAt : {0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "kill at " << killAt);
        value = 0;
        completions = 0;
        tweener
            .To(
                target, [this] { return value; },
                [this, killAt](float v) {
                    value = v;
                    if (v >= killAt) tweener.Kill(target);
                },
                1, 1)
            .OnComplete([this] { ++completions; });
        StepFrames(90);
        EXPECT_GE(value, killAt);
        // A frame moves the value by 1/60, so it stays close to killAt only if no set follows the
        // kill.
        EXPECT_LT(value, killAt + 0.1f);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweener.Count(), 0u);
    }
}

TEST_F(TweenTest, ATweenMadeOnCompletionFirstMovesOnTheNextStep) {
    // The popup leaving: slide to -H, then, once gone, come back in.
    Tween& out = Animate(-800, 0.5f);
    // Makes the tweener hold many more tweens while `out` is still in use: the reference has to
    // stay good as they are added.
    for (int i = 0; i < 100; ++i) {
        tweener.To(
            target, [] { return 0.0f; }, [](float) {}, 1, 10);
    }
    // Starts at a value the tween never takes, so the check below also proves that the callback
    // ran.
    float valueWhenBackStarted = 1;
    out.SetEase(Ease::InExpo).OnComplete([&] {
        Animate(0, 0.5f);
        valueWhenBackStarted = value;
    });

    StepFrames(30);
    EXPECT_EQ(value, -800);
    EXPECT_EQ(valueWhenBackStarted, -800);
    // The hundred fillers and the tween made on completion; the finished one is gone.
    EXPECT_EQ(tweener.Count(), 101u);
    StepFrames(1);
    // The new tween's first thirtieth: -800 + 26.67 = -773.33. Had it also moved in the step that
    // made it, it would be one frame further.
    EXPECT_NEAR(value, -800 + 800.0f / 30, 1e-3);
}

}  // namespace
}  // namespace engine
