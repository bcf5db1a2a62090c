#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/routine/RoutineRunner.h"

namespace engine {
namespace {

// Only the runner's waits may be awaited; anything else would suspend forever.
template <class T>
constexpr bool kAwaitable = requires(Routine::promise_type& promise, T wait) {
    promise.await_transform(std::move(wait));
};
static_assert(kAwaitable<WaitSeconds> && kAwaitable<WaitUntil> && kAwaitable<NextFrame>);
static_assert(!kAwaitable<int> && !kAwaitable<std::suspend_always>);

struct Sentinel {
    std::vector<std::string>* trace;
    ~Sentinel() { trace->push_back("locals destroyed"); }
};

class RoutineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void Start(Routine routine) { runner.Start(&owner, ownerLife, std::move(routine), now); }
    // Game time as the frame loop keeps it: a running sum of deltas, with its rounding.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            now += kFrame;
            runner.Step(now);
        }
    }

    RoutineRunner runner;
    int owner = 0;  // only its address matters
    std::shared_ptr<Lifetime> ownerLife = std::make_shared<Lifetime>();
    double now = 0;
    int frame = 0;
    std::vector<std::string> trace;
};

Routine Fireworks(const int& frame, std::vector<int>& fired) {
    for (;;) {
        co_await WaitSeconds{1};
        fired.push_back(frame);
        co_await WaitSeconds{2.5};
        fired.push_back(frame);
    }
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFrameItsTimeIsReached) {
    std::vector<int> fired;
    StepFrames(30);
    Start(Fireworks(frame, fired));  // at 0.5 s
    StepFrames(59);
    EXPECT_TRUE(fired.empty());
    StepFrames(1);
    EXPECT_EQ(fired, std::vector<int>{90});
    StepFrames(359);
    EXPECT_EQ(fired, (std::vector<int>{90, 240, 300}));
    StepFrames(1);
    EXPECT_EQ(fired, (std::vector<int>{90, 240, 300, 450}));
}

Routine WaitOnce(int kind, int& resumed) {
    switch (kind) {
        case 0:
            co_await WaitSeconds{0};
            break;
        case 1:
            co_await WaitSeconds{-1};
            break;
        case 2:
            co_await NextFrame{};
            break;
        default:
            co_await WaitUntil{[] { return true; }};
            break;
    }
    ++resumed;
}

TEST_F(RoutineTest, WaitsAlreadyOverStillYieldUntilTheNextStep) {
    const char* names[] = {"WaitSeconds{0}", "WaitSeconds{-1}", "NextFrame", "WaitUntil{true}"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(names[kind]);
        int resumed = 0;
        Start(WaitOnce(kind, resumed));
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(runner.Count(), 1u);
        StepFrames(1);
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(runner.Count(), 0u);
    }
}

struct Probe {
    bool ready = false;
    int checks = 0;
    int resumedAt = -1;
};

Routine AwaitReady(Probe* probe, const int& frame) {
    co_await WaitUntil{[probe] {
        ++probe->checks;
        return probe->ready;
    }};
    probe->resumedAt = frame;
}

TEST_F(RoutineTest, WaitUntilChecksOncePerStepAndResumesOnTheStepItHolds) {
    Probe probe;
    Start(AwaitReady(&probe, frame));
    EXPECT_EQ(probe.checks, 0);  // never checked on the frame that suspended
    StepFrames(4);
    EXPECT_EQ(probe.checks, 4);
    EXPECT_EQ(probe.resumedAt, -1);
    probe.ready = true;
    StepFrames(1);
    EXPECT_EQ(probe.resumedAt, 5);
    StepFrames(3);
    EXPECT_EQ(probe.checks, 5);
}

Routine Ticker(char name, std::string& out) {
    for (;;) {
        out += name;
        co_await NextFrame{};
    }
}

Routine Spawner(RoutineRunner& runner, const void* owner, std::shared_ptr<Lifetime> life,
                std::string& out, const double& now) {
    out += 'S';
    co_await NextFrame{};
    runner.Start(owner, life, Ticker('c', out), now);
    out += 's';
}

TEST_F(RoutineTest, StepResumesInStartOrderOnceEachAndLeavesNewRoutinesForTheNextStep) {
    std::string out;
    Start(Ticker('a', out));
    Start(Spawner(runner, &owner, ownerLife, out, now));
    Start(Ticker('b', out));
    EXPECT_EQ(out, "aSb");
    out.clear();
    StepFrames(1);
    EXPECT_EQ(out, "acsb");  // c ran at once when started, but not again in that Step
    out.clear();
    StepFrames(1);
    EXPECT_EQ(out, "abc");
}

