#pragma once

#include "engine/core/DrawListBuilder.h"

namespace engine {

class Engine;

// The loop of a windowed game: frames at the display's rate while anything moves, and a sleep
// on input while the screen is still, so a still screen costs next to no CPU. The window runs
// it whole (Run); the browser, which calls in once per animation frame and cannot block, takes
// it a step at a time.
class FrameLoop {
public:
    // How long one sleep lasts at most before the loop looks again; waking does no frame work.
    static constexpr double kIdleWaitSeconds = 0.5;

    // What the loop does after a step.
    enum class Next { Frame, Sleep, End };

    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    // One frame, drawn. End once the game quits or the window closes (that frame is not drawn);
    // Sleep when this frame and the one before it were idle, so only input can change the
    // screen; else Frame.
    Next Step();
    // Input ended a sleep: the next frames settle again before the loop may sleep.
    void Woke() { wasIdle_ = false; }
    bool Ending() const;

    // Runs until the game quits or the window closes, then commits the store.
    static void Run(Engine& engine);

private:
    Engine& engine_;
    DrawListBuilder builder_;
    bool wasIdle_ = false;
};

}  // namespace engine
