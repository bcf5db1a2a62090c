#include "app/ScreenButton.h"

#include "engine/core/Engine.h"

namespace stillframe {

const engine::BehaviourClass& ScreenButton::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<ScreenButton>().Action("Load", &ScreenButton::Load);
    return kClass;
}

void ScreenButton::Load(int screen) {
    engine::Engine::Current().LoadScreen(screen);
}

}  // namespace stillframe
