#include "app/Behaviours.h"

#include "data/DatabasesStatic.h"
#include "data/WordsDatabase.h"
#include "engine/core/BehaviourRegistry.h"
#include "screens/ChangeScene.h"
#include "sound/SoundManager.h"

namespace stillframe {

void RegisterBehaviours() {
    auto& registry = engine::BehaviourRegistry::Global();
    registry.Add(ChangeScene::Class());
    registry.Add(WordsDatabase::Class());
    registry.Add(DatabasesStatic::Class());
    registry.Add(SoundManager::Class());
}

}  // namespace stillframe
