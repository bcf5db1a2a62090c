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

// A stage of the start on the page's performance timeline ("stillframe:" and the stage), for
// bench/web/against-floor.sh to tell where the time before the first frame goes. Nothing outside a
// browser.
#ifdef __EMSCRIPTEN__
void MarkStartStage(const char* stage);
#else
inline void MarkStartStage(const char* /*stage*/) {}
#endif

}  // namespace stillframe
