#include "engine/core/FrameLoop.h"

#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

void FrameLoop::Run(Engine& engine) {
    Platform& platform = engine.GetPlatform();
    DrawListBuilder builder;
    auto ending = [&] { return engine.QuitRequested() || platform.CloseRequested(); };
    // A screen loaded at the end of a frame runs its start hooks in the next one, which may set
    // it moving, so the loop sleeps only after a frame that starts idle and ends idle.
    bool wasIdle = false;
    while (!ending()) {
        engine.RunFrame();
        if (ending()) break;
        if (platform.Draws())
            platform.Present(builder.Build(engine.GetScene(), engine.GetCamera()));
        const bool idle = engine.IsIdle();
        if (!idle || !wasIdle) {
            wasIdle = idle;
            continue;
        }
        // Nothing runs while the screen is still, so only input can end the sleep.
        while (!platform.WaitForInput(kIdleWaitSeconds)) {
        }
        wasIdle = false;
    }
    engine.Shutdown();
}

}  // namespace engine
