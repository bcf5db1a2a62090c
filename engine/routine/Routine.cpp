#include "engine/routine/Routine.h"

#include <utility>

namespace engine {

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(Frame::from_promise(*this));
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) noexcept {
    waitKind = WaitKind::Seconds;
    // NaN would never be reached; treat it like any other non-positive wait.
    waitSeconds = wait.seconds > 0 ? wait.seconds : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    waitKind = WaitKind::Until;
    condition = std::move(wait.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
    waitKind = WaitKind::NextFrame;
    return {};
}

Routine::Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Routine::~Routine() {
    Reset();
}

void Routine::Resume() {
    auto& promise = Promise();
    promise.waitKind = WaitKind::None;
    promise.condition = nullptr;  // let go of what the last wait captured
    frame_.resume();
}

void Routine::Reset() {
    // Cleared first: the locals' destructors run inside destroy() and may look at us again.
    if (auto frame = std::exchange(frame_, {})) frame.destroy();
}

}  // namespace engine
