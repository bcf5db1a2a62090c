#include "engine/core/FrameLoop.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

bool FrameLoop::Ending() const {
    return engine_.QuitRequested() || engine_.GetPlatform().CloseRequested();
}

FrameLoop::Next FrameLoop::Step() {
    if (Ending()) return Next::End;
    engine_.RunFrame();
    if (Ending()) return Next::End;
    Platform& platform = engine_.GetPlatform();
    if (platform.Draws()) platform.Present(builder_.Build(engine_.GetScene(), engine_.GetCamera()));
    // A screen loaded at the end of a frame runs its start hooks in the next one, which may set
    // it moving, so the loop sleeps only after a frame that starts idle and ends idle.
    const bool idle = engine_.IsIdle();
    if (idle && wasIdle_) return Next::Sleep;
    wasIdle_ = idle;
    return Next::Frame;
}

void FrameLoop::Run(Engine& engine) {
    FrameLoop loop(engine);
    for (Next next = loop.Step(); next != Next::End; next = loop.Step()) {
        if (next != Next::Sleep) continue;
        // Nothing runs while the screen is still, so only input can end the sleep.
        while (!engine.GetPlatform().WaitForInput(kIdleWaitSeconds)) {
        }
        loop.Woke();
    }
    engine.Shutdown();
}

}  // namespace engine
