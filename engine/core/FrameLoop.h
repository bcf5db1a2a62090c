#pragma once

namespace engine {

class Engine;

// The loop of a windowed game: frames at the display's rate while anything moves, and a sleep
// on input while the screen is still, so a still screen costs next to no CPU.
class FrameLoop {
public:
    // How long one sleep lasts at most before the loop looks again; waking does no frame work.
    static constexpr double kIdleWaitSeconds = 0.5;

    // Runs until the game quits or the window closes, then commits the store.
    static void Run(Engine& engine);
};

}  // namespace engine
