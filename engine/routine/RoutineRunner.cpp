#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {

// Game time is a running sum of frame deltas; without some slack a wait of exactly one second
// could end a frame late because sixty sixtieths add up to a hair under one.
constexpr double kTimeSlack = 1e-6;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineRunner::BusyScope::~BusyScope() {
    if (--runner_.busy_ == 0) runner_.FreeStopped();
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

void RoutineRunner::Start(const void* owner, std::weak_ptr<Lifetime> ownerLife, Routine routine,
                          double now) {
    if (!routine.Valid() || routine.Done()) return;
    BusyScope busy(*this);
    auto entry = std::make_unique<Entry>();
    entry->owner = owner;
    entry->ownerLife = std::move(ownerLife);
    entry->routine = std::move(routine);
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    if (!Alive(started)) {
        Stop(started);
        return;
    }
    Run(started, now);
}

void RoutineRunner::Step(double now) {
    // A Step from inside a routine would resume routines twice in one frame.
    if (stepping_) return;
    BusyScope busy(*this);
    stepping_ = true;
    struct SteppingReset {
        bool& stepping;
        ~SteppingReset() { stepping = false; }
    } steppingReset{stepping_};

    // Routines started from here on are appended and left for the next Step.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped) continue;
        if (!Alive(entry)) {
            Stop(entry);
            continue;
        }
        if (WaitIsOver(entry, now)) Run(entry, now);
    }
}

void RoutineRunner::StopOwnedBy(const void* owner) {
    BusyScope busy(*this);
    // Size read each time round: a dying local may start another routine for this owner.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.stopped && entry.owner == owner) Stop(entry);
    }
}

void RoutineRunner::StopAll() {
    BusyScope busy(*this);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.stopped) Stop(entry);
    }
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

bool RoutineRunner::HasTimedWaits() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [this](const auto& entry) { return Waiting(*entry); });
}

std::optional<double> RoutineRunner::NextWakeTime() const {
    std::optional<double> earliest;
    for (const auto& entry : entries_) {
        if (!Waiting(*entry)) continue;
        if (entry->routine.Promise().waitKind != Routine::WaitKind::Seconds) continue;
        if (!earliest || entry->due < *earliest) earliest = entry->due;
    }
    return earliest;
}

bool RoutineRunner::Alive(const Entry& entry) {
    auto life = entry.ownerLife.lock();
    return life && life->alive;
}

bool RoutineRunner::Waiting(const Entry& entry) const {
    return !entry.stopped && !entry.running && entry.routine.Valid() && Alive(entry) &&
           entry.routine.Promise().waitKind != Routine::WaitKind::None;
}

void RoutineRunner::Run(Entry& entry, double now) {
    entry.running = true;
    entry.routine.Resume();
    entry.running = false;

    if (entry.stopped) {
        // Stopped from its own code; only now, suspended, may its frame go.
        Routine dying = std::move(entry.routine);
        return;
    }
    auto& promise = entry.routine.Promise();
    if (entry.routine.Done()) {
        if (promise.error) {
            Fail(entry, "a routine ended with an error: ", promise.error);
        } else {
            Stop(entry);
        }
        return;
    }
    if (promise.waitKind == Routine::WaitKind::Seconds) entry.due = now + promise.waitSeconds;
}

bool RoutineRunner::WaitIsOver(Entry& entry, double now) {
    auto& promise = entry.routine.Promise();
    switch (promise.waitKind) {
        case Routine::WaitKind::Seconds:
            return now + kTimeSlack >= entry.due;
        case Routine::WaitKind::NextFrame:
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Until:
            break;
    }
    if (!promise.condition) return true;

    bool holds = false;
    std::exception_ptr error;
    // Marked running so that a condition stopping its own owner does not free the condition
    // while it is still being called.
    entry.running = true;
    try {
        holds = promise.condition();
    } catch (...) {
        error = std::current_exception();
    }
    entry.running = false;

    if (entry.stopped) {
        Routine dying = std::move(entry.routine);
        return false;
    }
    if (error) {
        Fail(entry, "a routine's wait condition failed: ", error);
        return false;
    }
    if (!Alive(entry)) {
        Stop(entry);
        return false;
    }
    return holds;
}

void RoutineRunner::Stop(Entry& entry) {
    entry.stopped = true;
    if (entry.running) return;  // Run or WaitIsOver frees it once its code is off the stack
    // Moved out first: the frame's locals may call back into the runner as they die.
    Routine dying = std::move(entry.routine);
}

void RoutineRunner::Fail(Entry& entry, std::string_view what, const std::exception_ptr& error) {
    std::string message(what);
    message += Describe(error);
    Stop(entry);
    if (onError_) {
        onError_(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void RoutineRunner::FreeStopped() {
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped; });
}

}  // namespace engine
