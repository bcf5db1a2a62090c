#include "screens/ChangeScene.h"

#include "engine/core/Engine.h"

namespace stillframe {

const engine::BehaviourClass& ChangeScene::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<ChangeScene>().Action("LoadScene", &ChangeScene::LoadScene);
    return kClass;
}

void ChangeScene::LoadScene(int scene) {
    engine::Engine::Current().LoadScreen(scene);
}

}  // namespace stillframe
