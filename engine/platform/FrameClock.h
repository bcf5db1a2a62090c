#pragma once

#include <algorithm>

namespace engine {

// Game seconds from wall-clock seconds: each frame advances by the time since the one before,
// clamped so a stall (a dragged window, a debugger) does not make animations jump, and a
// sleep on a still screen never counts as game time.
class FrameClock {
public:
    static constexpr double kMaxFrameSeconds = 0.1;

    // The delta of a frame starting now.
    float Tick(double now) {
        const double delta = started_ ? std::clamp(now - last_, 0.0, kMaxFrameSeconds) : 0.0;
        last_ = now;
        started_ = true;
        return static_cast<float>(delta);
    }
    // The loop slept until now: the next frame counts from here.
    void Resume(double now) {
        if (started_) last_ = now;
    }

private:
    double last_ = 0;
    bool started_ = false;
};

}  // namespace engine
