#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// The waits a routine may co_await. Each hands control back to the runner, which resumes the
// routine on a later Step.

// Game time, so a paused game pauses the wait. Zero or less still waits for the next Step.
struct WaitSeconds {
    double seconds = 0;
};

// Checked once at every Step after the one that suspended; resumes at the first Step it holds.
//
// g++ 12 destroys some temporaries inside a co_await expression twice: an aggregate's members,
// and a lambda's by-value captures. The constructor keeps the first away; for the second, a
// condition capturing anything with a destructor (a Handle, a shared_ptr, a string) by value
// must be named before it is awaited:
//     WaitUntil gone{[target] { return !target; }};
//     co_await gone;
// Lambdas capturing nothing, `this`, references or plain pointers are fine inline.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}

    std::function<bool()> condition;
};

struct NextFrame {};

// A coroutine run by a RoutineRunner, a frame at a time. It does nothing until started: the
// runner decides when it first runs. Owns its frame; dropping an unstarted or unfinished
// routine destroys the frame and its locals.
class Routine {
public:
    enum class WaitKind { None, Seconds, Until, NextFrame };

    struct promise_type {
        Routine get_return_object() noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspends at the end so the runner can read the outcome before freeing the frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A failing routine must not take the game down: keep the error, end the routine.
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds wait) noexcept;
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(NextFrame wait) noexcept;
        // Anything else would suspend without telling the runner when to come back.
        template <class T>
        void await_transform(T&&) = delete;

        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;
        std::function<bool()> condition;
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Holds a frame (not moved from or already run to its end by a runner).
    bool Valid() const { return static_cast<bool>(frame_); }
    bool Done() const { return frame_ && frame_.done(); }

private:
    friend class RoutineRunner;
    using Frame = std::coroutine_handle<promise_type>;

    explicit Routine(Frame frame) : frame_(frame) {}
    void Resume();
    promise_type& Promise() const { return frame_.promise(); }
    void Reset();

    Frame frame_;
};

}  // namespace engine