Routine Guarded(std::vector<std::string>& trace) {
    Sentinel sentinel{&trace};
    co_await WaitSeconds{1};
    trace.push_back("resumed");
}

TEST_F(RoutineTest, StoppingTheOwnerMidWaitDestroysLocalsAtOnceAndNeverResumes) {
    int otherOwner = 0;
    auto otherLife = std::make_shared<Lifetime>();
    std::vector<std::string> otherTrace;
    runner.Start(&otherOwner, otherLife, Guarded(otherTrace), now);
    Start(Guarded(trace));
    Start(Guarded(trace));
    StepFrames(30);

    runner.StopOwnedBy(&owner);
    EXPECT_EQ(trace, (std::vector<std::string>{"locals destroyed", "locals destroyed"}));
    EXPECT_EQ(runner.Count(), 1u);
    StepFrames(60);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(otherTrace, (std::vector<std::string>{"resumed", "locals destroyed"}));
}

TEST_F(RoutineTest, ARoutineWhoseOwnerDiedIsDroppedUnresumed) {
    struct Case {
        const char* name;
        void (*kill)(std::shared_ptr<Lifetime>&);
    };
    const Case cases[] = {
        {"marked dead", [](std::shared_ptr<Lifetime>& life) { life->alive = false; }},
        {"freed", [](std::shared_ptr<Lifetime>& life) { life.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        ownerLife = std::make_shared<Lifetime>();
        Start(Guarded(trace));
        c.kill(ownerLife);
        EXPECT_FALSE(runner.HasTimedWaits());
        StepFrames(60);
        EXPECT_EQ(trace, std::vector<std::string>{"locals destroyed"});
        EXPECT_EQ(runner.Count(), 0u);

        // Started for an owner already gone: never runs at all.
        Start(Guarded(trace));
        EXPECT_EQ(trace.size(), 1u);
        EXPECT_EQ(runner.Count(), 0u);
    }
}

Routine SelfDestruct(RoutineRunner& runner, const void* owner, std::shared_ptr<Lifetime> life,
                     bool waitFirst, bool waitAfter, std::vector<std::string>& trace) {
    Sentinel sentinel{&trace};
    if (waitFirst) co_await NextFrame{};
    // As when a routine destroys its own object: the owner dies and stops its routines.
    life->alive = false;
    runner.StopOwnedBy(owner);
    trace.push_back("still running");
    if (waitAfter) co_await NextFrame{};
    trace.push_back(waitAfter ? "resumed after stop" : "returned");
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnOwnerFinishesItsFrameThenDies) {
    // Stopping from the first run (inside Start) or from a Step, then suspending or returning.
    for (bool waitFirst : {false, true}) {
        for (bool waitAfter : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "waitFirst " << waitFirst << " waitAfter " << waitAfter);
            trace.clear();
            std::vector<std::string> siblingTrace;
            ownerLife = std::make_shared<Lifetime>();
            Start(Guarded(siblingTrace));
            Start(SelfDestruct(runner, &owner, ownerLife, waitFirst, waitAfter, trace));
            StepFrames(3);

            std::vector<std::string> expected{"still running"};
            if (!waitAfter) expected.push_back("returned");
            expected.push_back("locals destroyed");
            EXPECT_EQ(trace, expected);
            EXPECT_EQ(siblingTrace, std::vector<std::string>{"locals destroyed"});
            EXPECT_EQ(runner.Count(), 0u);
        }
    }
}

Routine StopOther(RoutineRunner& runner, const void* victim, std::vector<std::string>& trace) {
    co_await NextFrame{};
    runner.StopOwnedBy(victim);
    trace.push_back("stopped");
}

Routine Loud(std::vector<std::string>& trace, const char* name) {
    Sentinel sentinel{&trace};
    for (;;) {
        co_await NextFrame{};
        trace.push_back(name);
    }
}

TEST_F(RoutineTest, StoppingAnotherOwnerDuringStepEndsItsRoutinesAtOnce) {
    int victim = 0;
    auto victimLife = std::make_shared<Lifetime>();
    runner.Start(&victim, victimLife, Loud(trace, "victim before"), now);
    Start(StopOther(runner, &victim, trace));
    runner.Start(&victim, victimLife, Loud(trace, "victim after"), now);
    StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"victim before", "locals destroyed",
                                               "locals destroyed", "stopped"}));
    EXPECT_EQ(runner.Count(), 0u);
}

