#pragma once

namespace engine {
class Engine;
}

namespace stillframe {

// The frame loop in a browser, in place of engine::FrameLoop: a page may not block, so the
// browser calls one step per display refresh. A still screen costs a look at the input queue
// per refresh, as the native loop's sleep costs nothing.
class WebLoop {
public:
    // Hands the loop to the browser and does not come back: the caller's locals stay alive, as
    // emscripten keeps the stack of a simulated infinite loop. At quit it commits the store
    // and stops.
    static void Run(engine::Engine& engine);
};

}  // namespace stillframe
