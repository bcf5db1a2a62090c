#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

// Owns the running routines and resumes them once a frame. Every routine belongs to an owner
// (usually a component) and never outlives it. Game code may call back into the runner from
// inside a routine, including stopping its own owner.
class RoutineRunner {
public:
    using ErrorHandler = std::function<void(std::string_view)>;

    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait, then keeps it. `now` is the game time the
    // first wait counts from. A routine whose owner is already gone is dropped unrun.
    void Start(const void* owner, std::weak_ptr<Lifetime> ownerLife, Routine routine, double now);
    // Once a frame: resumes, in start order, each routine whose wait is over, at most once.
    // Routines whose owner died are dropped without running; routines started meanwhile
    // wait for the next Step.
    void Step(double now);
    // Ends the owner's routines at once, locals and all. A routine that is running right now
    // (it stopped its own owner) ends as soon as it next suspends.
    void StopOwnedBy(const void* owner);
    void StopAll();

    std::size_t Count() const;
    // Something will want a Step soon: a routine waits on time, a condition or the next frame.
    bool HasTimedWaits() const;
    // The earliest game time a time wait ends, if any routine waits on time.
    std::optional<double> NextWakeTime() const;

    // Receives the errors routines end with. Without one they go to stderr.
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

private:
    struct Entry {
        const void* owner = nullptr;
        std::weak_ptr<Lifetime> ownerLife;
        Routine routine;
        double due = 0;        // for a time wait
        bool running = false;  // its code, or its wait's condition, is on the stack
        bool stopped = false;  // ended; the entry is freed once nothing walks the list
    };

    // Entries are only freed when no call into the runner is on the stack, so references to
    // them stay good across re-entrant calls from routine code.
    class BusyScope {
    public:
        explicit BusyScope(RoutineRunner& runner) : runner_(runner) { ++runner_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        RoutineRunner& runner_;
    };

    static bool Alive(const Entry& entry);
    bool Waiting(const Entry& entry) const;
    void Run(Entry& entry, double now);
    bool WaitIsOver(Entry& entry, double now);
    void Stop(Entry& entry);
    void Fail(Entry& entry, std::string_view what, const std::exception_ptr& error);
    void FreeStopped();

    std::vector<std::unique_ptr<Entry>> entries_;
    ErrorHandler onError_;
    int busy_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