Routine AwaitSelfStop(RoutineRunner& runner, const void* owner, Lifetime* life, bool markDead,
                      std::vector<std::string>& trace) {
    Sentinel sentinel{&trace};
    co_await WaitUntil{[&runner, owner, life, markDead, out = &trace] {
        if (markDead) {
            life->alive = false;
        } else {
            runner.StopOwnedBy(owner);
        }
        out->push_back("condition went on");  // its captures must still be there
        return true;
    }};
    trace.push_back("resumed");
}

TEST_F(RoutineTest, AConditionThatEndsItsOwnOwnerEndsTheRoutineUnresumed) {
    for (bool markDead : {false, true}) {
        SCOPED_TRACE(markDead ? "owner marked dead" : "owner's routines stopped");
        trace.clear();
        ownerLife = std::make_shared<Lifetime>();
        Start(AwaitSelfStop(runner, &owner, ownerLife.get(), markDead, trace));
        StepFrames(2);
        EXPECT_EQ(trace, (std::vector<std::string>{"condition went on", "locals destroyed"}));
        EXPECT_EQ(runner.Count(), 0u);
    }
}

Routine AwaitGone(std::weak_ptr<Lifetime> target, std::vector<std::string>& trace) {
    // Named before awaiting: g++ 12 would destroy an inline lambda's weak_ptr capture twice.
    WaitUntil gone{[target] {
        auto life = target.lock();
        return !life || !life->alive;
    }};
    co_await gone;
    trace.push_back("target gone");
}

TEST_F(RoutineTest, AConditionMayOwnWhatItCaptures) {
    auto target = std::make_shared<Lifetime>();
    Start(AwaitGone(target, trace));
    Start(AwaitGone(target, trace));
    StepFrames(3);
    EXPECT_TRUE(trace.empty());
    target->alive = false;
    StepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"target gone", "target gone"}));

    target = std::make_shared<Lifetime>();
    Start(AwaitGone(target, trace));
    runner.StopAll();  // freed mid-wait, capture and all
    EXPECT_EQ(runner.Count(), 0u);
}

Routine ThrowAt(int stage, std::vector<std::string>& trace) {
    Sentinel sentinel{&trace};
    if (stage == 0) throw std::runtime_error("broke at once");
    if (stage == 1) {
        co_await WaitSeconds{0.5};
        throw std::runtime_error("broke after a wait");
    }
    if (stage == 2) co_await WaitUntil{[]() -> bool { throw std::logic_error("bad condition"); }};
    co_await NextFrame{};
    throw 42;
}

TEST_F(RoutineTest, ErrorsInsideRoutinesReachTheHandlerAndEndOnlyThatRoutine) {
    std::vector<std::string> errors;
    runner.SetErrorHandler([&](std::string_view message) { errors.emplace_back(message); });
    std::string ticks;
    Start(Ticker('t', ticks));
    for (int stage = 0; stage < 4; ++stage)
        Start(ThrowAt(stage, trace));
    ASSERT_EQ(errors.size(), 1u);
    StepFrames(60);

    const char* expected[] = {"broke at once", "bad condition", "unknown exception",
                              "broke after a wait"};
    ASSERT_EQ(errors.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    }
    EXPECT_EQ(trace.size(), 4u);  // every failed routine's locals went with it
    EXPECT_EQ(runner.Count(), 1u);
    EXPECT_EQ(ticks.size(), 61u);
}

TEST_F(RoutineTest, ReportsWhatTheFrameLoopMayWaitFor) {
    EXPECT_FALSE(runner.HasTimedWaits());
    EXPECT_FALSE(runner.NextWakeTime());

    Probe probe;
    Start(AwaitReady(&probe, frame));
    EXPECT_TRUE(runner.HasTimedWaits());
    EXPECT_FALSE(runner.NextWakeTime());

    now = 10;
    Start(Guarded(trace));
    runner.Start(&owner, ownerLife, Guarded(trace), 5);
    ASSERT_TRUE(runner.NextWakeTime());
    EXPECT_DOUBLE_EQ(*runner.NextWakeTime(), 6);

    runner.StopAll();
    EXPECT_FALSE(runner.HasTimedWaits());
    EXPECT_EQ(runner.Count(), 0u);
}

Routine Holds(std::shared_ptr<int> held) {
    co_await NextFrame{};
    ++*held;
}

TEST(RoutineOwnershipTest, ARoutineFreesItsFrameWhenDroppedOrReplaced) {
    auto held = std::make_shared<int>(0);
    {
        Routine routine = Holds(held);
        EXPECT_EQ(held.use_count(), 2);
        Routine moved = std::move(routine);
        EXPECT_FALSE(routine.Valid());
        EXPECT_TRUE(moved.Valid());
        moved = Holds(held);
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*held, 0);
}

}  // namespace
}  // namespace engine
