#include "app/Behaviours.h"

#include "app/ScreenButton.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

void RegisterBehaviours() {
    auto& registry = engine::BehaviourRegistry::Global();
    registry.Add(ScreenButton::Class());
}

}  // namespace stillframe
