#include "screens/ChangeScreen.h"

#include "engine/core/Engine.h"

namespace stillframe {

const engine::BehaviourClass& ChangeScreen::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<ChangeScreen>().Action("Load", &ChangeScreen::Load);
    return kClass;
}

void ChangeScreen::Load(int screen) {
    engine::Engine::Current().LoadScreen(screen);
}

}  // namespace stillframe
