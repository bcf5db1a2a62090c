#include "app/WebLoop.h"

#include <emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

// main() must be left for the browser to call the loop, and the game's objects live in its
// frames. Leaving by a throw, as emscripten's simulated infinite loop does, runs their
// destructors with WebAssembly's own exceptions, so main() is left by a trap, which no handler
// or destructor sees (web/leave-main.js takes it as the way out it is). Whatever puts the stack
// pointer back afterwards, it goes down below those frames again before the browser calls in,
// so no later call writes over them.
EM_JS(void, LeaveMainNext, (), { Module.stillframeLeavingMain = true; });
EM_JS(void, KeepStackFrom, (std::uintptr_t pointer),
      { Promise.resolve().then(function() { stackRestore(pointer); }); });

namespace stillframe {

namespace {

struct LoopState {
    engine::Engine* engine = nullptr;
    std::optional<engine::FrameLoop> loop;
    bool sleeping = false;
    bool drewFirstFrame = false;
    bool skipNextStep = false;
    bool stopped = false;
};

// A page cannot close itself: the game commits, stops drawing, and the page says so.
void Stop(LoopState& state) {
    engine::Engine& engine = *state.engine;
    state.stopped = true;
    engine.Shutdown();
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.onQuit) Module.onQuit();
    });
}

void Step(void* argument) {
    LoopState& state = *static_cast<LoopState*>(argument);
    engine::Engine& engine = *state.engine;
    engine::FrameLoop& loop = *state.loop;
    engine::Platform& platform = engine.GetPlatform();
    if (loop.Ending()) return Stop(state);
    if (state.skipNextStep) {
        state.skipNextStep = false;
        return;
    }
    // Asleep, a step only looks for input: with a zero wait this returns at once, and it
    // keeps the time asleep out of the game's clock as the native sleep does.
    if (state.sleeping) {
        if (!platform.WaitForInput(0)) return;
        state.sleeping = false;
        loop.Woke();
    }
    const engine::FrameLoop::Next next = loop.Step();
    if (next == engine::FrameLoop::Next::End) return Stop(state);
    state.sleeping = next == engine::FrameLoop::Next::Sleep;
    if (platform.Draws() && !state.drewFirstFrame) {
        state.drewFirstFrame = true;
        MarkStartStage("first frame");
        // The page keeps its loading line up until now.
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

}  // namespace

void MarkStartStage(const char* stage) {
    EM_ASM({ performance.mark('stillframe:' + UTF8ToString($0)); }, stage);
}

void WebLoop::Run(engine::Engine& engine) {
    static LoopState state;
    state.engine = &engine;
    state.loop.emplace(engine);
    KeepStackFrom(emscripten_stack_get_current());
    // The first frame now, as the native loop draws it, rather than at the browser's next
    // animation frame. The browser shows it when it commits that animation frame, after its
    // callbacks: a frame drawn there would be drawn over it unseen, and the GPU would draw the
    // menu twice before the player saw it once, so that one is let pass.
    Step(&state);
    state.skipNextStep = true;
    // 0 frames per second: the browser's animation frames set the pace.
    if (!state.stopped) emscripten_set_main_loop_arg(Step, &state, 0, 0);
    LeaveMainNext();
    __builtin_trap();
}

}  // namespace stillframe

// For the browser test: an int the running game holds in its store, or `missing` when it
// holds none (called through Module.ccall).
extern "C" EMSCRIPTEN_KEEPALIVE int StillframeStoreInt(const char* key, int missing) {
    if (!engine::Engine::HasCurrent()) return missing;
    return engine::Engine::Current().Store().GetInt(key, missing);
}
